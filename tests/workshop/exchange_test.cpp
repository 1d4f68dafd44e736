// The text exchange page of a desktop build: its openers on the level
// screen, the level and draft codes of each mode, the import of each mode
// and its refusals, all through the control tree.
#include <string>
#include <vector>

#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/packs.hpp"
#include "platform/files.hpp"
#include "screen_fixture.hpp"
#include "ui/input.hpp"
#include "ui/services.hpp"
#include "workshop/text_exchange.hpp"

namespace cranklet::testing {

namespace {

// Swaps the clipboard for the copied field, so a test can compare what the page hands over. Both
// callbacks hold this fixture's address, which is why TearDown puts an empty set in their place
// before the fixture is destroyed.
struct ExchangeFixture : ScreenFixture {
  std::string copied;
  void SetUp() override {
    ui::set_clipboard({[this] { return copied; }, [this](std::string_view t) {
                         copied = t;
                         return true;
                       }});
  }
  void TearDown() override { ui::set_clipboard({}); }

  // A blank level with a ramp of the reference machine (scope "test").
  void blank_with_ramp() {
    // The level is made by a tap, but the ramp goes in through the workshop's own calls.
    // _new_part_at takes just a position, so placing has to name the kind first.
    ASSERT_TRUE(tap("Новый уровень"));
    ws->placing = "ramp";
    ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
    frame();
  }
  // These three readers give "" both for a missing control and for an empty one. A check against
  // "" therefore doesn't prove that the page is open; the tests look at _workspace_stack or
  // _workspace_page() for that.
  std::string text() { return ws->exchange_text ? ws->exchange_text->text() : ""; }
  std::string error() { return ws->exchange_error ? ws->exchange_error->text() : ""; }
  std::string title() { return ws->_workspace_title ? ws->_workspace_title->text() : ""; }
  // Replaces the text box's text as a person would: select all, type.
  void type(const std::string& t) {
    // The tap gives the box the focus, without which the typed text would go elsewhere. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(tap("Текст обмена"));
    // With everything selected, the input replaces the old text instead of joining it at the
    // caret. The refused import test relies on this when it types a second text over the first.
    ws->exchange_text->buffer().select_all();
    tree->feed(ui::InputEvent::text_input(t));
    frame();
  }
  // One entry for each part, in part order, with "" where the scope is missing. The size of the
  // result is thus the number of parts.
  static std::vector<std::string> scopes(const LevelDocument& level) {
    std::vector<std::string> out;
    for (const PartRecord& p : level.parts) out.push_back(json::string_or(p.data, "scope", ""));
    return out;
  }
  static int count(const std::vector<std::string>& v, const std::string& what) {
    return int(std::count(v.begin(), v.end(), what));
  }
};

// Returns a value, so it can't use ASSERT, which needs a void function. After a failed parse the
// test goes on with whatever level the result holds.
LevelDocument parsed(const std::string& text) {
  LevelResult r = LevelData::parse(text);
  EXPECT_TRUE(r.ok) << r.error;
  return r.level;
}

}  // namespace

TEST_F(ExchangeFixture, EveryOpenerOfTheLevelScreen) {
  open();
  blank_with_ramp();
  struct Opener {
    std::string button, title, submit, shown;
    bool editable;
  };
  // The expected codes are taken here, before a page has opened. The comparisons below therefore
  // also show that opening and closing the page leaves the level's codes unchanged.
  const std::vector<Opener> openers = {
      {"Импорт текста", "Импорт уровня", "Загрузить", "", true},
      {"Код уровня", "Текст уровня", "Скопировать", LevelCode::text(*ws), false},
      {"Код черновика", "Текст уровня", "Скопировать", DraftCode::text(*ws), false},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.button);
    ASSERT_TRUE(tap(o.button));
    EXPECT_EQ(ws->_workspace_stack, std::vector<std::string>{"exchange"});
    EXPECT_EQ(title(), o.title);
    EXPECT_EQ(ws->exchange_submit->text(), o.submit);
    EXPECT_EQ(text(), o.shown);
    EXPECT_EQ(ws->exchange_text->editable, o.editable);
    EXPECT_EQ(ws->exchange_text->placeholder, "Вставьте JSON и нажмите «Загрузить».");
    EXPECT_TRUE(ws->exchange_text->has_focus());
    // An export's text is selected whole.
    EXPECT_EQ(ws->exchange_text->buffer().selected_utf8(), o.editable ? "" : o.shown);
    EXPECT_EQ(error(), "");
    // Going back brings the level screen's openers within reach again and empties the stack. The
    // next round counts on that when it expects exactly one entry.
    ASSERT_TRUE(tap("‹ К уровню"));
    EXPECT_TRUE(ws->_workspace_stack.empty());
  }
}

