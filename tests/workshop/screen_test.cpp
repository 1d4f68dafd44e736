// The level screen: its controls and texts in both modes, the layout rule,
// the level hints, the panels, with pictures for a person to look at.
#include "field/board.hpp"
#include "game/level_hints.hpp"
#include "model/catalog.hpp"
#include "screen_fixture.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet::testing {
namespace {

namespace t = workshop_text;

TEST_F(ScreenFixture, ControlsOfBothModesWordForWord) {
  open();
  struct Row {
    std::string name;
    bool editor;
    bool player;
  };
  const Row rows[] = {
      {"Cranklet · Редактор", true, true}, {"Сюжет игры", true, false},
      {"Выгрузить сюжет игры", true, false}, {"Загрузить сюжет игры", true, false},
      {"Редактор", true, true},            {"Игровой тест", true, true},
      {"Новый уровень", true, false},      {"Снять свою сборку", false, true},
      {"Пример", true, false},             {"Пример передачи", true, false},
      {"Отменить", true, true},            {"Импорт текста", true, true},
      {"Код уровня", true, true},          {"Код черновика", true, false},
      {"Паки", true, false},               {"Подсказки урока", true, false},
      {"Уровни путешествия", true, false}, {"Сетка", true, true},
      {"Привязка", true, true},            {"Сюжет уровня", true, false},
      {"Детали", true, true},              {"Механизмы", true, true},
      {"Поле", true, true},                {"Сброс", true, true},
      {"Уровень", true, true},             {"Название на русском", true, false},
      {"Название на английском", true, false}, {"Тема поля", true, true},
      {"Гараж", true, true},               {"Крышка «Пуска» открыта", true, true},
      {"Прокрутка поля", false, false},    {"10 × 16", true, true},
      {std::string(t::FIRST_STATUS), true, false},
  };
  for (bool player : {false, true}) {
    if (player) ws->_switch_mode(true);
    frame();
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name + (player ? " (player)" : " (editor)"));
      EXPECT_EQ(find(r.name) != nullptr, player ? r.player : r.editor);
    }
  }
  EXPECT_EQ(button("Отменить")->disabled(), true);
  EXPECT_EQ(find("Подсказки урока"), nullptr);
  ws->_switch_mode(false);
  frame();
  EXPECT_EQ(button("Подсказки урока")->tooltip, "Подсказки Васи во время сборки и запуска машины.");
  EXPECT_EQ(button("Сюжет уровня")->tooltip, "Реплики при входе в уровень и после прохождения.");
  // The scroll bar shows only while the field is taller than its window.
  ws->_set_field_height(40);
  frame();
  ASSERT_NE(find("Прокрутка поля"), nullptr);
  EXPECT_EQ(find("Прокрутка поля")->tooltip, "Прокрутка поля");
  EXPECT_EQ(find("10 × 40") != nullptr, true);
  // The journey list: a heading row, then the levels by number and title.
  auto* journey = dynamic_cast<ui::OptionList*>(find("Уровни путешествия"));
  ASSERT_NE(journey, nullptr);
  EXPECT_EQ(journey->item_count(), 201);
  EXPECT_EQ(journey->item(1).text.rfind("1 · ", 0), 0u);
}

