// Pictures of the free build screen's fields in every mode, for a person to
// look at: the sandbox, a trial bench, a course level, the blank Opus
// machine, the showcase before and during its run, and the countdown over
// the Opus field. Each mode's field stands in its own rectangle of the
// 480-wide page column.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/free_layout.hpp"
#include "game/build/opus_countdown.hpp"
#include "game/build/opus_magnum.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "pictures.hpp"
#include "platform/audio_recording.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

constexpr float PAGE = 920;

// The field rectangle of a mode in the page column.
ui::Rect field_rect(std::string_view mode, const LevelDocument& level) {
  const geometry::Vec2 world = Catalog::world_size(level.data);
  float top = 163, height = std::min(580.0f, PAGE - 446);
  if (mode == "opus") {
    top = 155;
    height = std::min(708.0f, PAGE - 287);
  } else if (mode == "course") {
    top = 142;
    height = std::min(PAGE - 142 - 118, float(430 * world.y / world.x));
  }
  float width = height * 480 / 768;
  if (mode == "course") width = std::min(430.0f, float(height * world.x / std::min(world.y, 768 * 1.19)));
  return {(480 - width) / 2, top, width, height};
}

struct Field {
  audio::RecordingSink sink;
  FieldViewport viewport;
  field::FieldCamera camera;
  field::Board board;
  ui::UiTree tree{{480, PAGE}};
  FieldPicture* picture = nullptr;
  ui::Rect rect;

  Field(std::string_view mode, const LevelDocument& layout) {
    camera.bind_view(viewport.target());
    board.set_level(layout);
    camera.set_extent(board.extent());
    board.bind_theme(viewport.target(), nullptr, camera);
    viewport.set_board(&board);
    rect = field_rect(mode, layout);
    picture = tree.root().add<FieldPicture>(viewport);
    picture->set_rect(rect);
  }
  // The run leaves while the board it was handed still exists.
  ~Field() {
    viewport.remove_run();
    viewport.set_board(nullptr);
  }
  // One canvas for every picture of a field, so that the field's picture,
  // drawn into a target of this canvas, is there for each of them.
  std::unique_ptr<gfx::HeadlessCanvas> canvas = gfx::HeadlessCanvas::create(480, int(PAGE));
  void shot(const std::string& name) {
    tree.end_frame();
    viewport.request_redraw();
    ASSERT_TRUE(canvas);
    canvas->set_reporter([](const std::string&) {});
    canvas->begin_frame(gfx::Color::rgb(0xc99a64));
    tree.draw(*canvas);
    canvas->end_frame();
    ASSERT_TRUE(canvas->save_png(build_testing::picture_path(name)));
    // The field is drawn: its middle is not the page's colour.
    const ui::Vec2 c = rect.center();
    EXPECT_NE(canvas->pixel(int(c.x), int(c.y)), gfx::Color::rgb(0xc99a64)) << name;
  }
};

TEST(FreeModePictures, EveryModesField) {
  FreeLayout sandbox(nullptr);
  sandbox.set_up_sandbox(Campaign::sandbox());
  ASSERT_EQ(sandbox.store(Campaign::player_part("player_1", "ramp", {4, 6}, 30)), "save_error");  // nothing to save to
  {
    Field f("sandbox", sandbox.layout());
    f.shot("free-sandbox");
  }

  FreeLayout trial(nullptr);
  ASSERT_EQ(trial.set_up_trial(Packs::index(Packs::stock()).at("electric_candle")), "");
  {
    Field f("trial", trial.layout());
    f.shot("free-trial-electric-candle");
  }

  const LevelDocument course = Campaign::load_level(11);
  if (!course.parts.empty()) {
    FreeLayout level(nullptr);
    level.set_up_course(course, 11, Campaign::budget(course));
    Field f("course", level.layout());
    f.shot("free-course-11");
  }

  FreeLayout opus(nullptr);
  opus.set_up_opus(OpusMagnum::blank());
  Field f("opus", opus.layout());
  f.shot("free-opus-blank");
}

TEST(FreeModePictures, TheShowcaseAtRestRunningAndCountingDown) {
  const LevelDocument showcase = LevelData::validate(OpusMagnum::showcase()).level;
  Field f("opus", showcase);
  f.shot("free-opus-showcase-top");
  // The countdown over the field before the run.
  auto* countdown = f.tree.root().add<OpusCountdown>(f.sink);
  countdown->present(f.rect, PAGE);
  f.shot("free-opus-countdown-3");
  countdown->queue_free();
  f.tree.end_frame();

  // The run, followed by the camera stage by stage; a picture at three stages.
  auto run = f.viewport.make_run();
  run->time_limit = 90;
  ASSERT_TRUE(run->begin(showcase).ok);
  cranklet::Run* raw = run.get();
  f.viewport.add_run(std::move(run));
  const char* wanted[] = {"opus_stage_brine", "opus_stage_scale", "opus_stage_finish"};
  std::size_t next = 0;
  float view = 0;
  for (int tick = 0; tick < 90 * 60 && raw->running && next < std::size(wanted); ++tick) {
    f.viewport.step();
    const auto stage = OpusMagnum::stage(*raw);
    const double focus = OpusMagnum::focus(*raw, stage);
    // The camera moves at most 1,500 units a second toward the focus.
    const float target = float(focus) - f.camera.window().y * 0.5f;
    view += std::clamp(target - view, -1500.0f / 60, 1500.0f / 60);
    f.camera.set_offset(view);
    if (stage && stage->message_key == wanted[next] && raw->elapsed > 0) {
      f.shot(std::string("free-opus-run-") + std::string(stage->message_key).substr(11));
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(wanted));
}

}  // namespace
}  // namespace cranklet
