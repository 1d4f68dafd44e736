// The exchange page of a web build on a page held in memory: the section
// and its ids, alignment over the page body, Escape and the focus back to
// the canvas, the clipboard's answers, and pasted texts measured before
// they are copied in.
#include <string>
#include <vector>

#include "fake_page.hpp"
#include "screen_fixture.hpp"
#include "workshop/editor_web_page.hpp"
#include "workshop/text_exchange.hpp"
#include "workshop/web_exchange.hpp"

namespace cranklet::testing {

namespace {

// The tests spell the page's ids out themselves instead of taking them from the workshop, so
// renaming an id in the workshop alone makes the lookups here fail.
constexpr const char* SECTION = "cranklet-exchange";
constexpr const char* TEXT = "cranklet-level-text";
constexpr const char* ERROR_LINE = "cranklet-exchange-error";
constexpr const char* SUBMIT = "cranklet-exchange-submit";
constexpr const char* CANCEL = "cranklet-exchange-cancel";

struct WebExchangeFixture : ScreenFixture {
  FakePage fake;
  // The workshop lets go of the page's elements before the page goes.
  void TearDown() override {
    // Members of a derived class are destroyed before those of its base, so a tree left to the
    // base fixture would outlive the fake page declared here. TearDown runs before either
    // destructor.
    ws = nullptr;
    tree.reset();
  }
  void open_web(ui::Vec2 size = {1280, 900}) {
    // The pointer is set before open, so the screen is built with the fake page already in place.
    page = &fake;
    open(size);
  }
  const FakePage::Element& el(const char* id) { return fake.get(id); }
  std::string error() { return el(ERROR_LINE).text; }
  // Leaves a new level with one ramp on it, so a code written from it holds a part. A failed
  // ASSERT in here returns from this helper only; the calling test goes on.
  void blank_with_ramp() {
    ASSERT_TRUE(tap("Новый уровень"));
    ws->placing = "ramp";
    ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
    frame();
  }
  // The section's rectangle in page pixels, as written.
  std::vector<double> placed() {
    std::vector<double> out;
    // The order matches the expected vectors of the alignment test, which are compared index by
    // index. A style never written makes at() throw, which fails the test.
    for (const char* side : {"left", "top", "width", "height"}) {
      const std::string v = el(SECTION).styles.at(side);
      // Drops the two letters of the unit before parsing: "12.5px" becomes 12.5.
      out.push_back(std::stod(v.substr(0, v.size() - 2)));
    }
    return out;
  }
};

}  // namespace

TEST_F(WebExchangeFixture, TheSectionItsIdsAndAnImportPage) {
  open_web();
  ASSERT_TRUE(tap("Импорт текста"));
  EXPECT_EQ(ws->_workspace_stack, std::vector<std::string>{"exchange"});
  ASSERT_TRUE(fake.exists(SECTION));
  const auto& section = el(SECTION);
  EXPECT_EQ(section.tag, "section");
  EXPECT_EQ(section.parent, "");
  EXPECT_EQ(section.attributes.at("aria-labelledby"), "cranklet-exchange-title");
  EXPECT_EQ(section.styles.at("position"), "fixed");
  EXPECT_EQ(section.styles.at("z-index"), "2");
  EXPECT_EQ(section.styles.at("color-scheme"), "dark");
  EXPECT_TRUE(section.shown);
  // The vectors compare in order, so moving a child within the section fails here as surely as
  // losing one.
  EXPECT_EQ(fake.children(SECTION), (std::vector<std::string>{"cranklet-exchange-title", TEXT, ERROR_LINE, SUBMIT,
                                                                CANCEL}));
  EXPECT_EQ(el("cranklet-exchange-title").tag, "h2");
  EXPECT_EQ(el("cranklet-exchange-title").text, "Импорт уровня");
  const auto& text = el(TEXT);
  EXPECT_EQ(text.tag, "textarea");
  EXPECT_EQ(text.attributes.at("aria-label"), "Код JSON");
  EXPECT_EQ(text.attributes.at("placeholder"), "Вставьте код JSON.");
  EXPECT_EQ(text.attributes.at("spellcheck"), "false");
  // An import has to accept typing; the export test expects the attribute to be present on this
  // same element.
  EXPECT_EQ(text.attributes.count("readonly"), 0u);
  EXPECT_EQ(text.styles.at("min-height"), "180px");
  EXPECT_EQ(text.styles.at("resize"), "vertical");
  EXPECT_EQ(el(ERROR_LINE).attributes.at("aria-live"), "polite");
  EXPECT_EQ(el(SUBMIT).text, "Загрузить");
  EXPECT_EQ(el(SUBMIT).attributes.at("type"), "button");
  EXPECT_EQ(el(CANCEL).text, "Закрыть");
  EXPECT_EQ(fake.focused, TEXT);
  // No native editor shows under the section.
  EXPECT_FALSE(ws->_workspace_editors.at("exchange")->visible());
  EXPECT_EQ(ws->_active_web, &ws->web_exchange->pane);

  // Close goes back, hides the section and gives the focus to the canvas.
  fake.click(CANCEL);
  frame();
  EXPECT_TRUE(ws->_workspace_stack.empty());
  EXPECT_FALSE(el(SECTION).shown);
  EXPECT_EQ(fake.focused, "canvas");
  EXPECT_EQ(ws->_active_web, nullptr);
  // Built once: a second opening reuses it.
  const std::size_t made = fake.order.size();
  ASSERT_TRUE(tap("Импорт текста"));
  EXPECT_EQ(fake.order.size(), made);
}

TEST_F(WebExchangeFixture, EscapeInsideGoesBackOnePage) {
  open_web();
  // A page below the exchange tells going back one page apart from closing the whole stack.
  ws->_show_workspace("packs");
  ws->_open_text_exchange(true, "", [](const std::string&) { return std::string(); }, "Импорт авторского пака");
  frame();
  EXPECT_EQ(ws->_workspace_stack, (std::vector<std::string>{"packs", "exchange"}));
  EXPECT_EQ(fake.focused, TEXT);
  fake.key(TEXT, "a");  // other keys stay the page's own
  EXPECT_EQ(fake.prevented, 0);
  EXPECT_EQ(ws->_workspace_page(), "exchange");
  fake.key(TEXT, "Escape");
  frame();
  // Only Escape has its default action stopped: the count was still 0 after the "a" and is exactly
  // 1 now.
  EXPECT_EQ(fake.prevented, 1);
  EXPECT_EQ(ws->_workspace_stack, std::vector<std::string>{"packs"});
  EXPECT_FALSE(el(SECTION).shown);
  EXPECT_EQ(fake.focused, "canvas");
  // The pack page is native in every build.
  EXPECT_TRUE(ws->_workspace_editors.at("packs")->visible());
}

TEST_F(WebExchangeFixture, TheSectionCoversThePageBodyAndFollowsResizes) {
  open_web();
  // The canvas is left, top, width, height in page pixels. With 1280 x 900 units shown on 640 x
  // 450 pixels the scale is 0.5, so a body at x 100 belongs at 8 + 100 * 0.5 = 58. Width and
  // height are scaled but take no offset.
  fake.canvas = {8, 16, 640, 450};  // half the workshop's units each way
  ASSERT_TRUE(tap("Импорт текста"));
  frame();
  ui::Rect body = ws->_workspace_body->global_rect();
  std::vector<double> expected = {8 + body.x * 0.5, 16 + body.y * 0.5, body.w * 0.5, body.h * 0.5};
  std::vector<double> got = placed();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 0.01) << i;

