// Pack files in a web build: the page's modal dialog with its file input,
// the size checked before a read, the read handed to the pack receiver, and
// every way the dialog closes; the download of the active pack.
#include "fake_page.hpp"
#include "pack_page_fixture.hpp"
#include "workshop/pack_file_dialog.hpp"

namespace cranklet::testing {

namespace {

struct WebPackFile : PackPageFixture {
  FakePage page;

  void open_web() {
    tree = std::make_unique<ui::UiTree>(ui::Vec2{1280, 900});
    WorkshopServices services;
    services.user_dir = dir.path();
    services.locale = "ru_RU.UTF-8";
    services.page = &page;
    ws = tree->root().add<Workshop>(std::move(services));
    ws->start();
    frame();
    open_packs();
  }
  std::string status() const { return page.get(std::string(PackFileDialog::STATUS_ID)).text; }
  bool dialog_shown() const { return page.exists(PackFileDialog::DIALOG_ID); }
  void choose_file(const std::string& data, bool unreadable = false) {
    const std::string input(PackFileDialog::INPUT_ID);
    page.picked_files[input] = FakePage::PickedFile{data, data.size(), unreadable};
    page.fire(input, "change");
  }
  std::size_t running_reads() const {
    std::size_t n = 0;
    for (const auto& [id, running] : page.reads) n += running ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(WebPackFile, TheDialogMeasuresTheFileReadsItAndClosesOnSuccess) {
  open_web();
  ASSERT_TRUE(tap("Открыть JSON"));
  ASSERT_TRUE(dialog_shown());
  const std::string dialog(PackFileDialog::DIALOG_ID), input(PackFileDialog::INPUT_ID);
  EXPECT_EQ(page.get(dialog).tag, "dialog");
  EXPECT_EQ(page.get(dialog).attributes.at("aria-label"), "Открыть JSON пака");
  EXPECT_EQ(page.get(input).attributes.at("type"), "file");
  EXPECT_EQ(page.get(input).attributes.at("accept"), ".json,.pack,application/json");
  EXPECT_EQ(page.get(input).attributes.at("aria-label"), "Файл пака JSON");
  EXPECT_EQ(page.get(std::string(PackFileDialog::STATUS_ID)).attributes.at("aria-live"), "polite");
  EXPECT_EQ(status(), "Выберите экспортированный файл пака.");
  EXPECT_EQ(page.get(std::string(PackFileDialog::CANCEL_ID)).text, "Отмена");
  EXPECT_TRUE(page.modals[dialog]);
  EXPECT_EQ(page.focused, input);
  // In the workshop's look, not the browser's plain box.
  ASSERT_TRUE(page.style_sheets.count("cranklet-dialog-style"));
  EXPECT_NE(page.style_sheets["cranklet-dialog-style"].find("#" + dialog), std::string::npos);
  // One at a time.
  const std::size_t elements = page.elements.size();
  ASSERT_TRUE(tap("Открыть JSON"));
  EXPECT_EQ(page.elements.size(), elements);

  // Over the limit: refused by its size, never read, the input cleared.
  page.pick(input, "", PackEditor::MAX_FILE_BYTES + 1);
  EXPECT_EQ(status(), "Файл пака слишком большой.");
  EXPECT_TRUE(page.reads.empty());
  EXPECT_FALSE(page.picked_files.count(input));
  // A failed read: said so, the input usable again.
  choose_file("{}", true);
  EXPECT_EQ(page.get(input).attributes.count("disabled"), 1u);
  page.deliver();
  EXPECT_EQ(status(), "Не удалось прочитать файл пака.");
  EXPECT_EQ(page.get(input).attributes.count("disabled"), 0u);
  // A text that is no pack code: the reader's message on the status line.
  choose_file("{\"format\": 1}");
  page.deliver();
  EXPECT_TRUE(dialog_shown());
  EXPECT_NE(status(), "Не удалось прочитать файл пака.");
  EXPECT_FALSE(status().empty());

  // Exactly the limit is read, and a valid code opens the review.
  const Json incoming = Json{{"id", "web_pack"}, {"title", "Из браузера"}, {"parts", Json::array()}};
  std::string code = Packs::encode(incoming);
  code.resize(PackEditor::MAX_FILE_BYTES, ' ');
  choose_file(code);
  page.deliver();
  EXPECT_FALSE(dialog_shown());
  EXPECT_FALSE(page.modals[dialog]);
  EXPECT_EQ(page.focused, "canvas");
  EXPECT_TRUE(page.listeners.empty());
  frame();
  ASSERT_TRUE(editor().review->is_open());
  EXPECT_EQ(editor().review->overview->text(), "Новый пак · web_pack");
}

TEST_F(WebPackFile, CancelEscapeAndLeavingThePageCloseTheDialogAndDropALateRead) {
  open_web();
  const std::string cancel(PackFileDialog::CANCEL_ID), dialog(PackFileDialog::DIALOG_ID);
  const std::string code = Packs::encode(Json{{"id", "late"}, {"title", "Поздний"}, {"parts", Json::array()}});
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const std::vector<Case> cases{
      {"cancel", [&] { page.click(cancel); }},
      {"escape", [&] { page.fire(dialog, "close"); }},
      {"page left", [&] { ASSERT_TRUE(tap("‹ К уровню")); }},
  };
  for (const Case& c : cases) {
    if (ws->_workspace_page() != "packs") open_packs();
    ASSERT_TRUE(tap("Открыть JSON")) << c.name;
    ASSERT_TRUE(dialog_shown()) << c.name;
    choose_file(code);
    c.close();
    EXPECT_FALSE(dialog_shown()) << c.name;
    EXPECT_EQ(page.focused, "canvas") << c.name;
    EXPECT_EQ(page.reads.size(), std::size_t(&c - cases.data() + 1)) << c.name;
    EXPECT_EQ(running_reads(), 0u) << c.name;
    EXPECT_TRUE(page.listeners.empty()) << c.name;
    page.deliver();
    frame();
    EXPECT_FALSE(editor().review->is_open()) << c.name;
  }
}

TEST_F(WebPackFile, TheActivePackIsDownloadedUnderItsId) {
  open_web();
  ASSERT_TRUE(tap("Скачать JSON"));
  ASSERT_EQ(page.downloads.size(), 1u);
  EXPECT_EQ(page.downloads[0].name, "garage.pack.json");
  EXPECT_EQ(page.downloads[0].mime, "application/json");
  EXPECT_EQ(page.downloads[0].data, Packs::encode(level_pack("garage")));
}

}  // namespace cranklet::testing
