/*
 * Checks which sounds a run asks for, at what pitch and volume, and when they start and stop. The
 * choice of an impact sound is a plain function of two materials and an impulse, so it is tested
 * without a world. The rest uses a fixture in which balls move over a floor in a real physics
 * world while a recording sink keeps the calls for inspection. Each tick steps the world, then the
 * audio, then the sink, and the tests compare the recorded starts and voices.
 */
#include "simulation/run_audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/audio_recording.hpp"

namespace cranklet {
namespace {

using physics::BodyId;
using physics::ShapeDesc;
using physics::Vec2;

TEST(RunAudioChoice, StatedImpactExamples) {
  struct Case {
    const char* a;
    const char* b;
    double impulse;
    const char* file;
    double pitch;
  };
  // Impulses are scaled from 24 to 520: (150 - 24) / (520 - 24) = 126 / 496, whose root is about
  // 0.504. The pitch factor 1.04 - 0.08 x 0.504 is then close to 1.0; it is 1.04 at impulse 24 and
  // stays at 0.96 from 520 up, as the case with 1000 shows.
  const double s150 = std::sqrt(126.0 / 496.0);
  const Case cases[] = {
      {"glass", "metal", 150, "audio/sfx/impactGlass_heavy_000.ogg", 0.97 * (1.04 - 0.08 * s150)},
      {"metal", "glass", 149, "audio/sfx/impactGlass_light_000.ogg", 0.97 * (1.04 - 0.08 * std::sqrt(125.0 / 496.0))},
      {"ceramic", "ice", 24, "audio/sfx/impactGlass_light_000.ogg", 1.05 * 0.93 * 1.12 * 1.04},
      {"stone", "stone", 520, "audio/sfx/impactMining_000.ogg", 0.95 * 0.96},
      {"cork", "wood", 1000, "audio/sfx/impactSoft_heavy_000.ogg", 0.83 * 0.93 * 0.96},
      {"rubber", "natural_rubber", 30, "audio/sfx/impactSoft_medium_000.ogg",
       0.74 * 1.06 * (1.04 - 0.08 * std::sqrt(6.0 / 496.0))},
      {"unknown", "stone", 150, "audio/sfx/impactWood_heavy_000.ogg", 1.0 * (1.04 - 0.08 * s150)},
  };
  // The glass cases at 150 and 149 sit on either side of the step from light to heavy, and swap
  // the materials to show that order does not matter. An unknown material paired with stone gets
  // the wood sound at a base pitch of 1.0.
  for (const Case& c : cases) {
    const RunAudio::ImpactVoice v = RunAudio::impact_voice(c.a, c.b, c.impulse);
    EXPECT_EQ(v.file, c.file) << c.a << "/" << c.b;
    EXPECT_NEAR(v.pitch, c.pitch, 1e-12) << c.a << "/" << c.b;
  }
  EXPECT_DOUBLE_EQ(RunAudio::impact_voice("wood", "wood", 24).volume_db, -24);
  EXPECT_DOUBLE_EQ(RunAudio::impact_voice("wood", "wood", 520).volume_db, -9);
  EXPECT_EQ(RunAudio::files().size(), 13u);
}

// The other tests compare file names as text, so a name with no file behind it shows up here.
TEST(RunAudioChoice, EveryFileItPlaysIsPackaged) {
  for (const std::string& file : RunAudio::files()) {
    EXPECT_TRUE(audio::valid_sound_name(file)) << file;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(CRANKLET_SOURCE_ROOT) / file)) << file;
  }
}

struct AudioFixture : ::testing::Test {
  physics::World world;
  audio::RecordingSink sink;
  // Declared after the world and the sink because it is built from both, and so it is also
  // destroyed before them.
  RunAudio audio{world, &sink};
  OrderedMap<BodyId> bodies;
  OrderedMap<std::string> forms;
  OrderedSet unavailable;
  // Every body counts as wood, which is why landings are looked for under the impactWood names.
  RunAudio::MaterialOf material = [](BodyId) { return std::string("wood"); };