  // The window shrinks, the canvas with it.
  fake.canvas = {0, 0, 1000, 700};
  resize({1000, 700});
  frame();
  // The rectangle is read again because the resize lays the workshop out anew. Canvas and workshop
  // now have the same size and the canvas starts at 0, 0, so page pixels equal workshop units.
  body = ws->_workspace_body->global_rect();
  expected = {body.x, body.y, body.w, body.h};
  got = placed();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 0.01) << i;
}

TEST_F(WebExchangeFixture, AZeroVisibleAreaOrNoCanvasMovesNothing) {
  FakePage bare;
  // The first pass has a canvas but a 0 x 0 tree, which would mean dividing by zero to find the
  // scale; the second has a sized tree but no canvas to align to.
  for (bool no_canvas : {false, true}) {
    ui::UiTree zero(no_canvas ? ui::Vec2{800, 600} : ui::Vec2{0, 0});
    auto* host = zero.root().add<ui::Control>();
    host->set_rect({10, 10, 100, 100});
    bare.has_canvas = !no_canvas;
    ASSERT_TRUE(bare.create_in("cranklet-pane", "section", "").ok);
    EditorWebPage pane(bare);
    pane.attach("cranklet-pane", nullptr);
    pane.present(*host);
    // The pane is still shown; only its placement is skipped, so no left or width is written.
    EXPECT_TRUE(bare.get("cranklet-pane").shown);
    EXPECT_EQ(bare.get("cranklet-pane").styles.count("left"), 0u);
    EXPECT_EQ(bare.get("cranklet-pane").styles.count("width"), 0u);
    // Disposing removes the element, which lets the next pass create the same id afresh.
    pane.dispose();
    EXPECT_FALSE(bare.exists("cranklet-pane"));
  }
}

