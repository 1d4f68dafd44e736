// The countdown before an Opus Magnum run on the tree's clock: its beats,
// numbers, plate pulse and ticks, its single `finished`, and how it holds
// the pointer; and pictures of its beats for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canvas/canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "game/build/opus_countdown.hpp"
#include "platform/audio_recording.hpp"
#include "ui/button.hpp"
#include "ui/tree.hpp"

namespace cranklet {
namespace {

struct CountdownClock : ::testing::Test {
  audio::RecordingSink sink;  // outlives the tree and the countdown's voice
  ui::UiTree tree{{480, 920}};
  OpusCountdown* countdown = nullptr;
  int finished = 0;
  const ui::Rect field{0, 120, 480, 640};

  void SetUp() override {
    countdown = tree.root().add<OpusCountdown>(sink);
    countdown->finished.connect([this] { ++finished; });
    countdown->present(field, 920);
  }
  void step(float dt) {
    tree.tick(dt);
    tree.end_frame();
  }
  // The pitches of the ticks started so far.
  std::vector<float> ticks() const {
    std::vector<float> out;
    for (const audio::AudioCall& call : sink.calls()) {
      if (call.kind != audio::AudioCall::Kind::start) continue;
      EXPECT_EQ(call.bus, "SFX");
      EXPECT_EQ(call.file, "audio/sfx/switch.wav");
      EXPECT_FLOAT_EQ(call.volume_db, -6.0f);
      out.push_back(call.pitch);
    }
    return out;
  }
};

TEST_F(CountdownClock, ThreeBeatsThenFinishedOnceFrozenOnOne) {
  EXPECT_EQ(countdown->number(), "3");
  EXPECT_FLOAT_EQ(countdown->plate_scale(), 1.14f);
  EXPECT_EQ(ticks(), std::vector<float>{0.85f});
  // The frame stands 27 % down the field, 18 lower, centred on it.
  EXPECT_EQ(countdown->frame_rect(), (ui::Rect{42, 120 + 640 * 0.27f + 18, 396, 168}));
  EXPECT_EQ(countdown->plate_rect().size(), (ui::Vec2{94, 94}));

  struct Beat {
    float to;  // elapsed after the step
    const char* number;
    float scale;
  } beats[] = {
      {0.0875f, "3", 1.07f},   // half the pulse
      {0.175f, "3", 1.0f},     // a quarter beat: at rest
      {0.6f, "3", 1.0f},
      {0.7f, "2", 1.14f},      // the next beat pulses again
      {1.4f + 0.04375f, "1", 1.105f},
      {2.05f, "1", 1.0f},
  };
  float at = 0;
  for (const Beat& b : beats) {
    step(b.to - at);
    at = b.to;
    SCOPED_TRACE(b.to);
    EXPECT_EQ(countdown->number(), b.number);
    EXPECT_NEAR(countdown->plate_scale(), b.scale, 1e-3);
  }
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(ticks(), (std::vector<float>{0.85f, 1.03f, 1.21f}));
  step(0.05f);  // 2.1 s
  EXPECT_EQ(finished, 1);
  for (int i = 0; i < 20; ++i) step(0.1f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(countdown->number(), "1");
  EXPECT_EQ(ticks().size(), 3u);
  // It never removes itself.
  EXPECT_EQ(tree.root().child_count(), 1u);
}

TEST_F(CountdownClock, ALongFrameSkipsABeatsNumberAndItsTick) {
  step(0.2f);
  step(1.3f);  // 1.5 s: beat 2 ("1") straight after "3"
  EXPECT_EQ(countdown->number(), "1");
  EXPECT_EQ(ticks(), (std::vector<float>{0.85f, 1.21f}));
  step(0.01f);
  EXPECT_EQ(ticks().size(), 2u);
  step(5.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ticks().size(), 2u);
}

TEST_F(CountdownClock, StopsEveryPointerEventAboveThePage) {
  int pressed = 0;
  auto* under = tree.root().add<ui::Button>("under");
  under->set_rect({0, 0, 480, 920});
  under->pressed.connect([&pressed] { ++pressed; });
  tree.feed(ui::InputEvent::mouse_press({240, 60}));  // above the field, still covered
  tree.feed(ui::InputEvent::mouse_release({240, 60}));
  tree.feed(ui::InputEvent::mouse_press({240, 500}));
  tree.feed(ui::InputEvent::mouse_release({240, 500}));
  tree.end_frame();
  EXPECT_EQ(pressed, 0);
}

TEST_F(CountdownClock, PicturesOfTheBeats) {
  auto canvas = gfx::HeadlessCanvas::create(480, 920, 1);
  ASSERT_TRUE(canvas);
  std::vector<std::string> missing;
  canvas->set_reporter([&missing](const std::string& m) { missing.push_back(m); });
  std::filesystem::create_directories(CRANKLET_BUILD_PICTURES_DIR);
  for (int beat = 0; beat < 3; ++beat) {
    if (beat > 0) step(0.7f);
    canvas->begin_frame(gfx::Color::rgb(0x6f8f7a));
    tree.draw(*canvas);
    canvas->end_frame();
    const std::string file = std::string(CRANKLET_BUILD_PICTURES_DIR) + "/opus-countdown-" + std::to_string(3 - beat) + ".png";
    ASSERT_TRUE(canvas->save_png(file)) << file;
    // The veil darkens the field; above it the page shows unveiled.
    EXPECT_LT(canvas->pixel(10, 700).luminance(), 0.25f);
    EXPECT_GT(canvas->pixel(10, 60).luminance(), 0.25f);
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
}  // namespace cranklet
