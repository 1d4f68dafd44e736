// The journey map page through the tree's real router: what each crate
// shows for a player's progress, paging, Back, where the stops stand, and the
// scenery in wide and narrow windows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "canvas/recording_canvas.hpp"
#include "field/art.hpp"
#include "field/garage_ui.hpp"
#include "game/game_fixture.hpp"
#include "game/journey_art.hpp"
#include "model/campaign.hpp"
#include "platform/text.hpp"

namespace cranklet::testing {
namespace {

struct JourneyPage : GameFixture {
  template <class T>
  std::vector<T*> all(ui::Control* from = nullptr) {
    std::vector<T*> out;
    collect(from ? *from : *game->page_root.get(), out);
    return out;
  }
  template <class T>
  void collect(ui::Control& c, std::vector<T*>& out) {
    if (c.is_queued_for_free()) return;
    if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
    for (std::size_t i = 0; i < c.child_count(); ++i) collect(*c.child(i), out);
  }
  std::vector<std::string> states() {
    std::vector<std::string> out;
    for (auto* crate : all<JourneyArt::Crate>()) out.push_back(crate->state);
    return out;
  }
  std::vector<ui::Vec2> stops() {
    auto rails = all<JourneyArt>();
    return rails.empty() ? std::vector<ui::Vec2>{} : rails.front()->stops;
  }
  std::string crate_name(int number) {
    return text::format_int(number) + " · " + game->_phrase(number, "title");
  }
  void show(long long completed, int page = -1) {
    set_profile("completed", completed);
    game->_go("journey", page);
    frame();
  }
};

TEST_F(JourneyPage, CratesFollowTheProgress) {
  open();
  struct Case {
    long long completed;
    int page;  // the page the journey tab lands on
    int current_slot;  // -1: none on that page
    bool next_enabled;
  };
  const Case cases[] = {{0, 0, 0, false}, {9, 0, 9, false}, {10, 1, 0, false}, {57, 5, 7, false}};
  for (const Case& c : cases) {
    show(c.completed);
    EXPECT_EQ(game->map_page, c.page) << c.completed;
    const auto s = states();
    ASSERT_EQ(s.size(), 10u) << c.completed;
    for (int slot = 0; slot < 10; ++slot) {
      const std::string want = slot < c.current_slot ? "cleared" : slot == c.current_slot ? "current" : "locked";
      EXPECT_EQ(s[std::size_t(slot)], want) << c.completed << " slot " << slot;
    }
    EXPECT_EQ(all<JourneyArt::Pennant>().size(), 1u);
    ui::Button* next = button(game->say("next"));
    ASSERT_TRUE(next);
    EXPECT_EQ(!next->disabled(), c.next_enabled) << c.completed;
    EXPECT_EQ(next->tooltip, text::fill(game->say("journey_stage_locked"), {text::format_int((c.page + 1) * 10)}));
    EXPECT_EQ(button(game->say("journey_previous_stage"))->disabled(), c.page == 0);
    EXPECT_TRUE(find(text::fill(game->say("journey_stage"), {game->_map_page_title(c.page)})));
    EXPECT_TRUE(button(game->say("play")));
  }
  // Ten cleared: page 0 shows every crate cleared and lets the player on.
  show(10, 0);
  EXPECT_EQ(states(), std::vector<std::string>(10, "cleared"));
  EXPECT_TRUE(all<JourneyArt::Pennant>().empty());
  EXPECT_FALSE(button(game->say("next"))->disabled());
  EXPECT_EQ(button(game->say("next"))->tooltip, game->say("next"));
  ASSERT_TRUE(tap(game->say("next")));
  EXPECT_EQ(game->map_page, 1);

  // The play button opens the next level whatever page is shown.
  show(0);
  ASSERT_TRUE(tap(game->say("play")));
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->level_number, 1);
}

TEST_F(JourneyPage, EveryLevelClearedShowsTheFuturePage) {
  open();
  show(200);
  EXPECT_EQ(game->map_page, 20);
  EXPECT_TRUE(all<JourneyArt::Crate>().empty());
  EXPECT_TRUE(all<JourneyArt>().empty());
  EXPECT_FALSE(button(game->say("play")));
  EXPECT_FALSE(button(game->say("next")));
  EXPECT_EQ(game->_map_page_title(20), "201–210");
  EXPECT_TRUE(find(text::fill(game->say("journey_stage"), {"201–210"})));
  EXPECT_TRUE(find(game->say("next_levels_in_development")));
  EXPECT_TRUE(find(game->say("next_trail")));
  // Titles of the other kinds of page.
  EXPECT_EQ(game->_map_page_title(2), game->say("page_three"));
  EXPECT_EQ(game->_map_page_title(7), text::fill(game->say("page_garage"), {"71", "80"}));
  EXPECT_EQ(game->_map_page_title(12), text::fill(game->say("page_blueprint"), {"121", "130"}));
  EXPECT_FALSE(game->_journey_uses_blueprint(9));
  EXPECT_TRUE(game->_journey_uses_blueprint(10));
  EXPECT_TRUE(game->_journey_uses_blueprint(19));
  EXPECT_FALSE(game->_journey_uses_blueprint(20));
}

TEST_F(JourneyPage, TappingCrates) {
  open();
  show(3);
  // A locked crate: its title and "locked", nothing opens.
  ASSERT_TRUE(tap(crate_name(5)));
  EXPECT_EQ(game->page, "journey");
  EXPECT_EQ(game->overlay_kind, CardKind::message);
  EXPECT_TRUE(find(game->say("close")));
  bool locked_text = false;
  for (auto* l : all<ui::Label>()) locked_text = locked_text || l->text() == game->say("locked");
  EXPECT_TRUE(locked_text);
  game->_back();
  frame();
  // A cleared crate opens its level again with the objective card.
  ASSERT_TRUE(tap(crate_name(2)));
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->level_number, 2);
  EXPECT_TRUE(game->objective_pending);
}

