#pragma once
// Sound output as the game and the simulation see it: voices that play one
// sound file each on a named bus, with a volume in decibels and a pitch
// scale, and buses that can be muted or turned down as a whole.
//
// The simulation never sees SDL: it talks to an AudioSink. The SDL layer
// supplies the real one (platform/sdl/audio.hpp); tests use RecordingSink
// (platform/audio_recording.hpp), which only writes down what was asked.
//
// Sound files are named by their path under the game's data folder, e.g.
// "audio/sfx/switch.wav". Only names inside "audio/" are accepted, so a name
// can never reach a file outside the packaged sounds.
#include <cstdint>
#include <string>
#include <string_view>

namespace cranklet::audio {

// The bus every sound effect plays on; the game shell mutes it when the
// player turns sound effects off.
inline constexpr std::string_view SFX_BUS = "SFX";

// 0 dB is gain 1, −6 dB about 0.5. Anything at or below −80 dB, and a value
// that is not a number, is silence; more than +24 dB is taken as +24 dB.
float db_to_gain(float db);
// The inverse; gain 0 (or less) gives −80 dB.
float gain_to_db(float gain);

// The pitch scale a voice accepts: 1/16 to 16; anything else (zero, negative,
// not a number) is pulled into that range, 1 for a value that is not a number.
float clamp_pitch(float pitch);

// True for a file name the sinks will open: relative, under "audio/", without
// "." or ".." steps, empty steps or backslashes.
bool valid_sound_name(std::string_view file);

// How a voice loops: as its sound file says (a WAV sample-loop chunk makes a
// sound loop by itself), or forced on or off.
enum class Loop { as_sound, on, off };

using VoiceId = std::uint32_t;  // 0 is no voice

class AudioSink {
 public:
  virtual ~AudioSink() = default;

  // Decodes and keeps a sound ahead of its first use; false when the file is
  // missing or cannot be decoded (the failure is logged once per file).
  virtual bool preload(std::string_view file) = 0;

  // A new, silent voice on the bus (made on first use). `name` is for logs
  // and recordings only.
  virtual VoiceId create_voice(std::string_view name, std::string_view bus) = 0;
  // Stops the voice and forgets it; unknown ids are ignored, as by every call.
  virtual void dispose_voice(VoiceId voice) = 0;

  // The sound the next play() starts; "" for none. Changing it stops the voice.
  virtual void set_sound(VoiceId voice, std::string_view file) = 0;
  // Volume and pitch may change while the voice plays and take effect at once.
  virtual void set_volume_db(VoiceId voice, float db) = 0;
  virtual void set_pitch(VoiceId voice, float pitch) = 0;
  virtual void set_loop(VoiceId voice, Loop loop) = 0;
  // Starts the sound from its beginning (again, when it already plays).
  virtual void play(VoiceId voice) = 0;
  virtual void stop(VoiceId voice) = 0;
  // True from play() until stop() or the end of a sound that does not loop.
  // A voice on a muted bus goes on playing, silently.
  virtual bool playing(VoiceId voice) const = 0;

  // A muted bus keeps its voices running without sound, so that unmuting
  // picks them up where they are (a fan loop carries on, nothing restarts).
  virtual void set_bus_muted(std::string_view bus, bool muted) = 0;
  virtual bool bus_muted(std::string_view bus) const = 0;
  virtual void set_bus_volume_db(std::string_view bus, float db) = 0;
  virtual float bus_volume_db(std::string_view bus) const = 0;
};

// The sink the game's sounds go to: the one installed last, or a sink that
// sounds nothing (and answers that nothing plays) when none is.
AudioSink& sink();
// Installs a sink (nullptr returns to the silent one). The caller keeps it
// alive while it is installed.
void install_sink(AudioSink* sink);

// One voice as an object: it remembers what it was given, so its owner can
// read its sound, volume and pitch back, and it disposes of its voice when
// destroyed. Holds a sink it does not own, which must outlive it.
class AudioPlayer {
 public:
  AudioPlayer() = default;
  AudioPlayer(AudioSink& sink, std::string_view name, std::string_view bus = SFX_BUS);
  ~AudioPlayer();
  AudioPlayer(AudioPlayer&& other) noexcept;
  AudioPlayer& operator=(AudioPlayer&& other) noexcept;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  explicit operator bool() const { return _sink != nullptr && _voice != 0; }

  const std::string& name() const { return _name; }
  const std::string& bus() const { return _bus; }

  void set_stream(std::string_view file);
  const std::string& stream() const { return _stream; }
  void set_volume_db(float db);
  float volume_db() const { return _volume_db; }
  void set_pitch_scale(float pitch);
  float pitch_scale() const { return _pitch; }
  void set_loop(Loop loop);

  void play();
  void stop();
  bool playing() const;

 private:
  AudioSink* _sink = nullptr;
  VoiceId _voice = 0;
  std::string _name;
  std::string _bus;
  std::string _stream;
  float _volume_db = 0;
  float _pitch = 1;

  void _release();
};

}  // namespace cranklet::audio
