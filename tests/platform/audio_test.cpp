/*
 * Checks sound output at two levels. At the lower one a Mixer gets small sounds built in memory,
 * and the tests read the stereo samples it renders; rendering frames is what moves a voice through
 * its sound. At the upper one AudioPlayer objects drive a RecordingSink, which logs starts,
 * changes, stops and ends, and whose clock the tests move by hand. A voice needs a sound before it
 * can start. The installed sink is shared state, so the test that sets it also clears it.
 */
#include "platform/audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/audio_recording.hpp"
#include "platform/mixer.hpp"

namespace audio = cranklet::audio;

namespace {

// One frame lasts 0.125 ms at this rate, so the 200 frames rendered for a gain glide are 25 ms.
constexpr int RATE = 8000;

// A sound of `frames` frames, every sample `value`.
audio::SoundRef constant_sound(std::size_t frames, float value, int rate = RATE, int channels = 1) {
  auto sound = std::make_shared<audio::Sound>();
  sound->rate = rate;
  sound->channels = channels;
  // The vector holds frames times channels values: 100 stereo frames would need 200. With 0 frames
  // it stays empty, which a voice treats as nothing to play.
  sound->samples.assign(frames * static_cast<std::size_t>(channels), value);
  return sound;
}

// Whole cycles of a sine, so that the last frame leads into the first.
audio::SoundRef sine_loop(std::size_t frames, int cycles) {
  auto sound = std::make_shared<audio::Sound>();
  sound->rate = RATE;
  sound->channels = 1;
  sound->loops = true;
  // The loop end is one past the last frame: with 400 frames, frame 399 is followed by frame 0.
  sound->loop_end = frames;
  for (std::size_t i = 0; i < frames; ++i)
    sound->samples.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * cycles * double(i) / double(frames))));
  return sound;
}

// Each frame is two floats, left then right, so frame f begins at out[2 * f]. Voices keep their
// positions between calls, so consecutive calls give one continuous output.
std::vector<float> render(audio::Mixer& mixer, std::size_t frames) {
  std::vector<float> out(2 * frames);
  mixer.render(out.data(), frames);
  return out;
}

// Output frames a one-shot lasts at the pitch.
std::size_t frames_played(double pitch, std::size_t sound_frames) {
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, constant_sound(sound_frames, 0.25f));
  mixer.set_pitch(voice, static_cast<float>(pitch));
  mixer.start(voice);
  // Four times the sound's length leaves room for the slowest pitch used here, 0.5, which needs
  // twice the length.
  const auto out = render(mixer, sound_frames * 4);
  EXPECT_FALSE(mixer.playing(voice));
  // Ends up one past the last frame that is not silent. The sound is a constant 0.25, so a zero
  // can't come from the sound itself.
  std::size_t last = 0;
  for (std::size_t f = 0; f < sound_frames * 4; ++f)
    if (out[2 * f] != 0.0f) last = f + 1;
  return last;
}

}  // namespace