TEST_F(JourneyPage, PagingAndBack) {
  open();
  show(40);
  EXPECT_EQ(game->map_page, 4);
  game->_set_map_page(5);  // beyond the last unlocked page
  game->_set_map_page(-1);
  frame();
  EXPECT_EQ(game->map_page, 4);
  ASSERT_TRUE(tap(game->say("journey_previous_stage")));
  EXPECT_EQ(game->map_page, 3);
  key(ui::Key::escape);
  EXPECT_EQ(game->map_page, 2);
  game->_set_map_page(0);
  frame();
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "menu");
}

TEST_F(JourneyPage, StopsAlternateAndReachTheLowerEdge) {
  open();
  for (float h : {920.0f, 1066.0f}) {
    tree.set_size({480, h});
    show(30, 0);
    auto a = stops();
    ASSERT_EQ(a.size(), 10u);
    EXPECT_FLOAT_EQ(a[0].x, 149);
    EXPECT_NEAR(a[1].x, 331 + 4 * std::sin(1.6f), 1e-4);
    EXPECT_FLOAT_EQ(a[0].y, 230 + 0.16f * (h - 920));
    EXPECT_FLOAT_EQ(a[9].y, h - 140 - 68 - 6 - 40);
    for (int i = 1; i < 10; ++i) EXPECT_NEAR(a[i].y - a[i - 1].y, (a[9].y - a[0].y) / 9, 1e-3);
    game->_set_map_page(1);
    frame();
    EXPECT_FLOAT_EQ(stops()[0].x, 331);
    // Crates face the middle of the page.
    auto crates = all<JourneyArt::Crate>();
    EXPECT_EQ(crates[0]->side, -1);
    EXPECT_EQ(crates[1]->side, 1);

    set_profile("hide_development", true);
    show(30, 0);
    EXPECT_FLOAT_EQ(stops()[9].y, h - 91 - 68 - 6 - 40);
    set_profile("hide_development", false);
  }
  // On a 920-high page with the play button: 230 to 666.
  tree.set_size({480, 920});
  show(30, 0);
  EXPECT_FLOAT_EQ(stops()[9].y, 666);
}

TEST_F(JourneyPage, CrateVariantsFollowTheLevelNumbers) {
  open();
  show(10, 0);
  std::vector<int> variants;
  for (auto* c : all<JourneyArt::Crate>()) variants.push_back(c->variant);
  variants.resize(8);
  EXPECT_EQ(variants, (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 0}));
  // Sockets: none into the first crate, none out of the last.
  auto crates = all<JourneyArt::Crate>();
  EXPECT_FALSE(crates.front()->previous);
  EXPECT_TRUE(crates.front()->following);
  EXPECT_TRUE(crates.back()->previous);
  EXPECT_FALSE(crates.back()->following);
  // Stars under the number of a cleared crate that has them.
  game->progress->profile()["stars"]["4"] = 2;
  show(10, 0);
  EXPECT_EQ(all<JourneyArt::CrateNumber>()[3]->stars, 2);
  EXPECT_EQ(all<JourneyArt::CrateNumber>()[2]->stars, 0);
}

// A campaign whose levels stop at 15: the rest of page 1 is "future".
struct ShortCampaign : JourneyPage {
  TempDir content;
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path from = Campaign::content_root();
    fs::create_directories(fs::path(content.path()) / "journey");
    fs::copy(from / "tutorial", fs::path(content.path()) / "tutorial", fs::copy_options::recursive);
    for (int n = 11; n <= 15; ++n)
      fs::copy_file(from / "journey" / (std::to_string(n) + ".json"),
                    fs::path(content.path()) / "journey" / (std::to_string(n) + ".json"));
    Campaign::set_content_root(content.path());
  }
  void TearDown() override { Campaign::set_content_root(""); }
};

