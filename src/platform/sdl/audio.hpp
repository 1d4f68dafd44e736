#pragma once
// The game's audio output: the software mixer (platform/mixer.hpp) on the
// SDL audio callback, with the packaged sounds decoded once and kept by
// name. Ogg Vorbis is decoded by stb_vorbis, WAV by SDL; a WAV's sample-loop
// chunk makes the sound loop by itself (the fan and the rolling loops).
//
// Without an audio device (none present, or SDL cannot open one) the sink
// still accepts every call: the failure is logged once, nothing sounds and
// no voice reports playing. With SDL_AUDIODRIVER=dummy the mixer runs on
// SDL's silent device, which is how the tests and CI hear it.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.hpp"
#include "platform/data_root.hpp"
#include "platform/mixer.hpp"

namespace cranklet::sdl {

struct DecodedSound {
  audio::SoundRef sound;  // null on failure
  std::string error;
  explicit operator bool() const { return sound != nullptr; }
};

// Decodes a sound file held in memory; the name's extension (".ogg" or
// ".wav", any letter case) picks the decoder. Mono and stereo only.
DecodedSound decode_sound(std::string_view name, std::string_view bytes);

struct AudioOptions {
  int rate = 44100;          // output frames per second
  int buffer_frames = 1024;  // about 23 ms at 44.1 kHz
  std::string data_root = data::root();  // where "audio/sfx/..." lives
};

class SdlAudio final : public audio::AudioSink {
 public:
  explicit SdlAudio(AudioOptions options = {});
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output device and starts mixing; false with error()
  // (also logged) when there is none. Voices made before keep working.
  bool open();
  void close();
  bool device_open() const { return _device != 0; }
  const std::string& error() const { return _error; }
  int output_rate() const { return _mixer.output_rate(); }
  // Frames the callback has mixed so far.
  std::uint64_t frames_rendered() const;

  bool preload(std::string_view file) override;
  audio::VoiceId create_voice(std::string_view name, std::string_view bus) override;
  void dispose_voice(audio::VoiceId voice) override;
  void set_sound(audio::VoiceId voice, std::string_view file) override;
  void set_volume_db(audio::VoiceId voice, float db) override;
  void set_pitch(audio::VoiceId voice, float pitch) override;
  void set_loop(audio::VoiceId voice, audio::Loop loop) override;
  void play(audio::VoiceId voice) override;
  void stop(audio::VoiceId voice) override;
  bool playing(audio::VoiceId voice) const override;
  void set_bus_muted(std::string_view bus, bool muted) override;
  bool bus_muted(std::string_view bus) const override;
  void set_bus_volume_db(std::string_view bus, float db) override;
  float bus_volume_db(std::string_view bus) const override;

 private:
  AudioOptions _options;
  audio::Mixer _mixer;
  SDL_AudioDeviceID _device = 0;
  bool _subsystem = false;
  std::string _error;
  // Decoded sounds by name; a file that failed is kept as null so that it is
  // reported once and not read again.
  std::map<std::string, audio::SoundRef, std::less<>> _sounds;
  std::map<std::string, float, std::less<>> _bus_db;

  class Lock;
  audio::SoundRef _sound(std::string_view file);
  static void _callback(void* self, Uint8* stream, int length);
};

}  // namespace cranklet::sdl
