// The import review through its controls: the title card, the cards of each
// kind with their colours, the count, the fields of edited definitions, the
// receiver's refusal on the error line, the layout rule and Escape.
#include "model/catalog.hpp"
#include "pack_page_fixture.hpp"
#include "platform/text.hpp"

namespace cranklet::testing {

namespace {

// The tests compare merged packs with whole values built here, so the review must hand over
// exactly these three keys. An extra key added here, or one left by the merge, makes the equality
// checks fail.
Json pack_of(const std::string& id, const std::string& title, Json parts) {
  Json pack = Json::object();
  pack["id"] = id;
  pack["title"] = title;
  pack["parts"] = std::move(parts);
  return pack;
}

// Only the title departs from the template. Tests that need an edited definition copy the result
// and change single fields, so the fields they touch are the only differences to be found.
Json definition(const std::string& id, const std::string& base, const std::string& title) {
  Json d = Packs::template_definition(id, base);
  d["title"] = title;
  return d;
}

struct Review : PackPageFixture {
  // Owned by the tree and null until open_review has run, so present must come after it.
  PackReview* review = nullptr;
  // One pair per call of the receiver, the former pack first and the merged one second, copied so
  // that the tests can inspect them after the review has closed.
  std::vector<std::pair<Json, Json>> calls;
  // What the receiver returns. It is read when the receiver runs, not when present is called, so
  // it must be set before the apply button is tapped. Left empty it lets the review close; any
  // text counts as a refusal and keeps it open.
  std::string answer;

  // A review alone on a tree of that size.
  void open_review(ui::Vec2 size = {900, 900}) {
    tree = std::make_unique<ui::UiTree>(size);
    auto* backdrop = tree->root().add<ui::Panel>(Workshop::_style(Workshop::BACKDROP, 0, 14));
    backdrop->set_fill_parent(true);
    review = backdrop->add<PackReview>();
    review->hide();
    frame();
  }
  void present(const Json& current, const Json& incoming) {
    review->present(current, incoming, [this](const Json& former, const Json& merged) {
      calls.emplace_back(former, merged);
      return answer;
    });
    frame();
  }
  // Null when nothing has that name or the control found is not a check box. Tests use null to
  // prove that a box is absent, and must rule it out before they dereference the result.
  ui::CheckBox* box(const std::string& name) { return dynamic_cast<ui::CheckBox*>(find(name)); }
  ui::Label* label(const std::string& text) { return dynamic_cast<ui::Label*>(find(text)); }
};

}  // namespace

TEST_F(Review, ANewPackIsAddedWithItsTitleEvenWithEveryDefinitionUnticked) {
  open_review();
  const Json incoming =
      pack_of("pack_new", "Новинки", Json::array({definition("n1", "ramp", "Горка"), definition("n2", "ball", "Мяч")}));
  // A null current pack is what makes this a new pack rather than a comparison.
  present(Json(), incoming);
  EXPECT_EQ(review->overview->text(), "Новый пак · pack_new");
  ui::CheckBox* title = box("Добавить пак");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->is_on());
  EXPECT_TRUE(title->disabled());
  EXPECT_NE(label("Новинки"), nullptr);
  for (const std::string name : {"Добавить Горка", "Добавить Мяч"}) {
    ui::CheckBox* card = box(name);
    ASSERT_NE(card, nullptr) << name;
    EXPECT_TRUE(card->is_on());
    EXPECT_EQ(card->text_color, gfx::Color::hex("#c3dfb9"));
  }
  EXPECT_NE(label("Горка  ·  n1"), nullptr);
  // The title counts as a change too: 1 title + 2 definitions = 3. Unticking both definitions
  // below leaves 1, which keeps the apply button usable.
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 3");
  EXPECT_TRUE(review->cancel_button->has_focus());
  tap_control(box("Добавить Горка"));
  tap_control(box("Добавить Мяч"));
  // The locked title box does not give way.
  tap_control(title);
  EXPECT_TRUE(title->is_on());
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 1");
  ASSERT_TRUE(tap("Применить выбранное"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].first.is_null());
  // With no definition taken, the parts are still an empty array, not null or a missing key.
  EXPECT_EQ(calls[0].second, pack_of("pack_new", "Новинки", Json::array()));
  EXPECT_FALSE(review->is_open());
  EXPECT_FALSE(review->visible());
}