// Compares the two codes before and after the campaign settings are switched on. The ramp is the
// one "test" part, so its presence tells which form of the level a code holds.
TEST_F(ExchangeFixture, LevelAndDraftCodesOfTheEditor) {
  open();
  blank_with_ramp();
  // Without campaign settings: the level code is the published form.
  const LevelDocument level = parsed(LevelCode::text(*ws));
  const LevelDocument whole = parsed(DraftCode::text(*ws));
  EXPECT_EQ(count(scopes(level), "test"), 0);
  EXPECT_EQ(count(scopes(whole), "test"), 1);
  // The ramp alone makes the difference: if the draft code has three parts, the level code has
  // two.
  EXPECT_EQ(level.parts.size() + 1, whole.parts.size());

  // With them: both codes are the authored level, budget from the reference.
  ws->_toggle_campaign_budget(true);
  const std::string code = LevelCode::text(*ws);
  EXPECT_EQ(code, DraftCode::text(*ws));
  const LevelDocument authored = parsed(code);
  EXPECT_EQ(count(scopes(authored), "test"), 1);
  // The default of -1 makes a missing budget differ from the spending, which is summed over the
  // parts of scope "test", here the ramp.
  EXPECT_EQ(json::int_or(authored.data["campaign"], "budget", -1), Economy::spending(ws->admin_level.parts, "test"));
  // Rules out a match of zero with zero in the line above.
  EXPECT_GT(json::int_or(authored.data["campaign"], "budget", -1), 0);
  // The page shows that very text.
  ASSERT_TRUE(tap("Код уровня"));
  EXPECT_EQ(text(), code);
}

TEST_F(ExchangeFixture, PlayerTestCodeHoldsNoPlayerPartsAndNoDraftCode) {
  open();
  blank_with_ramp();
  ws->_switch_mode(true);
  frame();
  ws->placing = "domino";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 500})));
  // Makes sure the domino really is a player part; otherwise the zero counts further down would
  // prove nothing.
  ASSERT_EQ(count(scopes(ws->level()), "player"), 1);
  EXPECT_EQ(find("Код черновика"), nullptr);
  // The button is gone in this mode, so the action is called directly to show that it opens no
  // page by itself either.
  ws->_exchange("draft");
  EXPECT_TRUE(ws->_workspace_stack.empty());
  ASSERT_TRUE(tap("Код уровня"));
  const LevelDocument code = parsed(text());
  EXPECT_EQ(count(scopes(code), "player"), 0);
  EXPECT_EQ(count(scopes(code), "test"), 0);
  // player_level still has the domino and the code doesn't, hence the difference of one.
  EXPECT_EQ(code.parts.size(), ws->player_level.parts.size() - 1);
}

TEST_F(ExchangeFixture, AnInvalidDraftOpensNothing) {
  open();
  blank_with_ramp();
  // A second ramp right over the first, both level parts: they overlap in
  // every form of the level.
  ws->admin_level.parts.back().data["scope"] = "level";
  // The copy keeps the position and the scope "level" set just before. With the scope "test" the
  // published form would drop both ramps, and the overlap with them. The new id below keeps a
  // repeated id from being the reason for the refusal.
  ws->admin_level.parts.push_back(ws->admin_level.parts.back());
  ws->admin_level.parts.back().data["id"] = "part_overlap";
  for (const std::string button : {"Код уровня", "Код черновика"}) {
    ASSERT_TRUE(tap(button));
    EXPECT_TRUE(ws->_workspace_stack.empty()) << button;
    // Both buttons must show the validator's own message, whichever code was asked for. The next
    // line makes sure that message isn't empty, since two empty strings would match as well.
    EXPECT_EQ(ws->status_text, LevelData::validate(ws->_authored_level()).error) << button;
    EXPECT_FALSE(ws->status_text.empty());
  }
}