  AudioFixture() {
    sink.set_length("audio/sfx/rolling.wav", 0.5);
    physics::BodyDef def;
    // The floor is 20 thick around y = 410, so its top is at 400 and a ball of radius 10.5 rests
    // on it at 389.5, the height used for the rolling tests.
    def.position = {240, 410};
    const BodyId floor = world.create_body(def);
    world.add_shape(floor, ShapeDesc::rectangle({2000, 20}));
  }

  BodyId ball(const std::string& id, Vec2 at, Vec2 v = {}) {
    physics::BodyDef def;
    def.type = physics::BodyType::Rigid;
    def.position = at;
    def.part_id = id;
    const BodyId b = world.create_body(def);
    world.add_shape(b, ShapeDesc::circle(10.5));
    world.set_contact_monitor(b, true);
    world.set_linear_velocity(b, v);
    // Spin matches the speed so that the ball rolls from the first tick instead of skidding: 200 /
    // 10.5 is about 19 rad/s.
    world.set_angular_velocity(b, v.x / 10.5);
    bodies.set(id, b);
    forms.set(id, "ball");
    return b;
  }

  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      world.step();
      audio.advance(bodies, forms, unavailable, material, physics::TICK);
      sink.advance(physics::TICK);
    }
  }

  int starts_of(std::string_view prefix) const {
    int n = 0;
    // Searching from position 0 only makes rfind a test for a prefix, so "audio/sfx/impact" counts
    // all the impact sounds together.
    for (const auto& call : sink.starts()) n += call.file.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(AudioFixture, ADropSoundsOnceAndARestingBallIsSilent) {
  ball("c", {240, 300});
  run(90);
  EXPECT_GE(starts_of("audio/sfx/impactWood"), 1);
  const int after_landing = starts_of("audio/sfx/impact");
  // Clears the landing from the record, so the next count covers only the time at rest.
  sink.clear_calls();
  run(60);  // lying still
  EXPECT_EQ(starts_of("audio/sfx/impact"), 0);
  EXPECT_GE(after_landing, 1);
  EXPECT_EQ(audio.rolling_voices(), 0u);
}

TEST_F(AudioFixture, AFifthRollerStaysSilentUntilOneOfFourStops) {
  BodyId balls[5];
  // Equal speeds keep the balls 80 apart. The first is the rearmost, so no other ball runs into it
  // once it is stopped.
  for (int i = 0; i < 5; ++i) balls[i] = ball("b" + std::to_string(i), {40.0 + 80 * i, 389.5}, {200, 0});
  run(20);
  EXPECT_EQ(audio.rolling_voices(), 4u);
  EXPECT_EQ(sink.voice("Roll_b4"), nullptr);
  const audio::VoiceState* first = sink.voice("Roll_b0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->file, "audio/sfx/rolling.wav");
  EXPECT_TRUE(first->playing);
  EXPECT_GT(first->pitch, 0.75);
  world.set_linear_velocity(balls[0], {});
  // The spin has to go as well, or friction with the floor would set the ball rolling again.
  world.set_angular_velocity(balls[0], 0);
  // Long enough for the freed voice to be given up and for the fifth ball to take it.
  run(8);
  EXPECT_EQ(sink.voice("Roll_b0"), nullptr);
  ASSERT_NE(sink.voice("Roll_b4"), nullptr);
  EXPECT_TRUE(sink.voice("Roll_b4")->playing);
  EXPECT_EQ(audio.rolling_voices(), 4u);
}

TEST_F(AudioFixture, RollingWaitsItsStartTimeAndRestartsWhenTheSoundEnds) {
  ball("c", {240, 389.5}, {150, 0});
  run(3);  // 0.05 s
  EXPECT_EQ(audio.rolling_voices(), 0u);
  // Silent after 3 ticks and sounding after 5, so the wait ends between 0.05 s and about 0.083 s
  // of rolling.
  run(2);
  EXPECT_EQ(audio.rolling_voices(), 1u);
  // Ends the sound while the ball still rolls; a single tick must set it playing again.
  sink.finish("Roll_c");
  run(1);
  EXPECT_TRUE(sink.voice("Roll_c")->playing);
}

TEST_F(AudioFixture, RollVoicesAreKeyedByIdNotByName) {
  ball("traveller", {100, 389.5}, {200, 0});
  ball("@traveller", {300, 389.5}, {200, 0});
  run(20);
  EXPECT_EQ(audio.rolling_voices(), 2u);
  // Two voices playing at once shows that neither id took over the other's voice.
  EXPECT_EQ(sink.playing_count(), 2u);
}

TEST_F(AudioFixture, RollingBelow26IsSilent) {
  ball("slow", {100, 389.5}, {22, 0});
  ball("fast", {300, 389.5}, {40, 0});
  run(20);
  EXPECT_EQ(sink.voice("Roll_slow"), nullptr);
  ASSERT_NE(sink.voice("Roll_fast"), nullptr);
  EXPECT_LT(sink.voice("Roll_fast")->volume_db, -30.0);  // just above the threshold: quiet
}

TEST_F(AudioFixture, UnavailableAndNonBallBodiesDoNotRoll) {
  ball("c", {100, 389.5}, {200, 0});
  ball("d", {300, 389.5}, {200, 0});
  // One ball fails on availability alone and the other on form alone, so each condition is tested
  // by itself.
  forms.set("d", "cube");
  unavailable.set("c", true);
  run(20);
  EXPECT_EQ(audio.rolling_voices(), 0u);
}

TEST_F(AudioFixture, SwitchSpringAndFan) {
  audio.play_switch();
  audio.play_spring(5);
  audio.start_fan(3);
  audio.start_fan(2);  // slower: nothing changes
  const auto starts = sink.starts();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].file, "audio/sfx/switch.wav");
  EXPECT_FLOAT_EQ(starts[0].volume_db, -15);
  EXPECT_EQ(starts[0].voice, "OneShot0");
  EXPECT_EQ(starts[1].file, "audio/sfx/spring.wav");
  EXPECT_FLOAT_EQ(starts[1].volume_db, -12);
  EXPECT_FLOAT_EQ(starts[1].pitch, 1.125);
  EXPECT_EQ(starts[1].voice, "OneShot1");
  EXPECT_EQ(starts[2].file, "audio/sfx/fan.wav");
  // Speed 3 of 5 gives the 0.6: pitch 0.75 + 0.3 = 1.05 and volume -35 + 7.2 = -27.8 dB.
  EXPECT_FLOAT_EQ(starts[2].pitch, 0.75f + 0.5f * 0.6f);
  EXPECT_FLOAT_EQ(starts[2].volume_db, -35.f + 12.f * 0.6f);
  EXPECT_EQ(sink.voice("Fan")->loop, audio::Loop::on);
  audio.start_fan(5);  // faster: the loop rises without restarting
  EXPECT_EQ(sink.starts().size(), 3u);
  EXPECT_FLOAT_EQ(sink.voice("Fan")->pitch, 1.25);
  EXPECT_FLOAT_EQ(sink.voice("Fan")->volume_db, -23);
  for (const auto& call : sink.calls()) EXPECT_EQ(call.bus, "SFX");
}