TEST_F(Review, StockDefinitionsMissingFromAnIncomingGarageStayWhateverIsTicked) {
  open_review();
  const Json garage = Packs::stock()[0];
  Json incoming = garage;
  incoming["parts"].erase(incoming["parts"].begin());  // the first stock kind
  Json mine = garage;
  mine["parts"].push_back(definition("my_ramp", "ramp", "Моя горка"));
  // The two packs differ in both directions: the current one has a stock definition and a custom
  // one that the file lacks. The titles are equal, so no title box is offered.
  present(mine, incoming);
  EXPECT_EQ(review->overview->text(), "Сравнение с текущим паком · garage");
  EXPECT_EQ(box("Принять название пака"), nullptr);
  const std::string stock_title = Catalog::definition_title(garage["parts"][0], "ru");
  ui::CheckBox* locked = box("Удалить " + json::string_or(garage["parts"][0], "title", ""));
  ASSERT_NE(locked, nullptr) << stock_title;
  EXPECT_FALSE(locked->is_on());
  EXPECT_TRUE(locked->disabled());
  EXPECT_EQ(locked->text_color, gfx::Color::hex("#ffbcb0"));
  EXPECT_NE(label("Нет во входящем файле. Штатная деталь."), nullptr);
  ui::CheckBox* removal = box("Удалить Моя горка");
  ASSERT_NE(removal, nullptr);
  EXPECT_FALSE(removal->disabled());
  EXPECT_NE(label("Нет во входящем файле."), nullptr);
  // Removals start unticked, unlike additions and updates, so nothing is lost unless the user asks
  // for it.
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 0");
  EXPECT_TRUE(review->apply_button->disabled());
  tap_control(removal);
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 1");
  ASSERT_TRUE(tap("Применить выбранное"));
  ASSERT_EQ(calls.size(), 1u);
  // The custom definition is gone, while the stock one missing from the file is still in its first
  // place, which makes the result equal to the untouched garage.
  EXPECT_EQ(calls[0].second, garage);
}

