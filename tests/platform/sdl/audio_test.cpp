/*
 * Checks sound decoding and the SDL audio output. The decoding tests give decode_sound either
 * packaged files from the source tree or WAV bytes built by make_wav, then look at samples, rate
 * and loop points. The output tests load sounds through SdlAudio and play them with AudioPlayer;
 * where a device is opened, ScopedEnv picks the SDL driver first. Mixing advances apart from the
 * test's own steps, so progress is awaited with wait_until.
 */
#include "platform/sdl/audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/temp_dir.hpp"

namespace audio = cranklet::audio;
namespace files = cranklet::files;
using cranklet::sdl::AudioOptions;
using cranklet::sdl::decode_sound;
using cranklet::sdl::SdlAudio;

namespace {

// Starts from the source root given at build time, so the working directory does not matter.
std::string data_path(const std::string& name) { return files::join(CRANKLET_SOURCE_ROOT, name); }

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied at once, because the pointer from getenv may not survive the setenv
  // that follows.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old, _had = true;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_had)
      ::setenv(_name.c_str(), _old.c_str(), 1);
    else
      ::unsetenv(_name.c_str());
  }

 private:
  std::string _name;
  std::string _old;
  // Tells a variable that was unset from one set to an empty string; _old is empty in both cases,
  // but only the first is unset again.
  bool _had = false;
};

// Root of the mean square, a measure of loudness: samples 0.5 and -0.5 give 0.5. An empty sound
// divides 0 by 0, and the NaN fails the caller's comparison.
double rms(const audio::Sound& sound) {
  double sum = 0;
  for (float s : sound.samples) sum += double(s) * s;
  return std::sqrt(sum / double(sound.samples.size()));
}