TEST_F(ExchangeFixture, ImportInTheEditorMakesPlayerPartsTestPartsAsOneUndoStep) {
  open();
  blank_with_ramp();
  // A code from a player-test session: its domino has scope "player".
  LevelDocument source = ws->admin_level;
  PartRecord domino = Catalog::entry("part_90", "domino", {5.5, 10.0});
  domino.data["scope"] = "player";
  source.parts.push_back(domino);
  source.data["title"] = "Привезённый";
  const std::string code = LevelData::dump(source);
  // Any number but zero will do: it lets the reset to 0 after the import be seen.
  ws->_source_lesson = 7;
  // Counted after the setup, so that the steps made by the blank level and the ramp don't enter
  // the comparison.
  const std::size_t undo = ws->history.size();

  ASSERT_TRUE(tap("Импорт текста"));
  type(code);
  ASSERT_TRUE(tap("Загрузить"));
  EXPECT_TRUE(ws->_workspace_stack.empty());
  EXPECT_EQ(ws->status_text, "Уровень загружен из текста.");
  const PartRecord* imported = ws->_lookup("part_90");
  ASSERT_TRUE(imported);
  EXPECT_EQ(json::string_or(imported->data, "scope", ""), "test");
  EXPECT_EQ(count(scopes(ws->level()), "player"), 0);
  EXPECT_EQ(ws->_source_lesson, 0);
  // The import changes the title, the parts and a scope, yet adds a single step, which is what
  // lets one tap on undo remove it all.
  EXPECT_EQ(ws->history.size(), undo + 1);
  // The draft file holds it.
  EXPECT_NE(files::read(dir.file("garage-draft-v1.json")).data.find("part_90"), std::string::npos);
  // One undo takes the whole import back.
  ASSERT_TRUE(tap("Отменить"));
  EXPECT_FALSE(ws->_lookup("part_90"));
}

TEST_F(ExchangeFixture, ImportInPlayerTestKeepsOnlyTheLevelsOwnParts) {
  open();
  blank_with_ramp();
  // Taken before the mode changes, because player-test mode gives no draft code.
  const std::string code = DraftCode::text(*ws);  // holds the reference ramp
  ws->_switch_mode(true);
  frame();
  // Read after the switch, so a write made by the switch itself wouldn't be blamed on the import.
  const std::string draft_before = files::read(dir.file("garage-draft-v1.json")).data;
  ASSERT_TRUE(tap("Импорт текста"));
  type(code);
  ASSERT_TRUE(tap("Загрузить"));
  EXPECT_TRUE(ws->_workspace_stack.empty());
  const std::vector<std::string> kept = scopes(ws->level());
  EXPECT_EQ(count(kept, "test"), 0);
  EXPECT_EQ(count(kept, "level"), int(kept.size()));
  // An empty level would pass both counts above, with zero equal to zero.
  EXPECT_FALSE(kept.empty());
  // Player-test mode never writes the draft.
  EXPECT_EQ(files::read(dir.file("garage-draft-v1.json")).data, draft_before);
}

TEST_F(ExchangeFixture, ARejectedImportKeepsThePageAndItsText) {
  open();
  blank_with_ramp();
  const std::string good = DraftCode::text(*ws);
  const std::string level_before = LevelData::dump(ws->admin_level);
  const std::size_t undo = ws->history.size();
  const std::string draft_before = files::read(dir.file("garage-draft-v1.json")).data;
  // Messages come from the parser itself, so the test pins that the page passes them on and not
  // their wording. The first text is cut off in the middle; the second is sound JSON but an array
  // where a level is expected.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"{\"parts\": [", LevelData::parse("{\"parts\": [").error},
      {"[1, 2]", LevelData::parse("[1, 2]").error},
  };
  ASSERT_TRUE(tap("Импорт текста"));
  for (const auto& [bad, message] : refused) {
    SCOPED_TRACE(bad);
    type(bad);
    ASSERT_TRUE(tap("Загрузить"));
    EXPECT_EQ(ws->_workspace_stack, std::vector<std::string>{"exchange"});
    EXPECT_EQ(error(), message);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(text(), bad);
    // Level, undo history and draft file are each compared with their state before the page was
    // opened, so a change left by the first refusal would show up in the second round too.
    EXPECT_EQ(LevelData::dump(ws->admin_level), level_before);
    EXPECT_EQ(ws->history.size(), undo);
    EXPECT_EQ(files::read(dir.file("garage-draft-v1.json")).data, draft_before);
  }
  EXPECT_TRUE(std::string(refused[0].second).starts_with("JSON, строка "));
  shot("exchange-import-refused");
  // Corrected, it loads and the page closes.
  type(good);
  ASSERT_TRUE(tap("Загрузить"));
  EXPECT_TRUE(ws->_workspace_stack.empty());
  // One step counted from before the two refusals, so neither of them added one.
  EXPECT_EQ(ws->history.size(), undo + 1);
}