TEST_F(Review, AnIdenticalPackHasNothingToApply) {
  open_review();
  const Json pack = pack_of("same", "Тот же", Json::array({definition("s1", "ramp", "Горка")}));
  present(pack, pack);
  EXPECT_NE(label("Пак уже совпадает с файлом."), nullptr);
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 0");
  EXPECT_TRUE(review->apply_button->disabled());
  // The tap is expected to succeed even on the disabled button, so the proof that nothing was
  // applied is the empty call list and the review still being open.
  ASSERT_TRUE(tap("Применить выбранное"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(review->is_open());
}

TEST_F(Review, OnlyTheFirstEditShowsItsFieldsAndTheTitleMayBeKept) {
  open_review({900, 1400});
  Json before_a = definition("a", "ramp", "Горка А");
  Json before_b = definition("b", "ramp", "Горка Б");
  Json after_a = before_a;
  after_a["points"] = 7;
  after_a["tint"] = "#102030";
  Json after_b = before_b;
  after_b["scale"] = 120;
  const Json current = pack_of("p", "Старое имя", Json::array({before_a, before_b}));
  const Json incoming = pack_of("p", "Новое имя", Json::array({after_a, after_b}));
  present(current, incoming);
  ASSERT_NE(box("Принять название пака"), nullptr);
  EXPECT_NE(label("Старое имя"), nullptr);
  EXPECT_NE(label("Новое имя"), nullptr);
  ASSERT_NE(box("Обновить Горка А"), nullptr);
  EXPECT_EQ(box("Обновить Горка А")->text_color, gfx::Color::hex("#ffd39a"));
  // The first card is open with its two fields, in the order of the table.
  EXPECT_NE(button("Скрыть поля"), nullptr);
  ASSERT_NE(label("Стоимость"), nullptr);
  EXPECT_EQ(label("Стоимость")->color, gfx::Color::hex("#dcb17e"));
  EXPECT_NE(label("Цвет"), nullptr);
  EXPECT_NE(label("#102030"), nullptr);
  EXPECT_LT(label("Стоимость")->global_rect().y, label("Цвет")->global_rect().y);
  // The second shows its field only when asked.
  EXPECT_EQ(label("Базовый масштаб"), nullptr);
  // The first card is already open, so this button can only belong to the second. Once it is
  // tapped no card is left to expand, and hiding one brings the button back.
  ASSERT_TRUE(tap("Сравнить поля"));
  ASSERT_NE(label("Базовый масштаб"), nullptr);
  EXPECT_NE(label("120%"), nullptr);
  EXPECT_EQ(button("Сравнить поля"), nullptr);
  ASSERT_TRUE(tap("Скрыть поля"));
  EXPECT_NE(button("Сравнить поля"), nullptr);

  // The new title and two updated definitions make 3, all ticked from the start.
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 3");
  tap_control(box("Принять название пака"));
  EXPECT_EQ(review->count->text(), "Выбрано изменений: 2");
  ASSERT_TRUE(tap("Применить выбранное"));
  ASSERT_EQ(calls.size(), 1u);
  // Each choice is merged on its own: the old title stays beside both new definitions.
  EXPECT_EQ(calls[0].second, pack_of("p", "Старое имя", Json::array({after_a, after_b})));
}

TEST_F(Review, ARefusalStandsOnTheErrorLineUntilTheSelectionChanges) {
  open_review();
  const Json current = pack_of("p", "Пак", Json::array({definition("a", "ramp", "Горка")}));
  const Json incoming = pack_of("p", "Пак", Json::array({definition("a", "ramp", "Горка"), definition("b", "ball", "Мяч")}));
  answer = std::string(PackDiff::STALE_MESSAGE);
  present(current, incoming);
  ASSERT_TRUE(tap("Применить выбранное"));
  EXPECT_TRUE(review->is_open());
  EXPECT_TRUE(review->error_line->visible());
  EXPECT_EQ(review->error_line->text(), "Пак изменился. Откройте сравнение ещё раз.");
  EXPECT_EQ(review->error_line->color, gfx::Color::hex("#ffd0a8"));
  // A refusal keeps the ticks, so the user's selection is not lost with the failed attempt.
  EXPECT_TRUE(box("Добавить Мяч")->is_on());
  tap_control(box("Добавить Мяч"));
  EXPECT_FALSE(review->error_line->visible());
  // Cancel forgets everything and tells the editor.
  int closed = 0;
  review->closed.connect([&closed] { ++closed; });
  ASSERT_TRUE(tap("Отмена"));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(review->is_open());
  EXPECT_EQ(review->cards->child_count(), 0u);
}

TEST_F(Review, ComparisonsStandSideBySideFrom495PixelsAndAreReLaidOnResize) {
  open_review({495, 900});
  const Json current = pack_of("p", "Слева", Json::array());
  const Json incoming = pack_of("p", "Справа", Json::array());
  present(current, incoming);
  // The layout rule goes by the review's own width, so this first makes sure that it fills the
  // tree without margins. Otherwise 495 and 494 would not test the two sides of the limit.
  ASSERT_EQ(review->size().x, 495);
  // Both part lists are empty, so the title is the only thing compared.
  ASSERT_EQ(review->_comparisons.size(), 1u);
  EXPECT_FALSE(review->_comparisons[0]->vertical);
  const ui::Rect now = label("Слева")->global_rect();
  const ui::Rect file = label("Справа")->global_rect();
  EXPECT_EQ(now.y, file.y);
  EXPECT_LT(now.x, file.x);
  // One pixel less stacks the same comparison, with no second call of present.
  resize({494, 900});
  EXPECT_TRUE(review->_comparisons[0]->vertical);
  EXPECT_LT(label("Слева")->global_rect().y, label("Справа")->global_rect().y);
}

}  // namespace cranklet::testing