TEST(AudioLevels, DecibelsToGainAndBack) {
  EXPECT_FLOAT_EQ(audio::db_to_gain(0), 1.0f);
  EXPECT_NEAR(audio::db_to_gain(-6), 0.5f, 0.005f);
  EXPECT_NEAR(audio::db_to_gain(-20), 0.1f, 1e-6f);
  EXPECT_NEAR(audio::db_to_gain(6), 2.0f, 0.01f);
  // At -80 dB the gain is exactly 0, where 10^(dB/20) would give 0.0001. NaN also turns into
  // silence, and positive infinity is held to the gain of 24 dB.
  EXPECT_EQ(audio::db_to_gain(-80), 0.0f);
  EXPECT_EQ(audio::db_to_gain(-std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(audio::db_to_gain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_FLOAT_EQ(audio::db_to_gain(std::numeric_limits<float>::infinity()), audio::db_to_gain(24));
  EXPECT_NEAR(audio::gain_to_db(audio::db_to_gain(-15)), -15.0f, 1e-4f);
  EXPECT_EQ(audio::gain_to_db(0), -80.0f);
  // The floor of 1/16 keeps a voice moving forward even when asked for a zero or negative pitch.
  // NaN gives the neutral pitch 1 instead.
  EXPECT_EQ(audio::clamp_pitch(0), 1.0f / 16);
  EXPECT_EQ(audio::clamp_pitch(-2), 1.0f / 16);
  EXPECT_EQ(audio::clamp_pitch(std::numeric_limits<float>::quiet_NaN()), 1.0f);
  EXPECT_EQ(audio::clamp_pitch(1.25f), 1.25f);
}

TEST(AudioNames, OnlyPackagedSoundsAreOpened) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"audio/sfx/switch.wav", true},
      {"audio/sfx/impactWood_light_000.ogg", true},
      {"", false},
      {"switch.wav", false},
      {"/audio/sfx/switch.wav", false},
      {"audio/../save.json", false},
      {"audio/sfx/../../etc/passwd", false},
      {"audio/./sfx/switch.wav", false},
      {"audio//sfx/switch.wav", false},
      {"audio/sfx/", false},
      {"audio\\sfx\\switch.wav", false},
  };
  // Accepted names start at audio/ and end in a file. A right beginning is not enough:
  // audio/../save.json leaves the folder again, and empty, "." and ".." parts or backslashes are
  // refused as well.
  for (const auto& c : cases) EXPECT_EQ(audio::valid_sound_name(c.name), c.ok) << c.name;
}

TEST(Mixer, PitchChangesLength) {
  EXPECT_EQ(frames_played(1.0, 1000), 1000u);
  // Pitch 2 moves two source frames per output frame, so 1000 frames last 500. Pitch 0.5 moves
  // half a frame and makes them last 2000.
  EXPECT_EQ(frames_played(2.0, 1000), 500u);
  EXPECT_EQ(frames_played(0.5, 1000), 2000u);
}

TEST(Mixer, SourceRateIsConvertedToTheOutputRate) {
  // A sound made at twice the output rate lasts half as many output frames.
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, constant_sound(1000, 0.25f, 2 * RATE));
  mixer.start(voice);
  // Each output frame uses two source frames, so 499 of them reach position 998. The 500th reaches
  // 1000, and the voice must end in that same call, not in the next one.
  render(mixer, 499);
  EXPECT_TRUE(mixer.playing(voice));
  render(mixer, 1);
  EXPECT_FALSE(mixer.playing(voice));
}

TEST(Mixer, InterpolatesBetweenFrames) {
  auto ramp = std::make_shared<audio::Sound>();
  ramp->rate = RATE;
  ramp->channels = 1;
  ramp->samples = {0.0f, 0.4f, 0.8f};
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, ramp);
  mixer.set_pitch(voice, 0.5f);
  mixer.start(voice);
  // Output frame f reads source position f / 2. Frame 1 reads 0.5, halfway between 0.0 and 0.4,
  // which gives 0.2; frame 4 lands exactly on the last sample.
  const auto out = render(mixer, 5);
  const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
  for (int f = 0; f < 5; ++f) {
    EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << f;
    EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "a mono sound plays on both sides";
  }
}

