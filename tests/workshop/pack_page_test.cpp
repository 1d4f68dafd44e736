// The pack page through its controls: new packs and definitions, saves,
// moves, placing on the field, undo of a commit, the catalogue's limits,
// pack files and the author's library file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "pack_page_fixture.hpp"
#include "platform/text.hpp"

namespace cranklet::testing {

namespace {

// Builds the pack without checking it, which lets a test make a catalogue with a repeated id on
// purpose.
Json pack_with(const std::string& id, const std::string& title, Json parts = Json::array()) {
  Json pack = Json::object();
  pack["id"] = id;
  pack["title"] = title;
  pack["parts"] = std::move(parts);
  return pack;
}

// A generated id is the prefix and 16 lowercase hex digits, so with "pack_" it has 5 + 16 = 21
// characters. The length is compared first, and an uppercase digit is refused.
bool is_new_id(const std::string& id, const std::string& prefix) {
  if (!id.starts_with(prefix) || id.size() != prefix.size() + 16) return false;
  for (char c : id.substr(prefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

using PackPage = PackPageFixture;

// Follows a pack from its creation to the files on disk: first the pack's own settings, then its
// first definition, then the draft and the library compared with texts written whole.
TEST_F(PackPage, ANewPackIsNamedMadeAvailableAndGetsADefinitionOnTheRampBase) {
  open();
  open_packs();
  EXPECT_EQ(editor().message(), "Изменения пака применяются к текущему авторскому уровню.");
  EXPECT_EQ(editor().active_pack, "garage");
  EXPECT_EQ(editor().active_part, Catalog::parts().front().kind);

  ASSERT_TRUE(tap("Новый пак"));
  EXPECT_EQ(editor().message(), "Пак создан. Дайте ему название и добавьте детали.");
  const std::string pack_id = editor().active_pack;
  EXPECT_TRUE(is_new_id(pack_id, "pack_")) << pack_id;
  EXPECT_EQ(json::string_or(level_pack(pack_id), "title", ""), "Новый пак");
  // Creating a pack does not offer it in the level. It becomes enabled when its box is ticked and
  // the pack is saved, as checked further down.
  EXPECT_FALSE(level_enables(pack_id));
  EXPECT_FALSE(editor().available->is_on());
  EXPECT_EQ(picked(editor().pack_picker.get()), "Новый пак");
  // An empty pack opens a definition that was never saved: its base may change.
  EXPECT_EQ(editor().active_part, "");
  // The unsaved definition already has its generated id in `choice`, while `active_part` stays
  // empty until the first save. Placing is disabled for the same span.
  EXPECT_TRUE(is_new_id(json::string_or(editor().choice, "id", ""), "detail_"));
  EXPECT_FALSE(editor().fields.base->disabled());
  EXPECT_TRUE(editor().place_button->disabled());
  EXPECT_EQ(picked(editor().fields.base.get()), Catalog::part_name("ramp", "ru"));

  type_into(editor().pack_title.get(), "Мастерская");
  tap_control(editor().available.get());
  ASSERT_TRUE(tap("Сохранить пак"));
  EXPECT_EQ(editor().message(), "Настройки пака сохранены.");
  EXPECT_EQ(json::string_or(level_pack(pack_id), "title", ""), "Мастерская");
  EXPECT_TRUE(level_enables(pack_id));
  // Enabling the new pack must add to the list of enabled packs and not replace it.
  EXPECT_TRUE(level_enables("garage"));

  type_into(editor().fields.title.get(), "Длинная горка");
  ASSERT_TRUE(tap("Сохранить деталь"));
  EXPECT_EQ(editor().message(), "Деталь сохранена в каталоге.");
  const Json parts = level_pack(pack_id)["parts"];
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]["base"], "ramp");
  EXPECT_EQ(parts[0]["title"], "Длинная горка");
  const std::string detail = parts[0]["id"].get<std::string>();
  // The save turns the open form into that of a saved definition: it becomes the active part, its
  // base is locked and it can be placed.
  EXPECT_EQ(editor().active_part, detail);
  EXPECT_TRUE(editor().fields.base->disabled());
  EXPECT_FALSE(editor().place_button->disabled());
  EXPECT_EQ(ws->status_text, "Паки и детали сохранены в авторском каталоге.");

  // The draft and the library are written pack by pack from kept texts:
  // the same texts as written whole.
  EXPECT_EQ(files::read(draft_file()).data, LevelData::dump(ws->_authored_level()));
  // Compares the file with a text made afresh from the library in memory, which would show a kept
  // text that had gone stale.
  EXPECT_EQ(files::read(library_file()).data, PackLibrary::text(ws->services().library));
  // The library on disk holds the committed pack.
  const Json library = json::parse(files::read(library_file()).data).value;
  ASSERT_TRUE(Packs::validate(library).ok);
  bool found = false;
  for (const Json& pack : library)
    if (pack["id"] == pack_id) found = pack["parts"].size() == 1 && pack["title"] == "Мастерская";
  EXPECT_TRUE(found);
}

// Three commits are made in turn, the pack, the definition and the placement, and each tap on undo
// must take back exactly one of them.
TEST_F(PackPage, PlacingASavedDefinitionHoldsItOnTheFieldAndUndoTakesTheCommitBack) {
  open();
  open_packs();
  ASSERT_TRUE(tap("Новый пак"));
  const std::string pack_id = editor().active_pack;
  type_into(editor().fields.title.get(), "Своя горка");
  ASSERT_TRUE(tap("Сохранить деталь"));
  const std::string detail = editor().active_part;
  ASSERT_FALSE(detail.empty());
  // Typed after the save: never part of what is placed.
  type_into(editor().fields.title.get(), "Не сохранено");

  ASSERT_TRUE(tap("Поставить на поле"));
  EXPECT_FALSE(editor().is_visible_in_tree());
  EXPECT_EQ(ws->placing, detail);
  EXPECT_FALSE(ws->show_field);
  EXPECT_EQ(ws->pack_filter, pack_id);
  // Counted before the tap, since the level may have parts already. The tap point is in field
  // coordinates, and the fixture maps it to the screen through the camera.
  const std::size_t before = ws->level().parts.size();
  tap_field({240, 400});
  ASSERT_EQ(ws->level().parts.size(), before + 1);
  // A reference into the level's list of parts. It is read only before the undo below, which
  // changes that list.
  const PartRecord& placed = ws->level().parts.back();
  EXPECT_EQ(json::string_or(placed.data, "catalog_id", ""), detail);
  ASSERT_NE(placed.definition(), nullptr);
  // The placed part resolves to the saved title and not to "Не сохранено", which was still in the
  // form when the definition was placed.
  EXPECT_EQ(json::string_or(*placed.definition(), "title", ""), "Своя горка");

  // Undo the placement, then the definition's commit, then the new pack.
  ASSERT_TRUE(tap("Отменить"));
  // The second undo empties the pack, and the third removes it.
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_EQ(level_pack(pack_id)["parts"].size(), 0u);
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_TRUE(level_pack(pack_id).is_null());
  open_packs();
  // The page was last on the pack that is now gone, so on opening it has to fall back to the
  // garage.
  EXPECT_EQ(editor().packs.size(), 1u);
  EXPECT_EQ(editor().active_pack, "garage");
}

TEST_F(PackPage, UnsavedInputSurvivesLeavingThePageWhileTheCatalogueIsUnchanged) {
  open();
  open_packs();
  type_into(editor().fields.title.get(), "Черновое имя");
  type_into(editor().pack_title.get(), "Гараж-2");
  // Leaves the page for the field without a save. The catalogue is the same on return, so both
  // typed texts must still be there.
  ws->_place_definition(editor().active_part);
  open_packs();
  EXPECT_EQ(editor().fields.title->text(), "Черновое имя");
  EXPECT_EQ(editor().pack_title->text(), "Гараж-2");
  // A changed catalogue (undo of another commit) gives a fresh form.
  ASSERT_TRUE(tap("Новый пак"));
  // Leaves the page before the undo, so the new pack disappears while the page is closed. On
  // reopening, the form is built anew: the saved title "Гараж" is back in place of "Гараж-2", and
  // the message is the initial one.
  ws->_place_definition("ramp");
  ASSERT_TRUE(tap("Отменить"));
  open_packs();
  EXPECT_EQ(editor().pack_title->text(), "Гараж");
  EXPECT_EQ(editor().message(), "Изменения пака применяются к текущему авторскому уровню.");
}

TEST_F(PackPage, AStockDefinitionKeepsItsBaseAndPackAndAnEmptyTitleIsRefused) {
  open();
  open_packs();
  ASSERT_EQ(editor().active_part, Catalog::parts().front().kind);
  EXPECT_TRUE(editor().fields.base->disabled());
  EXPECT_TRUE(editor().fields.pack->disabled());
  // Taken before the save so that a refusal can be shown to leave both the packs and the undo
  // history as they were.
  const Json before = level_packs();
  const std::size_t undo = ws->history.size();
  type_into(editor().fields.title.get(), "");
  ASSERT_TRUE(tap("Сохранить деталь"));
  EXPECT_EQ(editor().message(), "У детали должны быть корректные ID и название.");
  EXPECT_EQ(level_packs(), before);
  EXPECT_EQ(ws->history.size(), undo);
  // The typed (empty) title stays for the author to mend.
  EXPECT_EQ(editor().fields.title->text(), "");
}

TEST_F(PackPage, ChoosingAnotherBaseForANewDefinitionKeepsOnlyTheTypedTitle) {
  open();
  open_packs();
  ASSERT_TRUE(tap("Новая деталь"));
  // The id is given when the blank form opens. It must survive the change of base, and the save
  // below has to use it.
  const std::string id = json::string_or(editor().choice, "id", "");
  type_into(editor().fields.title.get(), "Прыгун");
  type_into(editor().fields.tint.get(), "#123456");
  // Rebuilds the form from the template of the new base. The tint typed above goes back to
  // "#ffffff", the title is carried over.
  choose(editor().fields.base.get(), Catalog::part_name("spring", "ru"));
  EXPECT_EQ(json::string_or(editor().choice, "id", ""), id);
  EXPECT_EQ(json::string_or(editor().choice, "base", ""), "spring");
  EXPECT_EQ(editor().fields.title->text(), "Прыгун");
  EXPECT_EQ(editor().fields.tint->text(), "#ffffff");
  ASSERT_TRUE(tap("Сохранить деталь"));
  EXPECT_EQ(editor().active_part, id);
  const Json parts = level_pack("garage")["parts"];
  // A new definition goes to the end of its pack, so the last element is the one just saved.
  EXPECT_EQ(parts.back()["base"], "spring");
  EXPECT_EQ(parts.back()["title"], "Прыгун");
}

// The move is made by the save: choosing another pack in the form only sets the target. Both packs
// are checked, as a definition left behind in the first would then be in two packs.
TEST_F(PackPage, AMovedDefinitionLeavesItsPackForTheEndOfTheOther) {
  open();
  open_packs();
  ASSERT_TRUE(tap("Новый пак"));
  const std::string target = editor().active_pack;
  type_into(editor().fields.title.get(), "Первая");
  ASSERT_TRUE(tap("Сохранить деталь"));
  // A definition of the stock pack, saved there and then moved.
  choose(editor().pack_picker.get(), "Гараж");
  ASSERT_TRUE(tap("Новая деталь"));
  type_into(editor().fields.title.get(), "Кочующая");
  ASSERT_TRUE(tap("Сохранить деталь"));
  const std::string moved = editor().active_part;
  EXPECT_EQ(level_pack("garage")["parts"].back()["id"], moved);
  choose(editor().fields.pack.get(), "Новый пак");
  ASSERT_TRUE(tap("Сохранить деталь"));
  const Json garage = level_pack("garage");
  // The id is looked for in the whole garage, not just at its end where the definition had been
  // saved.
  for (const Json& d : garage["parts"]) EXPECT_NE(d["id"], moved);
  const Json parts = level_pack(target)["parts"];
  // One definition was there before the move, so the moved one must be second, at index 1.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1]["id"], moved);
  // The editor follows the definition into its new pack, and the picker shows that pack.
  EXPECT_EQ(editor().active_pack, target);
  EXPECT_EQ(editor().active_part, moved);
  EXPECT_EQ(picked(editor().pack_picker.get()), "Новый пак");
}

TEST_F(PackPage, ALibraryOfTwentyFourPacksRefusesANewPackEvenForALevelWithFewer) {
  Json library = Packs::stock();
  // The loop runs from 1 to 23, and with the one stock pack this makes 24, the limit named in the
  // message below.
  for (int i = 1; i < 24; ++i) library.push_back(pack_with("old_" + std::to_string(i), "Старый " + std::to_string(i)));
  write_library(library);
  // A draft whose level has the stock pack alone.
  LevelDocument level = LevelData::demo();
  level.data["packs"] = Packs::stock();
  ASSERT_TRUE(files::write_atomic(draft_file(), LevelData::dump(level)));
  open();
  // Confirms that the library was loaded and not set aside; otherwise the refusal below would be
  // tested against a smaller catalogue. The status text is printed because it tells of a library
  // set aside.
  ASSERT_EQ(ws->services().library.size(), 24u) << ws->status_text;
  open_packs();
  // The level holds one pack, so a count of the level's packs alone would let a new one in. The
  // refusal has to come from the library.
  ASSERT_EQ(editor().packs.size(), 1u);
  const Json before = level_packs();
  ASSERT_TRUE(tap("Новый пак"));
  EXPECT_EQ(editor().message(), "В каталоге допустимо до 24 паков.");
  EXPECT_EQ(level_packs(), before);
  EXPECT_EQ(editor().packs.size(), 1u);
  EXPECT_EQ(ws->services().library.size(), 24u);
}

TEST_F(PackPage, ABrokenLibraryIsSetAsideAndSaidSoThenANewOneIsWritten) {
  // The text breaks off in the middle of an object, so it does not parse. It is written before
  // `open`, which is when the workshop loads the library.
  ASSERT_TRUE(files::write_atomic(library_file(), "[{\"id\": \"mine\", \"title\": "));
  open();
  EXPECT_FALSE(files::exists(library_file()));
  // The set-aside copy has to hold the author's text byte for byte, as it is all that remains of
  // the file.
  EXPECT_EQ(files::read(dir.file("author-packs-v1.json.bad")).data, "[{\"id\": \"mine\", \"title\": ");
  EXPECT_NE(ws->status_text.find("author-packs-v1.json.bad"), std::string::npos) << ws->status_text;
  EXPECT_EQ(ws->services().library, Packs::stock());
  // A catalogue that does not pass the check is set aside too.
  Json invalid = Packs::stock();
  // This one parses, and fails only because the id "garage" is already taken by the stock pack.
  invalid.push_back(pack_with("garage", "Дубль"));
  write_library(invalid);
  open();
  EXPECT_FALSE(files::exists(library_file()));
  EXPECT_NE(ws->status_text.find("Повторяется ID пака"), std::string::npos) << ws->status_text;

  open_packs();
  ASSERT_TRUE(tap("Новый пак"));
  // Written whole: one compact line, keys sorted, a valid catalogue.
  const std::string text = files::read(library_file()).data;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  // Parsing the file and writing it again gives the same bytes, so the form on disk does not
  // depend on how the catalogue was put together.
  EXPECT_EQ(text, PackLibrary::text(json::parse(text).value));
  // Each search finds the first occurrence, and the sorted order places "id" before "parts" and
  // "parts" before "title".
  EXPECT_LT(text.find("\"id\""), text.find("\"parts\""));
  EXPECT_LT(text.find("\"parts\""), text.find("\"title\""));
  const Json written = json::parse(text).value;
  ASSERT_TRUE(Packs::validate(written).ok);
  EXPECT_EQ(written.size(), 2u);
}

TEST(PackLibraryText, IsCompactOutsideStringsAndKeepsEveryCharacterInside) {
  Json packs = Packs::stock();
  // The title has quotes, a backslash, a real tab and blanks at both ends: characters that a
  // careless removal of white space from the finished text would damage.
  packs.push_back(pack_with("odd", "  \"Кавычки\" \\ и\tтаб  ", Json::array()));
  const std::string text = PackLibrary::text(packs);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // In the raw string the tab is the two characters \t, as JSON escapes it. The blanks inside the
  // title stay, while there are none around the colon.
  EXPECT_NE(text.find(R"("title":"  \"Кавычки\" \\ и\tтаб  ")"), std::string::npos) << text.substr(text.size() - 80);
  EXPECT_TRUE(PackDiff::same(json::parse(text).value, packs));
  // Kept texts of unchanged packs give the same text.
  PackTextCache cache;
  EXPECT_EQ(PackLibrary::text(packs, &cache), text);
  // Changes a pack whose text is already in the cache. The next calls must give the new title,
  // once when the text is made again and once when it is read back.
  packs[1]["title"] = "Другое";
  const std::string changed = PackLibrary::text(packs, &cache);
  EXPECT_EQ(changed, PackLibrary::text(packs));
  EXPECT_EQ(PackLibrary::text(packs, &cache), changed);
  // A pack's text from kept definition texts is the text written whole.
  for (Json pack : {packs[0], packs[1], Json{{"id", "x"}, {"title", "X"}, {"parts", Json::array()}, {"extra", 1}}}) {
    // Goes through the same cache as the whole library above, so texts kept from those calls may
    // be used here and still have to match.
    EXPECT_EQ(PackLibrary::pack_canonical(pack, cache), json::dump_canonical(pack));
    // Two of the three packs have no parts, so the change of a definition below is made for the
    // stock pack alone.
    if (pack["parts"].empty()) continue;
    pack["parts"][0]["title"] = "Новое \"имя\"";
    EXPECT_EQ(PackLibrary::pack_canonical(pack, cache), json::dump_canonical(pack));
  }
}

// The draft and the library are written separately, and a failure of the second must not lose the
// change. The error is made with a real folder on the path and taken away again before the next
// save.
TEST_F(PackPage, AFailedLibraryWriteIsToldWhileTheDraftTakesTheChange) {
  open();
  open_packs();
  // A folder where the file should be: the library cannot be replaced.
  ASSERT_TRUE(files::make_directories(library_file()));
  ASSERT_TRUE(tap("Новый пак"));
  frame();
  const std::string pack_id = editor().active_pack;
  EXPECT_FALSE(level_pack(pack_id).is_null());
  EXPECT_TRUE(files::is_directory(library_file()));
  // One commit makes one failed attempt, even after a further frame has run.
  EXPECT_EQ(ws->failed_library_writes, 1);
  EXPECT_NE(files::read(draft_file()).data.find(pack_id), std::string::npos);
  // Finding the text at position 0 makes this a check of the beginning alone; what follows it in
  // the message is left open.
  EXPECT_EQ(editor().message().rfind("Паки сохранены в черновике, но авторский каталог не записан", 0), 0u)
      << editor().message();
  EXPECT_EQ(editor().message_line->tooltip, editor().message());
  // The library in memory holds the pack: the next commit writes it.
  ASSERT_TRUE(std::filesystem::remove(library_file()));
  // A save of the pack without any edit is enough: the library is written from memory, which kept
  // the pack that the failed write did not store.
  ASSERT_TRUE(tap("Сохранить пак"));
  const Json written = json::parse(files::read(library_file()).data).value;
  ASSERT_EQ(written.size(), 2u) << editor().message();
  EXPECT_EQ(written[1]["id"], pack_id);
}

TEST_F(PackPage, PackFilesAreMeasuredBeforeTheyAreRead) {
  open();
  open_packs();
  Json incoming = pack_with("from_file", "Из файла", Json::array({Packs::template_definition("file_ramp", "ramp")}));
  incoming["parts"][0]["title"] = "Горка из файла";
  std::string code = Packs::encode(incoming);
  // Also guards the padding below, where the unsigned difference would wrap round if the code were
  // longer than the limit.
  ASSERT_LT(code.size(), PackEditor::MAX_FILE_BYTES);
  // Exactly the limit: trailing blanks are still a valid code.
  const std::string exact = dir.file("exact.pack.json");
  ASSERT_TRUE(files::write_atomic(exact, code + std::string(PackEditor::MAX_FILE_BYTES - code.size(), ' ')));
  // One byte more, and sparse: refused by its size, never read.
  const std::string over = dir.file("over.pack.json");
  { std::ofstream(over) << ""; }
  // Lengthening an empty file this way gives it the size without writing its contents. The bytes
  // read as zeros, so reading it would not produce the message about size.
  ASSERT_EQ(::truncate(over.c_str(), off_t(PackEditor::MAX_FILE_BYTES + 1)), 0);
  const std::string broken = dir.file("broken.pack.json");
  // The byte 0xff cannot occur in UTF-8. The file is far below the size limit, so it passes the
  // first check and is refused by the second.
  ASSERT_TRUE(files::write_atomic(broken, std::string("{\"pack\": \"\xff\"}")));

  struct Case {
    std::string path;
    std::string message;
  };
  for (const Case& c : {Case{over, "Файл пака слишком большой."},
                        Case{broken, "Файл пака не является текстом UTF-8."}}) {
    ASSERT_TRUE(tap("Открыть JSON"));
    // The cast gives null both when nothing has this caption and when the control found is not a
    // file dialog; the check after it covers the two.
    auto* dialog = dynamic_cast<ui::FileDialog*>(find("Открыть JSON пака"));
    ASSERT_NE(dialog, nullptr);
    dialog->set_file_name(c.path);
    ASSERT_TRUE(tap("Открыть"));
    EXPECT_EQ(editor().message(), c.message) << c.path;
    EXPECT_FALSE(editor().review->is_open());
  }
  ASSERT_TRUE(tap("Открыть JSON"));
  auto* dialog = dynamic_cast<ui::FileDialog*>(find("Открыть JSON пака"));
  ASSERT_NE(dialog, nullptr);
  dialog->set_file_name(exact);
  ASSERT_TRUE(tap("Открыть"));
  EXPECT_TRUE(editor().review->is_open());
  EXPECT_EQ(editor().review->overview->text(), "Новый пак · from_file");

  // Saving writes the active pack's code under its id's name.
  editor().review->dismiss();
  // Runs a frame after the review is dismissed, before the page below it is used again.
  frame();
  ASSERT_TRUE(tap("Скачать JSON"));
  dialog = dynamic_cast<ui::FileDialog*>(find("Сохранить JSON пака"));
  ASSERT_NE(dialog, nullptr);
  // The proposed name is the pack's id followed by ".pack.json".
  EXPECT_EQ(dialog->file_name(), "garage.pack.json");
  dialog->set_folder(dir.path());
  ASSERT_TRUE(tap("Сохранить"));
  EXPECT_EQ(editor().message(), "Файл пака сохранён.");
  EXPECT_EQ(files::read(dir.file("garage.pack.json")).data, Packs::encode(level_pack("garage")));
}

}  // namespace cranklet::testing

namespace cranklet::testing {

// For a person to look at: the page wide and narrow, with a definition of
// many rows in the form.
TEST_F(PackPage, PicturesOfThePageWideAndNarrow) {
  open({1280, 860});
  open_packs();
  choose(editor().pack_picker.get(), "Гараж");
  ASSERT_TRUE(tap(Catalog::part_name("fan", "ru")));
  EXPECT_EQ(editor().active_part, "fan");
  // Wide, the list stands beside the form with a fixed width. At 520 the body turns vertical, and
  // minimum heights are checked instead, so that neither part is squeezed away.
  EXPECT_FALSE(editor().body->vertical);
  EXPECT_EQ(editor().list_area->size().x, PackEditor::LIST_WIDTH);
  shot("pack_page_wide");
  resize({520, 860});
  EXPECT_TRUE(editor().body->vertical);
  EXPECT_GE(editor().list_area->size().y, PackEditor::LIST_MIN_HEIGHT);
  EXPECT_GE(editor().body->size().y, PackEditor::BODY_MIN_HEIGHT);
  shot("pack_page_narrow");
}

}  // namespace cranklet::testing

namespace cranklet::testing {

namespace {

struct PackExchange : PackPageFixture {
  void paste(const std::string& code) {
    ASSERT_TRUE(tap("Текст обмена"));
    // Selects what is there first, so the typed code replaces an earlier one and is not added to
    // it.
    ws->exchange_text->buffer().select_all();
    tree->feed(ui::InputEvent::text_input(code));
    frame();
  }
  // An absent label gives an empty string, so the comparison in the test fails with a message and
  // no null pointer is followed.
  std::string title() { return ws->_workspace_title ? ws->_workspace_title->text() : ""; }
  std::string back() { return ws->_workspace_back ? ws->_workspace_back->text() : ""; }
  // Through "Импорт пака" and the exchange page; the review opens at the
  // end of the frame.
  void import_code(const std::string& code) {
    ASSERT_TRUE(tap("Импорт пака"));
    EXPECT_EQ(title(), "Импорт авторского пака");
    EXPECT_EQ(back(), "‹ К паку");
    paste(code);
    ASSERT_TRUE(tap("Загрузить"));
    // Returning to the pack page is the sign that the code was read. Otherwise the exchange page
    // stays, and its error is printed here.
    EXPECT_EQ(ws->_workspace_page(), "packs") << (ws->exchange_error ? ws->exchange_error->text() : "");
  }
};

}  // namespace

TEST_F(PackExchange, APackCodeGoesFromOneWorkshopToAnotherThroughTheReview) {
  open();
  open_packs();
  ASSERT_TRUE(tap("Новый пак"));
  const std::string pack_id = editor().active_pack;
  type_into(editor().pack_title.get(), "Обмен");
  type_into(editor().fields.title.get(), "Горка обмена");
  // Only the definition's save is tapped, and the pack's typed title goes with it: the exported
  // code carries "Обмен", which the second workshop checks after the import.
  ASSERT_TRUE(tap("Сохранить деталь"));
  ASSERT_TRUE(tap("Код пака"));
  EXPECT_EQ(ws->_workspace_page(), "exchange");
  EXPECT_EQ(title(), "Код авторского пака");
  EXPECT_EQ(back(), "‹ К паку");
  const std::string code = ws->exchange_text->text();
  EXPECT_EQ(code, Packs::encode(level_pack(pack_id)));
  ASSERT_TRUE(tap("‹ К паку"));
  EXPECT_EQ(ws->_workspace_page(), "packs");

  // A second workshop, on a folder of its own.
  TempDir other;
  tree.reset();
  // The old workshop went with its tree, so the pointer is cleared until the new tree has made
  // another one.
  ws = nullptr;
  tree = std::make_unique<ui::UiTree>(ui::Vec2{1280, 900});
  WorkshopServices services;
  services.user_dir = other.path();
  ws = tree->root().add<Workshop>(std::move(services));
  ws->start();
  frame();
  open_packs();
  const std::size_t undo = ws->history.size();
  import_code(code);
  // The review belongs to the editor and is reused by the later imports, so this reference serves
  // to the end of the test.
  PackReview& review = *editor().review.get();
  ASSERT_TRUE(review.is_open());
  EXPECT_FALSE(editor().page->visible());
  EXPECT_EQ(review.overview->text(), "Новый пак · " + pack_id);
  ASSERT_NE(find("Добавить Горка обмена"), nullptr);
  EXPECT_EQ(review.count->text(), "Выбрано изменений: 2");
  ASSERT_TRUE(tap("Применить выбранное"));
  EXPECT_FALSE(review.is_open());
  EXPECT_TRUE(editor().page->visible());
  EXPECT_EQ(editor().message(), "Выбранные изменения пака сохранены в черновике.");
  EXPECT_EQ(editor().active_pack, pack_id);
  EXPECT_EQ(level_pack(pack_id)["parts"][0]["title"], "Горка обмена");
  EXPECT_EQ(json::string_or(level_pack(pack_id), "title", ""), "Обмен");
  // Not offered to the player until its box is ticked and saved.
  EXPECT_FALSE(level_enables(pack_id));
  // The whole import is one step of the history, however many changes were ticked.
  EXPECT_EQ(ws->history.size(), undo + 1);

  // The same code again has nothing to change.
  import_code(code);
  ASSERT_TRUE(review.is_open());
  EXPECT_NE(find("Пак уже совпадает с файлом."), nullptr);
  EXPECT_TRUE(review.apply_button->disabled());
  // Escape closes the review alone: the pack page stays.
  tree->feed(ui::InputEvent::key_press(ui::Key::escape));
  frame();
  EXPECT_FALSE(review.is_open());
  EXPECT_EQ(ws->_workspace_page(), "packs");
  EXPECT_TRUE(editor().page->visible());

  // Leaving the page with the review open drops the review.
  import_code(code);
  ASSERT_TRUE(review.is_open());
  // Leaves for the level while the review is open. The stack of pages must be empty afterwards,
  // and reopening the pack page must not bring the review back.
  ASSERT_TRUE(tap("‹ К уровню"));
  EXPECT_TRUE(ws->_workspace_stack.empty());
  EXPECT_FALSE(review.is_open());
  open_packs();
  EXPECT_TRUE(editor().page->visible());
  EXPECT_FALSE(review.is_open());

  // A pasted code that does not read keeps the exchange page and its text.
  ASSERT_TRUE(tap("Импорт пака"));
  paste("{\"format\": \"cranklet.pack\"");
  ASSERT_TRUE(tap("Загрузить"));
  EXPECT_EQ(ws->_workspace_page(), "exchange");
  EXPECT_FALSE(ws->exchange_error->text().empty());
  // The review opens at the end of a frame, so a frame has to pass before its absence means
  // anything.
  frame();
  EXPECT_FALSE(review.is_open());

  // Undo takes the import back.
  ws->_back_workspace();
  ws->_back_workspace();
  frame();
  // The imports after the first were not applied, so the first is still the latest step, and one
  // undo removes its pack.
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_TRUE(level_pack(pack_id).is_null());
}

TEST_F(PackExchange, AReviewOfAPackThatChangedMeanwhileIsRefusedAsStale) {
  open();
  open_packs();
  Json incoming = level_pack("garage");
  incoming["title"] = "Гараж из файла";
  import_code(Packs::encode(incoming));
  PackReview& review = *editor().review.get();
  ASSERT_TRUE(review.is_open());
  // The catalogue moves on under the open review (an undo would do this).
  editor().packs[0]["title"] = "Гараж, но другой";
  ASSERT_TRUE(tap("Применить выбранное"));
  // A refusal keeps the review open with the error in it, so the author can see why nothing was
  // applied.
  EXPECT_TRUE(review.is_open());
  EXPECT_EQ(review.error_line->text(), "Пак изменился. Откройте сравнение ещё раз.");
  // Only the editor's own list was changed above. The level still has "Гараж", which shows that
  // neither that change nor the incoming title was committed.
  EXPECT_EQ(json::string_or(level_pack("garage"), "title", ""), "Гараж");
}

}  // namespace cranklet::testing

namespace cranklet::testing {

// For a person to look at: the review with a title card, an addition, an
// opened edit and removals (one of them of a stock definition), wide and
// narrow.
TEST_F(PackExchange, PicturesOfTheReview) {
  open({1280, 900});
  open_packs();
  Json first = Packs::template_definition("mine_spring", "spring");
  first["title"] = "Пружинка";
  Json second = Packs::template_definition("mine_ball", "ball");
  second["title"] = "Мячик";
  Json mine = Json{{"id", "mine"}, {"title", "Мой пак"}, {"parts", Json::array({first, second})}};
  import_code(Packs::encode(mine));
  // Applied first, so that the next import meets an existing pack and has something to edit and to
  // remove.
  ASSERT_TRUE(tap("Применить выбранное"));

  Json changed = first;
  changed["points"] = 8;
  changed["tint"] = "#ffcc00";
  changed["material"] = "rubber";
  changed["settings"]["power"] = 5;
  Json added = Packs::template_definition("mine_fan", "fan");
  added["title"] = "Вентилятор-малыш";
  // Against the applied pack this gives a row of each kind: mine_spring is edited, mine_fan is
  // added and mine_ball, being absent, is removed. The different title brings up the title card.
  Json incoming = Json{{"id", "mine"}, {"title", "Мой новый пак"}, {"parts", Json::array({changed, added})}};
  import_code(Packs::encode(incoming));
  PackReview& review = *editor().review.get();
  ASSERT_TRUE(review.is_open());
  EXPECT_NE(find("Принять название пака"), nullptr);
  EXPECT_NE(find("Добавить Вентилятор-малыш"), nullptr);
  EXPECT_NE(find("Обновить Пружинка"), nullptr);
  EXPECT_NE(find("Удалить Мячик"), nullptr);
  // The button to hide the fields is found without a tap to show them, so the edit starts opened.
  EXPECT_NE(find("Скрыть поля"), nullptr);
  shot("pack_review_wide");
  resize({480, 900});
  // Makes sure that the narrow window is below the threshold, without which the check for stacked
  // comparisons would have no ground.
  ASSERT_LT(review.size().x, PackReview::SIDE_BY_SIDE_FROM);
  for (const auto& pair : review._comparisons) EXPECT_TRUE(pair->vertical);
  shot("pack_review_narrow");
  tree->feed(ui::InputEvent::key_press(ui::Key::escape));
  frame();

  resize({1280, 900});
  Json garage = level_pack("garage");
  // Leaves out a stock definition, which the review must show as a removal that cannot be chosen.
  // The indexes below count after this erase, so [2] is the fourth of the original definitions.
  garage["parts"].erase(garage["parts"].begin());
  garage["parts"][2]["points"] = 4;
  garage["parts"][2]["tint"] = "#88aaff";
  import_code(Packs::encode(garage));
  ASSERT_TRUE(review.is_open());
  EXPECT_NE(find("Нет во входящем файле. Штатная деталь."), nullptr);
  shot("pack_review_stock");
}

}  // namespace cranklet::testing