TEST_F(ScreenFixture, EnglishLocaleTakesTheEnglishLabels) {
  open({1280, 900}, "en_US.UTF-8");
  for (const char* name : {"Field theme", "Garage", "Field boundaries", "Field height"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(find(name), nullptr);
  }
  EXPECT_EQ(ws->board().any_caption(), "ANY");
  EXPECT_NE(find("Детали"), nullptr);  // the rest stays Russian
}

TEST_F(ScreenFixture, LayoutRuleCompactBelowEightHundredSeventy) {
  open({869, 900});
  EXPECT_TRUE(ws->compact);
  EXPECT_TRUE(ws->columns->vertical);
  EXPECT_EQ(ws->columns->child(0), ws->stage.get());
  resize({870, 900});
  EXPECT_FALSE(ws->compact);
  EXPECT_EQ(ws->columns->child(0), ws->left.get());
  EXPECT_EQ(ws->columns->child(1), ws->stage.get());

  struct Case {
    float w, h, stage;
  };
  for (const Case& c : {Case{400, 900, 640}, Case{320, 568, 403}, Case{400, 450, 335}}) {
    SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
    EXPECT_FLOAT_EQ(Workshop::compact_stage_height(c.w, c.h), c.stage);
    resize({c.w, c.h});
    EXPECT_FLOAT_EQ(ws->stage->custom_minimum_size().y, c.stage);
    EXPECT_GE(ws->stage->size().y, c.stage);
  }
  // The desktop stage is never lower than 475 px.
  resize({1280, 400});
  EXPECT_GE(ws->stage->size().y, 475);
  resize({1280, 1100});
  EXPECT_GT(ws->stage->size().y, 900);
}

TEST_F(ScreenFixture, HintButtonsShowAndCloseTheirCards) {
  open();
  ws->_source_lesson = 12;
  ws->_refresh();
  frame();
  ui::Button* mentor = button(LevelHints::name_for("vasya", "ru"));
  ui::Button* cat = button(LevelHints::name_for("musya", "ru"));
  ASSERT_NE(mentor, nullptr);
  ASSERT_NE(cat, nullptr);
  EXPECT_GE(mentor->size().x, 48);
  EXPECT_GE(mentor->size().y, 44);
  ASSERT_TRUE(tap(LevelHints::name_for("vasya", "ru")));
  EXPECT_EQ(ws->shown_hint_actor(), "vasya");
  shot("hint-card");
  ASSERT_TRUE(tap(LevelHints::name_for("musya", "ru")));
  EXPECT_EQ(ws->shown_hint_actor(), "musya");
  ws->_refresh();  // a refresh of the row keeps the card
  frame();
  EXPECT_EQ(ws->shown_hint_actor(), "musya");
  ASSERT_TRUE(tap(LevelHints::name_for("musya", "ru")));
  EXPECT_EQ(ws->shown_hint_actor(), "");
}

TEST_F(ScreenFixture, LayoutsOfBothModesLookRight) {
  open({1280, 900});
  shot("desktop-editor");
  ws->_switch_mode(true);
  shot("desktop-player");
  ws->_switch_mode(false);
  resize({400, 900});
  shot("compact-editor");
  ws->_switch_mode(true);
  shot("compact-player");
}

TEST_F(ScreenFixture, InspectorsAndLevelSettings) {
  open({1280, 1000});
  ws->_new_level();
  shot("level-settings");
  EXPECT_NE(find(Catalog::setting_label("start", "material", "ru")), nullptr);
  for (const char* name : {"Границы поля", "Высота поля", "Бюджет кампании по эталону",
                           "Наборы игрока", "Базовый", "Ветер", "Подвесы", "Мастерская"})
    EXPECT_NE(find(name), nullptr) << name;
  auto* height = dynamic_cast<ui::OptionList*>(find("Высота поля"));
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->item_count(), 81);
  EXPECT_EQ(height->item(0).text, "10 × 16");
  EXPECT_EQ(height->item(80).text, "10 × 96");

  ws->placing = "ramp";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
  frame();
  for (const char* name : {"Включить в уровень", "Только авторский тест", "Покрытие поверхности", "−15°", "+15°",
                           "Угол 15.0°", "Удалить деталь"})
    EXPECT_NE(find(name), nullptr) << name;
  shot("inspector-ramp");

  ws->placing = "weight";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 500})));
  ws->placing = "rope";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 420})));
  frame();
  for (const char* name : {"Первый конец", "На доске", "Второй конец", "Длина верёвки, пикс.",
                           "Второе крепление x, y", "Применить настройки верёвки"})
    EXPECT_NE(find(name), nullptr) << name;
  EXPECT_EQ(find("Первое крепление x, y"), nullptr);  // the first end is fixed to the board
  shot("inspector-rope");

  ws->placing = "pressure_switch";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({120, 640})));
  const std::string source = ws->selected;
  ws->placing = "timer";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({360, 640})));
  ws->_change_wire(source, ws->selected);
  ws->selected = source;
  ws->_refresh();
  frame();
  for (const char* name : {"Подключить провод к", "Удалить провод"}) EXPECT_NE(find(name), nullptr) << name;
  EXPECT_NE(find(Catalog::setting_label("timer", "delay", "ru")), nullptr);
  shot("inspector-wired-switch");
}

}  // namespace
}  // namespace cranklet::testing