TEST(Mixer, GainAndClamping) {
  audio::Mixer mixer(RATE);
  const auto a = mixer.add_voice("SFX");
  const auto b = mixer.add_voice("SFX");
  mixer.set_sound(a, constant_sound(100, 0.8f));
  mixer.set_sound(b, constant_sound(100, 0.8f));
  mixer.start(a);
  auto out = render(mixer, 10);
  EXPECT_FLOAT_EQ(out[0], 0.8f);
  // Voice a is still playing, so from here on the two voices add up.
  mixer.start(b);
  out = render(mixer, 10);
  EXPECT_EQ(out[0], 1.0f) << "0.8 + 0.8 is clamped";

  audio::Mixer negative(RATE);
  // Three voices at -0.5 sum to -1.5, which must stop at the lower limit of -1.
  for (int i = 0; i < 3; ++i) {
    const auto v = negative.add_voice("SFX");
    negative.set_sound(v, constant_sound(100, -0.5f));
    negative.start(v);
  }
  EXPECT_EQ(render(negative, 4)[0], -1.0f);

  audio::Mixer quiet(RATE);
  const auto v = quiet.add_voice("SFX");
  quiet.set_sound(v, constant_sound(100, 0.8f));
  // A gain set before the start holds from the first frame, without a glide down from 1: 0.8 ·
  // 0.501 ≈ 0.40.
  quiet.set_gain(v, audio::db_to_gain(-6));
  quiet.start(v);
  EXPECT_NEAR(render(quiet, 4)[0], 0.4f, 0.005f);
}

TEST(Mixer, GainChangesGlideInsteadOfJumping) {
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, constant_sound(RATE, 1.0f));
  mixer.start(voice);
  render(mixer, 10);
  // A jump from 1 to 0 between two frames would be heard as a click, so the gain has to come down
  // over several frames.
  mixer.set_gain(voice, 0.0f);
  const auto out = render(mixer, 200);
  EXPECT_GT(out[0], 0.9f);
  // The sound is a constant 1.0, so each output sample equals the gain at that frame, and a rise
  // would show the glide going the wrong way.
  for (int f = 1; f < 200; ++f) EXPECT_LE(out[2 * f], out[2 * (f - 1)]) << f;
  EXPECT_EQ(out[2 * 199], 0.0f) << "the glide is over within a few milliseconds";
  // Gain 0 silences a voice but does not end it; just 210 of its 8000 frames have gone by.
  EXPECT_TRUE(mixer.playing(voice));
}

TEST(Mixer, StopFadesOutAndReportsAtOnce) {
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, constant_sound(RATE, 1.0f));
  mixer.start(voice);
  render(mixer, 10);
  mixer.stop(voice);
  // The voice reports stopped before its fade has been rendered. The tail comes out in the next
  // render call and is over within 100 frames, 12.5 ms.
  EXPECT_FALSE(mixer.playing(voice));
  const auto out = render(mixer, 100);
  EXPECT_GT(out[0], 0.0f);
  EXPECT_LT(out[0], 1.0f);
  EXPECT_EQ(out[2 * 99], 0.0f);
  // Playing again starts from the beginning at full gain.
  mixer.start(voice);
  EXPECT_EQ(render(mixer, 1)[0], 1.0f);
  // One frame has been rendered since the restart, so the position is about 1. Going on from the
  // old place would give more than 10.
  EXPECT_LT(mixer.position(voice), 2.0);
}

TEST(Mixer, LoopWrapsSeamlessly) {
  const std::size_t frames = 400;
  const auto loop = sine_loop(frames, 5);
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, loop);
  mixer.start(voice);
  // At pitch 1 the output is the sound repeated, frame for frame.
  auto out = render(mixer, 3 * frames + 7);
  for (std::size_t f = 0; f < 3 * frames + 7; ++f) ASSERT_FLOAT_EQ(out[2 * f], loop->samples[f % frames]) << f;
  EXPECT_TRUE(mixer.playing(voice));

  // At an odd pitch the step between output samples never exceeds what the
  // sine itself allows: no jump where the loop wraps.
  mixer.set_pitch(voice, 0.77f);
  // The sine's steepest change per source frame is 0.5 · 2π · 5 / 400 ≈ 0.039. At 0.77 source
  // frames per output frame that is about 0.030, with 1% added for rounding.
  const double max_step = 0.5 * 2 * M_PI * 5 / frames * 0.77 * 1.01;
  out = render(mixer, 5 * frames);
  for (std::size_t f = 1; f < 5 * frames; ++f) ASSERT_LE(std::abs(out[2 * f] - out[2 * (f - 1)]), max_step) << f;
  // The position counts within the sound, not in total time: over 2700 source frames have passed,
  // yet it stays below 400.
  EXPECT_LT(mixer.position(voice), double(frames));
}