// Little-endian helpers for hand-made WAV files.
void put16(std::string& out, unsigned v) {
  // Low byte first: 0x1234 is written as 34 12.
  out += char(v & 0xff);
  out += char((v >> 8) & 0xff);
}
// 8000, which is 0x1F40, is written as 40 1F 00 00.
void put32(std::string& out, unsigned v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

// Mono 16-bit PCM at 8 kHz; a loop [first, last] when last >= first.
std::string make_wav(int frames, int first = 0, int last = -1) {
  std::string data;
  // Sample i holds i * 100, so a test can tell which frame it reads. From frame 328 on, 32800 no
  // longer fits a short and wraps to -32736.
  for (int i = 0; i < frames; ++i) put16(data, unsigned(short(i * 100)) & 0xffff);
  std::string smpl;
  if (last >= first) {
    // Seven fields open the smpl chunk. The third is the sample period in nanoseconds, 1e9 / 8000
    // = 125000, and the fourth the MIDI note, 60.
    for (int i = 0; i < 7; ++i) put32(smpl, i == 2 ? 125000 : (i == 3 ? 60 : 0));
    // One loop, no extra sampler data, then the loop's record: id, type, first frame, last frame,
    // fraction and play count, where 0 means endless. With the seven fields above that makes 60
    // bytes.
    put32(smpl, 1);
    put32(smpl, 0);
    put32(smpl, 0);
    put32(smpl, 0);
    put32(smpl, unsigned(first));
    put32(smpl, unsigned(last));
    put32(smpl, 0);
    put32(smpl, 0);
  }
  std::string body = "WAVEfmt ";
  // The 16 bytes of a PCM format: format 1, one channel, 8000 frames a second, 16000 bytes a
  // second (8000 * 2), 2 bytes a frame, 16 bits a sample.
  put32(body, 16);
  put16(body, 1);
  put16(body, 1);
  put32(body, 8000);
  put32(body, 16000);
  put16(body, 2);
  put16(body, 16);
  if (!smpl.empty()) {  // before the data, to show the order does not matter
    body += "smpl";
    put32(body, unsigned(smpl.size()));
    body += smpl;
  }
  body += "data";
  put32(body, unsigned(data.size()));
  body += data;
  std::string out = "RIFF";
  // The RIFF size counts what follows it, "WAVE" included: 236 for 100 frames without a loop. Both
  // chunk sizes are even, so no padding byte is needed.
  put32(out, unsigned(body.size()));
  return out + body;
}

// Polls every 5 ms and returns false once the deadline has passed. The steady clock keeps a change
// of the system time from moving it.
bool wait_until(const std::function<bool()>& done) {
  // A generous deadline so a stuck device fails the test instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST(SoundFiles, EveryPackagedSoundDecodes) {
  struct Case {
    const char* file;
    int rate;
    double seconds;
    bool loops;
  } cases[] = {
      {"audio/sfx/impactSoft_medium_000.ogg", 44100, 0.18, false},
      {"audio/sfx/impactSoft_heavy_000.ogg", 44100, 0.30, false},
      {"audio/sfx/impactWood_light_000.ogg", 44100, 0.22, false},
      {"audio/sfx/impactWood_heavy_000.ogg", 44100, 0.45, false},
      {"audio/sfx/impactMetal_light_000.ogg", 44100, 0.70, false},
      {"audio/sfx/impactMetal_heavy_000.ogg", 44100, 1.30, false},
      {"audio/sfx/impactGlass_light_000.ogg", 44100, 0.45, false},
      {"audio/sfx/impactGlass_heavy_000.ogg", 44100, 0.80, false},
      {"audio/sfx/impactMining_000.ogg", 44100, 0.45, false},
      {"audio/sfx/rolling.wav", 22050, 32768.0 / 22050, true},
      {"audio/sfx/fan.wav", 22050, 65536.0 / 22050, true},
      {"audio/sfx/switch.wav", 44100, 0.09, false},
      {"audio/sfx/spring.wav", 22050, 0.65, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto read = files::read(data_path(c.file));
    ASSERT_TRUE(read) << read.error;
    const auto decoded = decode_sound(c.file, read.data);
    ASSERT_TRUE(decoded) << decoded.error;
    const audio::Sound& sound = *decoded.sound;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.rate, c.rate);
    // The looped files state their length as frames over rate: 32768 / 22050 is about 1.486 s.
    EXPECT_NEAR(sound.seconds(), c.seconds, 0.002);
    EXPECT_GT(rms(sound), 0.03) << "not silent";
    float peak = 0;
    for (float s : sound.samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 1.0f) << "no clipping";
    EXPECT_EQ(sound.loops, c.loops);
    if (c.loops) {
      EXPECT_EQ(sound.loop_start, 0u);
      // loop_end is one past the last looped frame, so a loop over the whole file ends at
      // frames().
      EXPECT_EQ(sound.loop_end, sound.frames());
      // The step from the last sample back to the first is no larger than
      // the steps inside the loop: the wrap does not click.
      float largest = 0;
      for (std::size_t i = 1; i < sound.samples.size(); ++i)
        largest = std::max(largest, std::abs(sound.samples[i] - sound.samples[i - 1]));
      EXPECT_LE(std::abs(sound.samples.front() - sound.samples.back()), largest);
    } else {
      EXPECT_LT(std::abs(sound.samples.back()), 0.01f) << "a one-shot ends in silence";
    }
  }
}

TEST(SoundFiles, BrokenFilesAreRefused) {
  // A good file to spoil: its first 30 bytes stop inside the format chunk. Under "a.mp3" and "a"
  // the bytes are whole, so the name alone causes the refusal.
  const std::string wav = make_wav(100);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a.ogg", "OggS not really"},
      {"a.ogg", ""},
      {"a.wav", "RIFF\x04\0\0\0WAVE"},
      {"a.wav", wav.substr(0, 30)},
      {"a.mp3", wav},
      {"a", wav},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_sound(c.name, c.bytes);
    EXPECT_FALSE(decoded) << c.name;
    EXPECT_FALSE(decoded.error.empty()) << c.name;
  }
  EXPECT_TRUE(decode_sound("A.WAV", wav)) << "the extension's letter case does not matter";
}

TEST(SoundFiles, WavLoopPoints) {
  const auto plain = decode_sound("a.wav", make_wav(100));
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_FALSE(plain.sound->loops);
  EXPECT_EQ(plain.sound->frames(), 100u);
  EXPECT_EQ(plain.sound->rate, 8000);
  // Frame 3 holds 3 * 100, scaled by 32768 to the range -1 to 1.
  EXPECT_NEAR(plain.sound->samples[3], 300.0f / 32768, 1e-6f);

  // The file names the last looped frame, 79, while loop_end is exclusive and becomes 80.
  const auto span = decode_sound("a.wav", make_wav(100, 20, 79));
  ASSERT_TRUE(span) << span.error;
  EXPECT_TRUE(span.sound->loops);
  EXPECT_EQ(span.sound->loop_start, 20u);
  EXPECT_EQ(span.sound->loop_end, 80u);

  const auto beyond = decode_sound("a.wav", make_wav(100, 50, 500));
  ASSERT_TRUE(beyond);
  EXPECT_TRUE(beyond.sound->loops);
  EXPECT_EQ(beyond.sound->loop_end, 100u) << "a loop past the end stops at the end";
}