TEST_F(ShortCampaign, MissingLevelsAreFutureCratesOrNone) {
  open();
  show(14);
  EXPECT_EQ(states(), (std::vector<std::string>{"cleared", "cleared", "cleared", "cleared", "current", "future", "future",
                                                "future", "future", "future"}));
  auto numbers = all<JourneyArt::CrateNumber>();
  EXPECT_FALSE(numbers[4]->compact);
  EXPECT_TRUE(numbers[5]->compact);
  ASSERT_TRUE(tap("17 · " + game->say("soon")));
  EXPECT_EQ(game->overlay_kind, CardKind::message);
  EXPECT_TRUE(find(game->say("next_trail") + " · 17"));
  game->_back();
  frame();
  // The last level cleared: no level to play, so no play button, and the stops reach lower.
  show(15);
  EXPECT_FALSE(button(game->say("play")));
  EXPECT_FLOAT_EQ(stops()[9].y, 920 - 140 - 5 - 40);
  // Development hidden: the future crates go, their taps with them; the rail still runs.
  set_profile("hide_development", true);
  show(14);
  EXPECT_EQ(states().size(), 5u);
  EXPECT_EQ(stops().size(), 10u);
  EXPECT_FALSE(find("17 · " + game->say("soon")));
  game->_tap_mound(17);
  frame();
  EXPECT_EQ(game->overlay_kind, CardKind::none);
}

// The scenery's strip in a window wider than the page and the fallback when
// its picture is missing or broken, drawn on a recording canvas.
TEST(JourneyBackdrop, StripWorkbenchAndFallbacks) {
  // The strip: as wide as the picture's aspect at the page height, never below 480.
  EXPECT_EQ(JourneyBackdrop::strip({1280, 920}, {960, 1840}, 400), (ui::Rect{400, 0, 480, 920}));
  EXPECT_EQ(JourneyBackdrop::strip({1280, 920}, {1000, 920}, 400), (ui::Rect{140, 0, 1000, 920}));
  EXPECT_EQ(JourneyBackdrop::strip({1280, 920}, {1600, 920}, 400), (ui::Rect{0, 0, 1280, 920}));
  EXPECT_EQ(JourneyBackdrop::strip({480, 920}, {960, 1840}, 0), (ui::Rect{0, 0, 480, 920}));
  EXPECT_TRUE(JourneyBackdrop::strip({1280, 920}, {0, 0}, 400).empty());

  TempDir dir;
  {
    std::ofstream broken(dir.file("broken.png"));
    broken << "not a picture";
  }
  struct Case {
    std::string scenery;
    ui::Vec2 window;
    int pictures;  // drawn: the workbench and/or the strip
    bool workbench_first;
  };
  const std::string map = field::art_path(field::GarageUi::MAP);
  const Case cases[] = {
      {map, {1280, 920}, 2, true},
      {map, {480, 920}, 1, false},
      {dir.file("missing.png"), {1280, 920}, 1, true},
      {dir.file("broken.png"), {480, 920}, 1, true},
  };
  for (const Case& c : cases) {
    ui::UiTree tree{c.window};
    auto* b = tree.root().add<JourneyBackdrop>();
    b->set_rect({0, 0, c.window.x, c.window.y});
    b->scenery = c.scenery;
    b->workbench = field::art_path(field::GarageUi::GARAGE);
    b->tint = gfx::Color::rgb(0x75614c);
    b->column_x = std::round((c.window.x - 480) / 2);
    gfx::RecordingCanvas canvas(c.window);
    canvas.begin_frame(gfx::colors::black);
    tree.draw(canvas);
    const auto drawn = canvas.of_kind(gfx::DrawKind::picture);
    ASSERT_EQ(int(drawn.size()), c.pictures) << c.scenery;
    for (const auto& d : drawn) {
      EXPECT_TRUE(std::isfinite(d.rect.x) && std::isfinite(d.rect.w) && std::isfinite(d.rect.h)) << c.scenery;
    }
    if (c.workbench_first) {
      EXPECT_EQ(drawn[0].colors.at(0), gfx::Color::rgb(0x75614c)) << c.scenery;
    }
    if (c.pictures == 2) {
      EXPECT_FLOAT_EQ(drawn[1].rect.x, b->column_x) << c.scenery;  // the map is 480 wide at this height
      EXPECT_FLOAT_EQ(drawn[1].rect.w, 480);
    }
    if (!c.workbench_first) {
      EXPECT_EQ(drawn[0].rect, (ui::Rect{0, 0, c.window.x, c.window.y}));
    }
  }
}

}  // namespace
}  // namespace cranklet::testing
