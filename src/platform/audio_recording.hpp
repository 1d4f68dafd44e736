#pragma once
// A sink for tests: it sounds nothing and writes down every start, stop,
// end and change of a playing voice with the voice's sound, volume and
// pitch at that moment, and can be asked for the current state of a voice.
//
// Time does not pass by itself. A test gives sounds a length with
// set_length and moves time on with advance(); a voice whose sound has no
// length plays until it is stopped or finish() ends it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace cranklet::audio {

struct VoiceState {
  std::string name;
  std::string bus;
  std::string file;
  float volume_db = 0;
  float pitch = 1;
  Loop loop = Loop::as_sound;
  bool playing = false;
  double played_seconds = 0;  // since the last play()
};

struct AudioCall {
  // start: play(); stop: stop() or dispose of a playing voice, or a new sound
  // on it; end: the sound ran out; change: volume or pitch set while playing.
  enum class Kind { start, stop, end, change };
  Kind kind = Kind::start;
  std::string voice;
  std::string bus;
  std::string file;
  float volume_db = 0;
  float pitch = 1;
};

class RecordingSink final : public AudioSink {
 public:
  bool preload(std::string_view file) override;
  VoiceId create_voice(std::string_view name, std::string_view bus) override;
  void dispose_voice(VoiceId voice) override;
  void set_sound(VoiceId voice, std::string_view file) override;
  void set_volume_db(VoiceId voice, float db) override;
  void set_pitch(VoiceId voice, float pitch) override;
  void set_loop(VoiceId voice, Loop loop) override;
  void play(VoiceId voice) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice) const override;
  void set_bus_muted(std::string_view bus, bool muted) override;
  bool bus_muted(std::string_view bus) const override;
  void set_bus_volume_db(std::string_view bus, float db) override;
  float bus_volume_db(std::string_view bus) const override;

  // ---- For the test. ----
  const std::vector<AudioCall>& calls() const { return _calls; }
  void clear_calls() { _calls.clear(); }
  // The starts only, in order.
  std::vector<AudioCall> starts() const;

  // A live voice by its name (the last made of that name); nullptr when none.
  const VoiceState* voice(std::string_view name) const;
  std::size_t voice_count() const { return _voices.size(); }
  std::size_t playing_count() const;

  // The sound's length in seconds, and whether it loops by itself.
  void set_length(std::string_view file, double seconds, bool loops = false);
  // Files that preload() and play() treat as missing.
  void set_missing(std::string_view file);
  // Moves time on: voices whose sound has a length and does not loop end.
  void advance(double seconds);
  // Ends a playing voice as if its sound had run out.
  void finish(std::string_view name);

 private:
  struct Length {
    double seconds = 0;
    bool loops = false;
  };
  struct Bus {
    bool muted = false;
    float volume_db = 0;
  };
  std::map<VoiceId, VoiceState> _voices;
  std::map<std::string, Length, std::less<>> _lengths;
  std::vector<std::string> _missing;
  std::map<std::string, Bus, std::less<>> _buses;
  std::vector<AudioCall> _calls;
  VoiceId _next = 1;

  VoiceState* _find(VoiceId voice);
  bool _loops(const VoiceState& voice) const;
  void _record(AudioCall::Kind kind, const VoiceState& voice);
};

}  // namespace cranklet::audio