TEST(SdlAudio, MixesOnTheDummyDevice) {
  // Set before open, when SDL picks its driver; the dummy one needs no sound hardware.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio output;
  ASSERT_TRUE(output.open()) << output.error();
  EXPECT_TRUE(output.device_open());
  EXPECT_TRUE(output.preload("audio/sfx/fan.wav"));

  audio::AudioPlayer click(output, "OneShot0");
  click.set_stream("audio/sfx/switch.wav");
  click.set_volume_db(-15);
  click.set_pitch_scale(2.0f);
  click.play();
  EXPECT_TRUE(click.playing());
  audio::AudioPlayer fan(output, "Fan");
  fan.set_stream("audio/sfx/fan.wav");
  fan.play();
  // The click ends by itself; the fan loops on, also while its bus is muted.
  ASSERT_TRUE(wait_until([&] { return !click.playing(); }));
  output.set_bus_muted(audio::SFX_BUS, true);
  EXPECT_TRUE(output.bus_muted(audio::SFX_BUS));
  // More than 4096 further frames have to be mixed after the mute, so the check on the fan does
  // not just see its state from before.
  const auto mixed = output.frames_rendered();
  ASSERT_TRUE(wait_until([&] { return output.frames_rendered() > mixed + 4096; }));
  EXPECT_TRUE(fan.playing());
  output.set_bus_muted(audio::SFX_BUS, false);
  fan.set_pitch_scale(1.25f);
  fan.stop();
  EXPECT_FALSE(fan.playing());

  output.set_bus_volume_db(audio::SFX_BUS, -6);
  EXPECT_EQ(output.bus_volume_db(audio::SFX_BUS), -6.0f);
}

TEST(SdlAudio, BadSoundNamesAreRefusedAndReportedOnce) {
  cranklet::testing::TempDir tmp;
  AudioOptions options;
  options.data_root = tmp.path();
  ASSERT_TRUE(files::make_directories(tmp.file("audio/sfx")));
  ASSERT_TRUE(files::write_atomic(tmp.file("audio/sfx/broken.ogg"), "not vorbis"));
  ASSERT_TRUE(files::write_atomic(tmp.file("audio/sfx/ok.wav"), make_wav(400)));
  SdlAudio output(options);  // no device needed to load
  cranklet::LogCapture log;
  EXPECT_FALSE(output.preload("audio/sfx/missing.wav"));
  EXPECT_FALSE(output.preload("audio/sfx/missing.wav"));
  EXPECT_FALSE(output.preload("audio/sfx/broken.ogg"));
  // Refused for its shape: the ".." steps would lead out of the sound folder.
  EXPECT_FALSE(output.preload("audio/../../etc/passwd"));
  EXPECT_TRUE(output.preload("audio/sfx/ok.wav"));
  // Four calls failed but three entries are expected, as the second request for missing.wav adds
  // none and ok.wav logs nothing.
  ASSERT_EQ(log.entries().size(), 3u);
  EXPECT_TRUE(log.contains("missing.wav"));
  EXPECT_TRUE(log.contains("broken.ogg"));
  EXPECT_TRUE(log.contains("not a packaged sound name"));
}

TEST(SdlAudio, WithoutADeviceEverythingIsQuiet) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  // In place before open, so that the message logged there is caught.
  cranklet::LogCapture log;
  SdlAudio output;
  EXPECT_FALSE(output.open());
  EXPECT_FALSE(output.device_open());
  EXPECT_FALSE(output.error().empty());
  EXPECT_TRUE(log.contains("Sound is off"));

  audio::AudioPlayer click(output, "OneShot0");
  click.set_stream("audio/sfx/switch.wav");
  click.play();
  EXPECT_FALSE(click.playing()) << "nothing would ever end it";
  // Bus settings are kept even with no device to apply them to.
  output.set_bus_muted(audio::SFX_BUS, true);
  EXPECT_TRUE(output.bus_muted(audio::SFX_BUS));
  EXPECT_EQ(output.frames_rendered(), 0u);
}
