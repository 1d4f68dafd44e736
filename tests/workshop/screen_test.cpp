// The level screen: its controls and texts in both modes, the layout rule,
// the level hints, the panels, with pictures for a person to look at.
#include "field/board.hpp"
#include "game/level_hints.hpp"
#include "model/catalog.hpp"
#include "screen_fixture.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"
#include "workshop/workshop_texts.hpp"
#include "game/build/radial_menu.hpp"
#include "model/packs.hpp"
#include <algorithm>
#include <vector>

namespace cranklet::testing {
namespace {

namespace t = workshop_text;

// Each row names one control and says in which mode find() must return it. The editor pass comes
// first and the player pass switches mode once, so the checks right after the loop still see the
// player screen. The tooltips and the journey list belong to the editor, hence the switch back
// before them.
TEST_F(ScreenFixture, ControlsOfBothModesWordForWord) {
  open();
  struct Row {
    std::string name;
    bool editor;
    bool player;
  };
  // A row with false twice must be missing in both modes: at 16 rows the field needs no scroll
  // bar. The last row holds the opening status line, which must be gone once the mode has been
  // switched.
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
      // Comparing presence with the flag catches both errors, a control that is missing and one
      // that shows up in the wrong mode.
      EXPECT_EQ(find(r.name) != nullptr, player ? r.player : r.editor);
    }
  }
  // The undo button is present in both modes, but nothing has been edited yet, so it must be
  // disabled.
  EXPECT_EQ(button("Отменить")->disabled(), true);
  EXPECT_EQ(find("Подсказки урока"), nullptr);
  ws->_switch_mode(false);
  frame();
  EXPECT_EQ(button("Подсказки урока")->tooltip, "Подсказки Васи во время сборки и запуска машины.");
  EXPECT_EQ(button("Сюжет уровня")->tooltip, "Реплики при входе в уровень и после прохождения.");
  // The scroll bar shows only while the field is taller than its window.
  ws->_set_field_height(40);
  frame();
  // An ASSERT, since the next line dereferences the result and a null would crash the whole test
  // program.
  ASSERT_NE(find("Прокрутка поля"), nullptr);
  EXPECT_EQ(find("Прокрутка поля")->tooltip, "Прокрутка поля");
  EXPECT_EQ(find("10 × 40") != nullptr, true);
  // The journey list: a heading row, then the levels by number and title.
  auto* journey = dynamic_cast<ui::OptionList*>(find("Уровни путешествия"));
  ASSERT_NE(journey, nullptr);
  // One heading and 200 levels make 201 rows, so level 1 sits at index 1 and the row index equals
  // the level number.
  EXPECT_EQ(journey->item_count(), 201);
  // rfind with position 0 can match only at the very start, so this checks the prefix and leaves
  // the title free.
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

// The level panel's and the inspector's own labels, Russian and English,
// scene by scene: the locale picks the column, nothing else changes.
TEST_F(ScreenFixture, PanelLabelsOfBothLocales) {
  // One label in both columns. Each pass expects one of them on the screen and the other one
  // absent.
  struct Label {
    const char* ru;
    const char* en;
  };
  // The name does more than label a failure: the loop compares it to choose the setup steps.
  // "level" matches no branch and checks the new level as it stands.
  struct Scene {
    const char* name;
    std::vector<Label> labels;
  };
  // The order matters, because the scenes build on one level: ramp, rope and switch add their
  // parts, and "difficulty" then removes most of them again.
  const std::vector<Scene> scenes = {
      {"level",
       {{"Тема поля", "Field theme"},
        {"Гараж", "Garage"},
        {"Границы поля", "Field boundaries"},
        {"Высота поля", "Field height"},
        {"Бюджет кампании по эталону", "Campaign budget from reference"},
        {"Сложность · деталей 0", "Difficulty · 0 parts"},
        {"Нужно 1–10 деталей игрока", "Use 1–10 player parts"}}},
      {"ramp", {{"Покрытие поверхности", "Surface coating"}}},
      {"rope",
       {{"Первый конец", "First end"},
        {"На доске", "Fixed to board"},
        {"Второй конец", "Second end"},
        {"Длина верёвки, пикс.", "Rope length, px"},
        {"Второе крепление x, y", "Second hook x, y"},
        {"Применить настройки верёвки", "Apply rope settings"}}},
      {"wired switch", {{"Подключить провод к", "Connect wire to"}, {"Удалить провод", "Remove wire"}}},
      {"difficulty", {{"Сложность · деталей 2", "Difficulty · 2 parts"}, {"Сложность", "Difficulty"}}},
  };
  // open() on the same folder reads the last accepted level back, so _new_level() is needed to
  // give the English pass the same start as the Russian one.
  for (bool en : {false, true}) {
    open({1280, 1000}, en ? "en_US.UTF-8" : "ru_RU.UTF-8");
    ws->_new_level();
    ws->_toggle_campaign_budget(true);
    for (const Scene& scene : scenes) {
      // A std::string, so that the comparisons below compare the text and not two pointers.
      const std::string name = scene.name;
      if (name == "ramp") {
        ws->placing = "ramp";
        // _new_part_at() builds the part that `placing` names, so the tool is set first. A part
        // that was put becomes the selection, which is what brings up its inspector.
        ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
      } else if (name == "rope") {
        ws->placing = "weight";
        ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 500})));
        ws->placing = "rope";
        ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 420})));
      } else if (name == "wired switch") {
        ws->placing = "pressure_switch";
        ASSERT_TRUE(ws->_put(ws->_new_part_at({120, 640})));
        // Kept now, because putting the timer moves the selection away from the switch.
        const std::string source = ws->selected;
        ws->placing = "timer";
        ASSERT_TRUE(ws->_put(ws->_new_part_at({360, 640})));
        ws->_change_wire(source, ws->selected);
        // The wire controls to be checked are the switch's, so the selection returns to the wire's
        // source.
        ws->selected = source;
      } else if (name == "difficulty") {
        // Two reference parts, nothing selected: the level panel again.
        while (ws->level().parts.size() > 4) {
          // Removal works on the selection, so each turn selects the last part first. A new level
          // already holds two parts that the label counts as 0, so stopping at four leaves the two
          // that "деталей 2" reports.
          ws->selected = ws->level().parts.back().id();
          ws->_remove_selected();
        }
        ws->selected.clear();
      }
      ws->placing.clear();
      // The branches write `selected` and `placing` directly, so the controls follow only after
      // this refresh, and the frame then lays them out.
      ws->_refresh();
      frame();
      for (const Label& l : scene.labels) {
        SCOPED_TRACE(std::string(scene.name) + ": " + (en ? l.en : l.ru));
        EXPECT_NE(find(en ? l.en : l.ru), nullptr);
        // The other locale's text must be absent, or a panel showing both columns at once would
        // pass.
        EXPECT_EQ(find(en ? l.ru : l.en), nullptr);
      }
    }
    // The theme's note is the theme's name in the same column.
    ws->_set_field_theme("blueprint");
    EXPECT_EQ(ws->status_text, en ? "Blueprint" : "Чертежи");
  }
}