TEST_F(ExchangeFixture, ATextOverTheLimitIsRefusedAsTooLarge) {
  open();
  ASSERT_TRUE(tap("Импорт текста"));
  // The box holds one code point over the limit; a longer paste is cut there.
  ws->exchange_text->set_text(std::string(LevelData::MAX_TEXT + 10, ' '));
  // Ten code points over the limit are cut to one over. If the box stopped at the limit itself, an
  // overlong paste would look like a text of allowed length.
  EXPECT_EQ(ws->exchange_text->buffer().length(), LevelData::MAX_TEXT + 1);
  ASSERT_TRUE(tap("Загрузить"));
  // Spaces alone aren't JSON either, so this message shows that the size is reported ahead of the
  // parse error.
  EXPECT_EQ(error(), "Текст уровня слишком большой.");
  EXPECT_EQ(ws->_workspace_page(), "exchange");
}

TEST_F(ExchangeFixture, ImportJoinsTheLibraryUnlessTheyCannotBeCombined) {
  const auto pack = [](const std::string& id, const std::string& part) {
    return Json{{"id", id},
                {"title", "Пак " + id},
                {"parts", Json::array({Json{{"id", part}, {"base", "ramp"}, {"title", "Своя деталь"}}})}};
  };
  library = Packs::stock();
  library.push_back(pack("pack_lib", "detail_lib"));
  // Shares its id with a pack in the level but has another part, so the part id tells below which
  // version won.
  library.push_back(pack("pack_both", "detail_old"));
  open();
  blank_with_ramp();
  const auto ids = [](const Json& packs) {
    std::vector<std::string> out;
    for (const Json& p : packs) out.push_back(json::string_or(p, "id", ""));
    return out;
  };
  // The level brings its own version of "pack_both" and a new pack.
  LevelDocument source = ws->admin_level;
  // Worked through: the library has garage, pack_lib, pack_both and the level garage, pack_both,
  // pack_new. The result keeps the library's order, puts the level's pack_both in the old one's
  // place and adds pack_new at the end.
  source.data["packs"] = Json::array({Packs::stock()[0], pack("pack_both", "detail_new"), pack("pack_new", "detail_n")});
  ASSERT_TRUE(tap("Импорт текста"));
  type(LevelData::dump(source));
  ASSERT_TRUE(tap("Загрузить"));
  ASSERT_TRUE(ws->_workspace_stack.empty()) << error();
  const Json& packs = ws->level().data["packs"];
  EXPECT_EQ(ids(packs), (std::vector<std::string>{"garage", "pack_lib", "pack_both", "pack_new"}));
  EXPECT_EQ(packs[2]["parts"][0]["id"], "detail_new");

  // Too many packs together: the level keeps the packs it brought.
  Json many = Json::array({Packs::stock()[0]});
  // Starts at 1 because the stock pack is already in, which gives exactly MAX_PACKS. The level is
  // allowed by itself, but pack_lib on top would be one too many.
  for (std::size_t i = 1; i < Packs::MAX_PACKS; ++i)
    many.push_back(pack("pack_m" + std::to_string(i), "detail_m" + std::to_string(i)));
  source.data["packs"] = many;
  ASSERT_TRUE(tap("Импорт текста"));
  type(LevelData::dump(source));
  ASSERT_TRUE(tap("Загрузить"));
  ASSERT_TRUE(ws->_workspace_stack.empty()) << error();
  EXPECT_EQ(ids(ws->level().data["packs"]), ids(many));
}

TEST_F(ExchangeFixture, CopyingAnExportSelectsItAndTellsTheAuthor) {
  open();
  blank_with_ramp();
  ASSERT_TRUE(tap("Код черновика"));
  const std::string code = text();
  // Drops the selection made when the page opened, so the one checked below must come from the
  // copy button.
  ws->exchange_text->buffer().set_caret(0);
  ASSERT_TRUE(tap("Скопировать"));
  EXPECT_EQ(copied, code);
  EXPECT_EQ(ws->exchange_text->buffer().selected_utf8(), code);
  EXPECT_EQ(error(), "Текст выделен. Можно скопировать его и через Ctrl+C.");
  EXPECT_EQ(ws->_workspace_page(), "exchange");
  // The next opening shows nothing of this one.
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Импорт текста"));
  // The label for errors also carried the notice about copying, so it has to be emptied when the
  // page is opened for another purpose.
  EXPECT_EQ(error(), "");
  EXPECT_EQ(text(), "");
  shot("exchange-import-empty");
  ASSERT_TRUE(tap("‹ К уровню"));
  ASSERT_TRUE(tap("Код уровня"));
  shot("exchange-level-code");
}

}  // namespace cranklet::testing