TEST(Mixer, LoopModes) {
  audio::Mixer mixer(RATE);
  const auto forced = mixer.add_voice("SFX");
  mixer.set_sound(forced, constant_sound(100, 0.5f));
  // The voice's loop mode overrides the sound's own flag both ways: this sound isn't marked as
  // looping and repeats, the sine below is marked and ends. Both are 100 frames long, so 350
  // frames pass either end.
  mixer.set_loop(forced, audio::Loop::on);
  mixer.start(forced);
  const auto refused = mixer.add_voice("SFX");
  mixer.set_sound(refused, sine_loop(100, 1));
  mixer.set_loop(refused, audio::Loop::off);
  mixer.start(refused);
  render(mixer, 350);
  EXPECT_TRUE(mixer.playing(forced));
  EXPECT_FALSE(mixer.playing(refused));

  // A sound's own loop span: the intro plays once, then frames 50..99 repeat.
  auto intro = std::make_shared<audio::Sound>(*constant_sound(100, 0.5f));
  intro->loops = true;
  intro->loop_start = 50;
  intro->loop_end = 100;
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, intro);
  mixer.start(voice);
  render(mixer, 125);
  // The first 100 frames reach the loop end, and the other 25 count on from frame 50, which gives
  // 75.
  EXPECT_DOUBLE_EQ(mixer.position(voice), 75.0);
  render(mixer, 50);
  // Fifty frames are exactly one pass of the loop, so the position is the same again. A wrap to
  // frame 0 would give 25.
  EXPECT_DOUBLE_EQ(mixer.position(voice), 75.0);
}

TEST(Mixer, MutedBusIsSilentButKeepsPlaying) {
  audio::Mixer mixer(RATE);
  const auto fan = mixer.add_voice("SFX");
  const auto other = mixer.add_voice("Music");
  mixer.set_sound(fan, sine_loop(400, 3));
  mixer.set_sound(other, constant_sound(RATE, 0.25f));
  mixer.start(fan);
  mixer.set_bus_muted("SFX", true);
  EXPECT_TRUE(mixer.bus_muted("SFX"));
  render(mixer, 100);  // the mute glides out
  auto out = render(mixer, 1000);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(mixer.playing(fan));

  // Another bus still sounds; a voice started on the muted bus does not.
  mixer.start(other);
  const auto late = mixer.add_voice("SFX");
  mixer.set_sound(late, constant_sound(RATE, 0.5f));
  mixer.start(late);
  out = render(mixer, 10);
  // Just the Music voice is heard. If the late voice got through at full gain, the sum would be
  // 0.75.
  EXPECT_FLOAT_EQ(out[0], 0.25f);

  // Unmuting picks the loop up where it has got to.
  mixer.stop(other);
  mixer.stop(late);
  // The fan has run 100 + 1000 + 10 = 1110 frames, nearly all of them muted, so it stands at 1110
  // - 2 · 400 = 310.
  const double before = mixer.position(fan);
  mixer.set_bus_muted("SFX", false);
  // Lets the unmute glide and the fades of the two stopped voices run out, so that the peak below
  // comes from the fan alone.
  render(mixer, 100);
  // A full loop of 400 frames holds whole cycles, so the sine's peak of 0.5 is in it wherever the
  // loop was picked up.
  out = render(mixer, 400);
  EXPECT_NE(before, 0.0);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.01f);

  mixer.set_bus_gain("SFX", audio::db_to_gain(-6));
  EXPECT_NEAR(mixer.bus_gain("SFX"), 0.5f, 0.005f);
  // The bus gain glides too. After it the fan's peak is 0.5 · 0.501 ≈ 0.25.
  render(mixer, 100);
  out = render(mixer, 400);
  peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.25f, 0.01f);
}