// The switch lies between 869 and 870 px of width. In compact form the columns stack vertically
// with the stage first; in the wide form the left panel comes before the stage.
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
  // Both width and height count: a 400 px wide window gets a stage of 640 at a height of 900, but
  // only 335 at a height of 450.
  for (const Case& c : {Case{400, 900, 640}, Case{320, 568, 403}, Case{400, 450, 335}}) {
    SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
    EXPECT_FLOAT_EQ(Workshop::compact_stage_height(c.w, c.h), c.stage);
    resize({c.w, c.h});
    // The same number is checked twice, from the static rule above and here as the minimum the
    // live stage took after the resize. The laid out size may exceed it, hence the GE below.
    EXPECT_FLOAT_EQ(ws->stage->custom_minimum_size().y, c.stage);
    EXPECT_GE(ws->stage->size().y, c.stage);
  }
  // The desktop stage is never lower than 475 px.
  resize({1280, 400});
  // The window is only 400 px high here, so the stage has to keep its minimum and be taller than
  // the window.
  EXPECT_GE(ws->stage->size().y, 475);
  resize({1280, 1100});
  EXPECT_GT(ws->stage->size().y, 900);
}

// The row works as a toggle: a tap opens a card, a tap on the other button replaces it, and a
// second tap on the same button closes it, leaving the actor's name empty.
TEST_F(ScreenFixture, HintButtonsShowAndCloseTheirCards) {
  open();
  // The lesson number is written straight into the field, so the buttons appear only after the
  // refresh and a frame.
  ws->_source_lesson = 12;
  ws->_refresh();
  frame();
  ui::Button* mentor = button(LevelHints::name_for("vasya", "ru"));
  ui::Button* cat = button(LevelHints::name_for("musya", "ru"));
  ASSERT_NE(mentor, nullptr);
  ASSERT_NE(cat, nullptr);
  // The lower bounds keep the button large enough for a finger, at least 48 by 44.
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

// Nothing is compared here beyond what the helpers check themselves. The editor mode is restored
// before the resize so that both widths are pictured in both modes.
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
  // Heights run from 16 to 96 in steps of one, which is 96 − 16 + 1 = 81 rows; row i stands for
  // height 16 + i.
  EXPECT_EQ(height->item_count(), 81);
  EXPECT_EQ(height->item(0).text, "10 × 16");
  EXPECT_EQ(height->item(80).text, "10 × 96");

  ws->placing = "ramp";
  ASSERT_TRUE(ws->_put(ws->_new_part_at({240, 300})));
  frame();
  // "Угол 15.0°" shows that a new ramp starts tilted by 15 degrees. The minus in "−15°" is the
  // typographic sign, not a hyphen.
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
  // The label is looked up under the timer, but the selected part is the switch, so it is in the
  // switch's inspector that the delay must appear.
  EXPECT_NE(find(Catalog::setting_label("timer", "delay", "ru")), nullptr);
  shot("inspector-wired-switch");
}

}  // namespace
}  // namespace cranklet::testing

