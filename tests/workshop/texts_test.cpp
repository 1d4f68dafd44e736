// The status line and score line texts, word for word, each after the
// action that shows it.
#include <algorithm>
#include <functional>

#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/level_data.hpp"
#include "workshop_fixture.hpp"

namespace cranklet::testing {
namespace {

// Runs workshop actions and compares the status and score texts they leave, then checks how a
// journey level is bound and written. The first test walks a table of actions on one open
// workshop, each starting from the state the last one left. The others set up a level step by step
// and read the text after each change.
TEST_F(WorkshopFixture, StatusTextsWordForWord) {
  struct Case {
    const char* what;
    std::function<void(Workshop&)> act;
    std::string text;
  };
  // The order is part of the test: undo needs the level replaced before it, the second "spring"
  // cancels the first, and the quiet walls step expects the theme's text to stay.
  const Case cases[] = {
      {"blank level", [](Workshop& w) { w._new_level(); }, "Чистое поле. Вход и финиш можно переставить в редакторе."},
      {"demo", [](Workshop& w) { w._demo_level(); }, "Загружен пример «Гаражный спуск»."},
      {"relay", [](Workshop& w) { w._relay_level(); }, "Первый шарик толкает домино. Финиширует второй."},
      {"undo", [](Workshop& w) { w._undo(); }, "Последнее действие отменено."},
      {"journey level", [](Workshop& w) { w._load_lesson(12); }, "Уровень путешествия 12 загружен."},
      {"tool", [](Workshop& w) { w._select_tool("spring"); }, "Нажмите на поле, чтобы установить «Пружина»."},
      {"tool again", [](Workshop& w) { w._select_tool("spring"); }, "Установка отменена."},
      {"theme", [](Workshop& w) { w._set_field_theme("blueprint"); }, "Чертежи"},
      {"walls stay quiet", [](Workshop& w) { w._toggle_field_walls(true); }, "Чертежи"},
      {"budget", [](Workshop& w) { w._toggle_campaign_budget(true); }, "Настройки бюджета сохранены."},
      {"kits",
       [](Workshop& w) {
         const Json& kits = w.level().data["kits"];
         // Asks for the opposite of the present state, so the step is a real change whether or not
         // the kit is in the level.
         w._toggle_kit("workshop", std::find(kits.begin(), kits.end(), Json("workshop")) == kits.end());
       },
       "Доступные наборы обновлены."},
      {"player test", [](Workshop& w) { w._switch_mode(true); },
       "Выберите набор и соберите своё решение. Детали уровня закреплены."},
      {"kit", [](Workshop& w) { w._set_kit("basic"); }, "Набор для теста — Базовый."},
      {"editor", [](Workshop& w) { w._switch_mode(false); }, "Запуск включает и детали уровня, и проверочную машину."},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act(*ws);
    EXPECT_EQ(ws->status_text, c.text);
  }
}

TEST_F(WorkshopFixture, ScopeCheckAndScoreLines) {
  open_blank();
  ASSERT_TRUE(place("ball", {120, 200}));
  const std::string ball = last_id();
  EXPECT_EQ(ws->score_text(), "Сложность сборки   13");
  ws->_toggle_campaign_budget(true);
  EXPECT_EQ(ws->score_text(), "Сложность сборки   13\nБюджет эталона   13");
  // The stars go by the level's stored budget: none is stored in the
  // author's level (the reference's own counts only in what is written).
  ws->last_score = 40;
  EXPECT_EQ(ws->score_text(), "Сложность сборки   13\nБюджет эталона   13\n☆☆☆   40");
  ws->_switch_mode(true);
  // Set again after the switch, so the score line does not depend on the mode change keeping it.
  ws->last_score = 40;
  const int stars = Economy::star_rating(13, 0);
  std::string marks;
  for (int i = 0; i < 3; ++i) marks += i < stars ? "★" : "☆";
  // The player has placed nothing, so 0 is spent; the limit is three times the reference machine,
  // 3 * 13 = 39.
  EXPECT_EQ(ws->score_text(), "Сложность сборки   0\nБюджет   0 / 39\n" + marks + "   40");
  ws->_switch_mode(false);
  // Taken into the level, the ball no longer counts for the machine.
  PartRecord fixed = part(ball);
  // The id stays the same, so the ball changes scope in place, and both totals fall from 13 to 0.
  fixed.data["scope"] = "level";
  ASSERT_TRUE(ws->_put(fixed));
  EXPECT_EQ(ws->score_text(), "Сложность сборки   0\nБюджет эталона   0");
}

TEST_F(WorkshopFixture, JourneyLevelIsBoundAndWritten) {
  open();
  ws->_load_lesson(12);
  EXPECT_EQ(ws->_source_lesson, 12);
  EXPECT_EQ(ws->_source_revision, "");
  EXPECT_NE(draft().find("\"workshop_source_level\": 12"), std::string::npos);
  EXPECT_GT(LevelData::campaign_reference_size(ws->admin_level), 0);  // the author's reference machine came along
  ws->_switch_mode(true);
  // Taken after the mode switch, so the comparison covers only the ignored load.
  const std::string before = LevelData::dump(ws->admin_level);
  ws->_load_lesson(13);  // nothing in player-test mode
  EXPECT_EQ(LevelData::dump(ws->admin_level), before);
}

}  // namespace
}  // namespace cranklet::testing