TEST_F(WebExchangeFixture, ClipboardAnswersOfAnExport) {
  open_web();
  blank_with_ramp();
  const std::string code = LevelCode::text(*ws);
  struct Case {
    FakePage::Clip clip;
    std::string said;
  };
  const std::vector<Case> cases = {
      {FakePage::Clip::accept, "Текст скопирован."},
      {FakePage::Clip::refuse, "Скопируйте выделенный текст через Ctrl+C."},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tap("Код уровня"));
    EXPECT_EQ(el("cranklet-exchange-title").text, "Текст уровня");
    EXPECT_EQ(el(TEXT).value, code);
    EXPECT_EQ(el(TEXT).attributes.count("readonly"), 1u);
    EXPECT_EQ(el(SUBMIT).text, "Скопировать");
    EXPECT_EQ(el(TEXT).selection.end, code.size());  // selected whole on opening
    // Collapsing the selection first makes the check after the click meaningful: submitting must
    // select the whole text again, since the answer to a refusal tells the user to copy the
    // selected text by hand.
    fake.set_selection(TEXT, 0, 0);
    fake.clipboard = c.clip;
    fake.click(SUBMIT);
    EXPECT_EQ(el(TEXT).selection.end, code.size());
    EXPECT_EQ(error(), "");  // the answer comes later
    fake.deliver();
    EXPECT_EQ(error(), c.said);
    EXPECT_EQ(ws->_workspace_page(), "exchange");
    fake.click(CANCEL);
    frame();
  }
  EXPECT_EQ(fake.clipboard_text, code);
  // An answer after the page closed writes only the hidden line, which the
  // next opening empties.
  ASSERT_TRUE(tap("Код уровня"));
  fake.click(SUBMIT);
  // The page closes while the answer is still pending; deliver then brings it to a hidden section.
  // The clipboard is still set to refuse from the loop's last case.
  fake.click(CANCEL);
  frame();
  fake.deliver();
  ASSERT_TRUE(tap("Код уровня"));
  EXPECT_EQ(error(), "");
}

TEST_F(WebExchangeFixture, PastedTextsAreMeasuredBeforeTheyAreCopiedIn) {
  open_web();
  blank_with_ramp();
  const std::string good = DraftCode::text(*ws);
  ASSERT_TRUE(tap("Импорт текста"));
  struct Case {
    std::string value, said;
    bool copied;  // whether the text reached the program
  };
  // One text is a single byte over the limit. The next holds ED A0 80, a lone UTF-16 surrogate,
  // which UTF-8 forbids. The last passes both checks and is refused by the level parser, whose own
  // message must appear.
  const std::vector<Case> refused = {
      {std::string(WebExchange::MAX_TEXT_BYTES + 1, ' '), "Текст слишком большой.", false},
      {"{\"title\": \"\xED\xA0\x80\"}", "Текст не прочитан: он не в кодировке UTF-8.", false},
      {"{", LevelData::parse("{").error, true},
  };
  for (const Case& c : refused) {
    fake.elements.at(TEXT).value = c.value;
    // The counter runs on over all cases, so each case compares against its own starting value.
    const int reads = fake.value_reads;
    fake.click(SUBMIT);
    EXPECT_EQ(error(), c.said);
    EXPECT_EQ(ws->_workspace_page(), "exchange");
    // A refused text stays in the box, so the user can correct it instead of pasting again.
    EXPECT_EQ(el(TEXT).value, c.value);
    EXPECT_EQ(fake.value_reads - reads, c.copied ? 1 : 0);
  }
  // The same open page takes a valid text after three refusals, so a refusal leaves nothing behind
  // that blocks the next try.
  fake.elements.at(TEXT).value = good;
  fake.click(SUBMIT);
  frame();
  EXPECT_TRUE(ws->_workspace_stack.empty());
  EXPECT_EQ(ws->status_text, "Уровень загружен из текста.");
}

TEST_F(WebExchangeFixture, MarkupInAPastedCodeStaysText) {
  open_web();
  blank_with_ramp();
  // A copy, so the level open in the workshop keeps its own packs and title.
  LevelDocument hostile = ws->admin_level;
  // A pack definition of no known kind: the refusal quotes its title.
  const std::string markup = "<img src=x onerror=alert(1)><script>alert(2)</script>";
  Json packs = hostile.data["packs"];
  packs.push_back(Json{{"id", "pack_x"},
                       {"title", markup},
                       {"parts", Json::array({Json{{"id", "detail_x"}, {"base", "<b>nope</b>"}, {"title", markup}}})}});
  hostile.data["packs"] = packs;
  hostile.data["title"] = markup;
  const std::string code = LevelData::dump(hostile);
  ASSERT_TRUE(tap("Импорт текста"));
  const std::size_t made = fake.order.size();
  fake.elements.at(TEXT).value = code;
  fake.click(SUBMIT);
  const std::string said = error();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said, LevelData::parse(code).error);
  // Without this the test could pass on a message that never quoted the markup.
  EXPECT_NE(said.find(markup), std::string::npos) << said;
  // No element was made while the message was shown, so the quoted tags were written as text and
  // not parsed into the page.
  EXPECT_EQ(fake.order.size(), made);
  EXPECT_EQ(ws->_workspace_page(), "exchange");
}

}  // namespace cranklet::testing