namespace cranklet::testing {
namespace {

TEST_F(ScreenFixture, PartsPickerPagesAndTheStartBox) {
  open({1280, 1000});
  ws->_new_level();
  // A pack of 13 rails, shown alone: three pages, the last one leading back.
  Json parts = Json::array();
  // Thirteen is two full pages of six and one part over, so the test meets a full page, a middle
  // page and a short last one.
  for (int i = 0; i < 13; ++i) {
    Json d = Packs::template_definition("rail_" + std::to_string(i), "ramp");
    d["title"] = "Желоб " + std::to_string(i);
    parts.push_back(d);
  }
  ws->level().data["packs"].push_back(Json{{"id", "extra"}, {"title", "Желоба мастера"}, {"parts", parts}});
  // The pack's definition and its id in the enabled list are separate entries in the level data,
  // and both are filled in before the refresh.
  ws->level().data["enabled_packs"].push_back("extra");
  ws->_refresh();
  ws->pack_filter = "extra";
  ws->_open_parts();
  frame();
  ASSERT_TRUE(ws->_parts_radial);
  // With the filter on this pack, one category is left in the inner ring, as all its parts are
  // rails.
  EXPECT_EQ(ws->_parts_radial->inner_count(), 1);
  EXPECT_EQ(ws->_parts_radial->choices()[0].title, "Желоба");
  struct Page {
    int page;
    std::size_t petals;  // parts and the next-page petal
    const char* first;
  };
  // Six parts and the next-page petal make 7 on pages 0 and 1; page 2 has the thirteenth part and
  // the petal, so 2. The first titles follow as 0, 6 and 12.
  for (const Page& p : {Page{0, 7, "Желоб 0"}, Page{1, 7, "Желоб 6"}, Page{2, 2, "Желоб 12"}}) {
    SCOPED_TRACE(p.page);
    ws->_open_parts("rails", p.page);
    const auto& choices = ws->_parts_radial->choices();
    // Inner choices come first in the list, so this count is also the index of the first petal. It
    // is held as a number and stays usable after the action below opens another page.
    const std::size_t inner = std::size_t(ws->_parts_radial->inner_count());
    ASSERT_EQ(choices.size() - inner, p.petals);
    EXPECT_EQ(choices[inner].title, p.first);
    EXPECT_EQ(choices.back().title, "Следующая страница");
    EXPECT_EQ(choices.back().icon, "»");
    if (p.page == 1) shot("parts-picker-page");
    if (p.page == 2) {
      choices.back().action();  // after the last page, the first
      // The list is fetched anew, because the action has just reopened the picker on page 0.
      EXPECT_EQ(ws->_parts_radial->choices()[inner].title, "Желоб 0");
    }
  }
  // In editor mode the devices offer the start box; placing it moves the one there is.
  ws->_close_parts();
  // The filter would still limit the picker to the rails pack, so it is cleared before the devices
  // are opened.
  ws->pack_filter.clear();
  ws->_open_parts("devices", 0);
  const auto& devices = ws->_parts_radial->choices();
  auto start = std::find_if(devices.begin(), devices.end(), [](const RadialChoice& c) { return c.id == "start"; });
  ASSERT_NE(start, devices.end());
  start->action();
  frame();
  EXPECT_FALSE(ws->_parts_radial);
  EXPECT_EQ(ws->placing, "start");
  // Taken before placing: an unchanged count together with the new inlet position proves a move
  // and not a second start box.
  const std::size_t count = ws->level().parts.size();
  ASSERT_TRUE(ws->_put(ws->_new_part_at({336, 240})));
  EXPECT_EQ(ws->level().parts.size(), count);
  EXPECT_EQ(Catalog::position(ws->_inlet()), (geometry::Vec2{336, 240}));
  // The parts button opens it; a test's play button closes it.
  ASSERT_TRUE(tap("Детали"));
  EXPECT_TRUE(ws->_parts_radial);
  ws->_toggle_test();
  EXPECT_FALSE(ws->_parts_radial);
}

}  // namespace
}  // namespace cranklet::testing