TEST(Mixer, StereoSoundsKeepTheirSides) {
  auto sound = std::make_shared<audio::Sound>();
  sound->rate = RATE;
  sound->channels = 2;
  sound->samples = {0.1f, -0.1f, 0.2f, -0.2f};
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.set_sound(voice, sound);
  mixer.start(voice);
  const auto out = render(mixer, 3);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[1], -0.1f);
  EXPECT_FLOAT_EQ(out[2], 0.2f);
  EXPECT_FLOAT_EQ(out[3], -0.2f);
  // The sound has four samples but two frames, so the third output frame lies past its end.
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_FALSE(mixer.playing(voice));
}

TEST(Mixer, VoicesWithoutSoundsAndUnknownIds) {
  audio::Mixer mixer(RATE);
  const auto voice = mixer.add_voice("SFX");
  mixer.start(voice);
  EXPECT_FALSE(mixer.playing(voice)) << "nothing to play";
  // A sound without frames is treated like no sound at all: start leaves the voice idle.
  mixer.set_sound(voice, constant_sound(0, 0));
  mixer.start(voice);
  EXPECT_FALSE(mixer.playing(voice));
  mixer.remove_voice(voice);
  EXPECT_FALSE(mixer.has_voice(voice));
  // Calls with a removed id or an id not in use must do nothing, so a caller may hold on to an id
  // after its voice is gone.
  mixer.start(voice);
  mixer.set_gain(12345, 1);
  EXPECT_FALSE(mixer.playing(12345));
  for (float s : render(mixer, 16)) EXPECT_EQ(s, 0.0f);
}

TEST(RecordingSink, RecordsStartsStopsAndChanges) {
  audio::RecordingSink sink;
  audio::AudioPlayer fan(sink, "Fan");
  fan.set_stream("audio/sfx/fan.wav");
  // Values set before play get no entry of their own; the start entry carries those in force.
  // While the sound plays, a new value is logged as a change.
  fan.set_volume_db(-35);
  fan.set_pitch_scale(0.75f);
  fan.play();
  fan.set_pitch_scale(1.25f);
  fan.set_volume_db(-23);
  fan.set_volume_db(-23);  // unchanged: not recorded
  fan.stop();
  fan.stop();  // not playing: nothing to record

  using Kind = audio::AudioCall::Kind;
  const auto& calls = sink.calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, Kind::start);
  EXPECT_EQ(calls[0].voice, "Fan");
  // The player was built without naming a bus, so this is the default.
  EXPECT_EQ(calls[0].bus, "SFX");
  EXPECT_EQ(calls[0].file, "audio/sfx/fan.wav");
  EXPECT_EQ(calls[0].volume_db, -35.0f);
  EXPECT_EQ(calls[0].pitch, 0.75f);
  EXPECT_EQ(calls[1].kind, Kind::change);
  EXPECT_EQ(calls[1].pitch, 1.25f);
  EXPECT_EQ(calls[2].kind, Kind::change);
  EXPECT_EQ(calls[2].volume_db, -23.0f);
  EXPECT_EQ(calls[3].kind, Kind::stop);
  // Stopping leaves the player's settings alone, so a later play would use the last values set.
  EXPECT_EQ(fan.volume_db(), -23.0f);
  EXPECT_EQ(fan.pitch_scale(), 1.25f);
  EXPECT_EQ(fan.stream(), "audio/sfx/fan.wav");
}

