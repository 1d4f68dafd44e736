// Every page and card of the game screen drawn headless in both window
// sizes, written as pictures for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "canvas/sdl_canvas.hpp"
#include "field/garage_ui.hpp"
#include "game/game_fixture.hpp"
#include "game/story_overlay.hpp"
#include "game/victory.hpp"
#include "model/campaign.hpp"
#include "simulation/run.hpp"

namespace cranklet::testing {
namespace field = cranklet::field;
namespace {

// The name goes into the picture file names; the width is 480 in both cases.
struct Size {
  const char* name;
  float height;
};
constexpr Size SIZES[] = {{"920", 920}, {"1066", 1066}};

struct GamePages : GameFixture {
  // Gathered across all shots of a test and checked at the end, so a lost picture does not stop
  // the others from being written. It is declared before the canvases, whose reporters write into
  // it, and so outlives them.
  std::vector<std::string> missing;

  // One canvas per window size, so its picture caches serve every shot.
  std::map<int, std::unique_ptr<gfx::HeadlessCanvas>> canvases;

  // Runs a frame first, so a queued rebuild is in the picture. The height must be the one the tree
  // already has, because it picks the canvas but does not resize the tree.
  void shot(const std::string& name, float h) {
    frame();
    // A height not seen before gets a null entry here, which the next line fills. If creation
    // fails the entry stays null and the next shot tries again.
    auto& canvas = canvases[int(h)];
    if (!canvas) canvas = gfx::HeadlessCanvas::create(480, int(h), 1);
    ASSERT_TRUE(canvas);
    canvas->set_reporter([this](const std::string& m) { missing.push_back(m); });
    // The last check of this method compares against this same colour, so the two must change
    // together. At height 920 the pixel looked at is (240, 916).
    canvas->begin_frame(gfx::Color::rgb(0x2b3a2f));
    tree.draw(*canvas);
    canvas->end_frame();
    std::filesystem::create_directories(CRANKLET_GAME_PAGES_DIR);
    const std::string file = std::string(CRANKLET_GAME_PAGES_DIR) + "/" + name + ".png";
    ASSERT_TRUE(canvas->save_png(file)) << file;
    // Something is drawn over the whole window, never the clear colour alone.
    EXPECT_NE(canvas->pixel(240, int(h) - 4), gfx::Color::rgb(0x2b3a2f)) << name;
  }
};

TEST_F(GamePages, FrameMenuAndCards) {
  open(true);
  for (const Size& size : SIZES) {
    tree.set_size({480, size.height});
    const std::string s = std::string("-") + size.name;
    game->_go("menu");
    shot("menu" + s, size.height);
    // Filling the set by hand takes the place of the paw taps. It is cleared again after the shot,
    // so the second window size starts with an ordinary menu.
    game->_developer_profiles.insert("1");
    game->_go("menu");
    shot("menu-developer" + s, size.height);
    game->_developer_profiles.clear();

    // 200 completed levels unlock journey page 200 / 10 = 20, the highest one drawn below.
    set_profile("completed", 200);
    game->progress->data["active"] = "1";
    for (int page : {0, 1, 20}) {
      game->_go("journey", page);
      shot("journey-" + std::to_string(page) + s, size.height);
    }
    game->_go("shop");
    shot("shop" + s, size.height);
    game->_go("workshop");
    // Pushed, not gone to, so the workshop stays in the history and the page has somewhere to go
    // back to.
    game->_push("pets");
    shot("pets-with-back" + s, size.height);
    game->level_number = 4;
    game->_go("lesson");
    shot("lesson-header" + s, size.height);
    {
      const LevelDocument lesson = Campaign::load_level(4);
      // A level without a dialogue hands the guide an empty object.
      const Json dialogue = lesson.data.contains("dialogue") ? lesson.data["dialogue"] : Json::object();
      game->lesson_guide(*game->page_root.get(), 4, "", "place", dialogue);
      shot("lesson-guide" + s, size.height);
      game->lesson_guide(*game->page_root.get(), 4, "", "advance", dialogue);
      shot("lesson-guide-next" + s, size.height);
    }
    game->level_number = 120;
    game->_go("course");
    shot("course-blueprint" + s, size.height);
    game->_go("journey");
    // Going to a page only queues its rebuild. The frame carries it out, so the card is laid over
    // the finished journey.
    frame();
    game->_message(game->say("gift"), game->say("soon"), "gift");
    shot("message-card" + s, size.height);
    game->_open_lesson(12, true);
    shot("objective-card" + s, size.height);
    game->_accept_objective();
    for (int stars = 0; stars <= 3; ++stars) {
      // Each result card starts from a rebuilt page.
      game->_queue_render();
      frame();
      // Whole-number division gives a bolt only for three stars: 3 stars make 60 coins and 1 bolt,
      // 2 stars make 40 coins and none.
      game->show_course_result({0, 200, 480, 560}, Json{{"stars", stars}, {"coins", stars * 20}, {"bolts", stars / 3}},
                               {}, {});
      shot("result-card-" + std::to_string(stars) + s, size.height);
    }
    game->_queue_render();
    frame();
    game->show_run_failure({0, 200, 480, 560}, {}, {});
    shot("failure-card" + s, size.height);
    game->_queue_render();
    frame();
    game->_message(game->say("build_points"), game->say("budget_help"), "workshop");
    shot("message-budget-help" + s, size.height);
    set_profile("hide_development", true);
    game->_go("journey");
    shot("footer-hidden-development" + s, size.height);
    // The setting lives in the profile and would otherwise carry over into the second window size.
    set_profile("hide_development", false);
  }
  // Only the pictures still to be drawn may be missing.
  for (const std::string& m : missing) {
    // Either name anywhere in the message is enough. Any other message fails with its own text,
    // and the loop goes on to list the rest.
    EXPECT_TRUE(m.find("mentor-menu-developer") != std::string::npos ||
                m.find(std::string(field::GarageUi::PARTS_ATLAS)) != std::string::npos)
        << m;
  }
}

TEST_F(GamePages, VictoryFrames) {
  open();
  game->_go("course");
  frame();
  for (const char* form : {"ball", "star"}) {
    cranklet::Run run;
    run.received.set("@traveller", true);
    // The form set for the traveller is the one thing that differs between the two rounds.
    run.forms.set("@traveller", form);
    Victory* v = Victory::play(*game->page_root.get(), {0, 180, 480, 560}, game->say("game"), run, nullptr);
    ASSERT_NE(v, nullptr);
    float at = 0;
    // These times count from the start of the animation, while tick takes a step: the second shot
    // advances by 0.2 - 0.08 = 0.12.
    for (float t : {0.08f, 0.2f, 0.45f, 0.7f, 1.2f, 2.35f, 2.55f}) {
      tree.tick(t - at);
      at = t;
      shot(std::string("victory-") + form + "-" + std::to_string(int(t * 100)), 920);
    }
    v->skip();
    frame();
  }
}

TEST_F(GamePages, StoriesOnEveryBackdrop) {
  open();
  game->_go("journey");
  frame();
  // One speaker, two facing each other, and two stacked on the left with a third opposite. Each
  // string is a bare list of objects; the brackets are added where the line is parsed.
  const std::vector<std::string> casts = {
      R"({"speaker": "mentor", "side": "left", "emotion": "explain"})",
      R"({"speaker": "mentor", "side": "left", "emotion": "happy"}, {"speaker": "murka", "side": "right", "emotion": "explain"})",
      R"({"speaker": "mentor", "side": "left", "emotion": "thinking"}, {"speaker": "murka", "side": "left", "emotion": "neutral"},
         {"speaker": "player", "side": "right", "emotion": "neutral"})",
  };
  const char* text = "Every part has its job. [b]Ramps[/b] guide, [i]springs[/i] push, and the funnel is where the cargo must end up.";
  for (const Size& size : SIZES) {
    tree.set_size({480, size.height});
    for (const char* backdrop : {"screen", "yard", "garage", "blueprint"}) {
      for (std::size_t n = 0; n < casts.size(); ++n) {
        // The taller window repeats only the fullest cast, which makes 12 pictures at 920 and 4 at
        // 1066.
        if (size.height != 920 && n != 2) continue;
        // The text is spliced in unescaped, so it must hold no double quote or backslash.
        Json line = Json::parse(R"({"participants": [)" + casts[n] + R"(], "text": {"en": ")" + text + R"("}})");
        // The line is given twice so the one pictured is not the last, whose prompt would be the
        // closing one.
        game->_play_story({line, line}, "ru", nullptr, backdrop);
        frame();
        tree.tick(1);  // past any fade-in
        shot(std::string("story-") + backdrop + "-" + std::to_string(n + 1) + "-" + size.name, size.height);
        // A story holds page rebuilds back, so it has to end before the next backdrop or window
        // size.
        game->_finish_story(nullptr);
      }
    }
  }
  for (const std::string& m : missing) {
    EXPECT_TRUE(m.find("alliance-yard") != std::string::npos || m.find("journey-board") != std::string::npos) << m;
  }
}

}  // namespace
}  // namespace cranklet::testing