TEST_F(AudioFixture, EightOneShotVoicesAtMost) {
  for (int i = 0; i < 10; ++i) audio.play_switch();
  // No tick passes, so none of the eight voices comes free; the last two requests are dropped and
  // do not cut off an earlier sound.
  EXPECT_EQ(sink.starts().size(), 8u);
}

TEST_F(AudioFixture, NothingSoundsWhileHaltedAndResumeRestartsTheFan) {
  audio.start_fan(4);
  ball("c", {240, 389.5}, {200, 0});
  run(10);
  ASSERT_EQ(audio.rolling_voices(), 1u);
  audio.halt();
  EXPECT_EQ(sink.playing_count(), 0u);
  sink.clear_calls();
  ball("d", {240, 300});  // it will land while halted
  audio.play_switch();
  audio.play_spring(3);
  audio.start_fan(5);
  // The world and the audio keep ticking here, so the landing of "d" and the requests above must
  // all be swallowed by the halt.
  run(60);
  EXPECT_TRUE(sink.starts().empty());
  audio.resume();
  audio.start_fan(1);
  // Counts resume() and the request after it together: the fan must start once, not twice, and the
  // sounds asked for during the halt must not be made up for.
  ASSERT_EQ(sink.starts().size(), 1u);
  EXPECT_EQ(sink.starts()[0].file, "audio/sfx/fan.wav");
}

}  // namespace
}  // namespace cranklet