TEST(RecordingSink, SoundsEndWithTimeUnlessTheyLoop) {
  audio::RecordingSink sink;
  // Lengths are in seconds. The third argument on the next line marks a sound as looping, so its
  // length does not end it.
  sink.set_length("audio/sfx/switch.wav", 0.08);
  sink.set_length("audio/sfx/fan.wav", 2.0, true);
  audio::AudioPlayer click(sink, "OneShot0");
  click.set_stream("audio/sfx/switch.wav");
  audio::AudioPlayer fan(sink, "Fan");
  fan.set_stream("audio/sfx/fan.wav");
  audio::AudioPlayer roll(sink, "Roll_traveller");
  roll.set_stream("audio/sfx/rolling.wav");  // no length: plays until ended
  click.play();
  fan.play();
  roll.play();
  EXPECT_EQ(sink.playing_count(), 3u);
  sink.advance(0.05);
  EXPECT_TRUE(click.playing());
  // The clock now stands at 0.10 s, past the click's 0.08. The sink logs this as an end, a
  // different kind from the stop a caller asks for.
  sink.advance(0.05);
  EXPECT_FALSE(click.playing());
  EXPECT_EQ(sink.calls().back().kind, audio::AudioCall::Kind::end);
  // Ten seconds are five lengths of the fan loop. The rolling sound has no length, so time can't
  // end it and finish is called with its voice name.
  sink.advance(10);
  EXPECT_TRUE(fan.playing());
  EXPECT_TRUE(roll.playing());
  sink.finish("Roll_traveller");
  EXPECT_FALSE(roll.playing());
  ASSERT_NE(sink.voice("Fan"), nullptr);
  EXPECT_TRUE(sink.voice("Fan")->playing);
  EXPECT_EQ(sink.starts().size(), 3u);
}

TEST(RecordingSink, VoicesBusesAndMissingFiles) {
  audio::RecordingSink sink;
  sink.set_missing("audio/sfx/spring.wav");
  EXPECT_FALSE(sink.preload("audio/sfx/spring.wav"));
  // Refused although it was never marked missing: the name itself leads out of the sound folder.
  EXPECT_FALSE(sink.preload("../secret.wav"));
  EXPECT_TRUE(sink.preload("audio/sfx/switch.wav"));
  {
    audio::AudioPlayer spring(sink, "OneShot1");
    spring.set_stream("audio/sfx/spring.wav");
    spring.play();
    EXPECT_FALSE(spring.playing()) << "a missing file stays silent";
    audio::AudioPlayer roll(sink, "Roll_a");
    roll.set_stream("audio/sfx/rolling.wav");
    roll.play();
    // The silent spring counts as well: a voice exists as long as its player does, whether or not
    // it sounds.
    EXPECT_EQ(sink.voice_count(), 2u);
    // The voice passes to the new player and goes on playing. The old one is left empty and tests
    // false, so the voice has a single owner.
    audio::AudioPlayer moved = std::move(roll);
    EXPECT_FALSE(roll);
    EXPECT_TRUE(moved.playing());
  }
  EXPECT_EQ(sink.voice_count(), 0u) << "players dispose of their voices";
  EXPECT_EQ(sink.calls().back().kind, audio::AudioCall::Kind::stop) << "disposing of a playing voice stops it";

  EXPECT_FALSE(sink.bus_muted("SFX"));
  sink.set_bus_muted("SFX", true);
  EXPECT_TRUE(sink.bus_muted("SFX"));
  sink.set_bus_volume_db("SFX", -6);
  EXPECT_EQ(sink.bus_volume_db("SFX"), -6.0f);
}

TEST(AudioSinkChoice, SilentUntilOneIsInstalled) {
  // With no sink installed, audio::sink() still returns something a player can be built on; play
  // is accepted and nothing sounds.
  audio::AudioPlayer before(audio::sink(), "OneShot0");
  before.set_stream("audio/sfx/switch.wav");
  before.play();
  EXPECT_FALSE(before.playing());
  audio::RecordingSink sink;
  audio::install_sink(&sink);
  {
    // The inner block destroys this player while its sink is still installed and alive, since a
    // player disposes of its voice there.
    audio::AudioPlayer player(audio::sink(), "OneShot0");
    player.set_stream("audio/sfx/switch.wav");
    player.play();
    EXPECT_TRUE(player.playing());
  }
  // The installed sink is a local object passed by address. It has to be taken out before this
  // test returns, or later users of audio::sink() would reach a destroyed object.
  audio::install_sink(nullptr);
  // The single start belongs to the second player; the play made before the install does not turn
  // up in this log.
  EXPECT_EQ(sink.starts().size(), 1u);
}
