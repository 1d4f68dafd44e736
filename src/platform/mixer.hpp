#pragma once
// The software mixer behind the SDL sink, kept free of SDL so that its
// arithmetic is tested on its own.
//
// Why a mixer of our own: the run changes the pitch of its voices all the
// time (a rolling ball's pitch follows its speed every tick, the fan follows
// the fastest fan, every impact has a pitch made of its materials and its
// strength), and SDL2_mixer can only play chunks at their stored rate.
// Caching resampled copies would need one copy per pitch actually used (an
// unbounded set, or audibly stepped pitches) and could not bend the pitch of
// a loop that is already playing. Resampling each voice while mixing costs a
// few multiply-adds per output sample for the dozen voices a run has at
// most, bends pitch smoothly on a playing voice and keeps a loop's wrap
// seamless, because the interpolation reads across the loop point.
//
// Each voice reads its sound at pitch × sound rate ÷ output rate source
// frames per output frame, interpolating linearly between neighbouring
// frames. Gains glide to a new value over a few milliseconds instead of
// jumping (a jump in the middle of a waveform clicks); a stop fades out over
// the same time; a start is immediate, so attacks stay sharp. The sum of all
// voices is clamped to −1..1.
//
// Not thread-safe: the owner serialises calls with render().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace cranklet::audio {

// Decoded sound: interleaved samples in −1..1, one or two channels. A sound
// that loops repeats frames [loop_start, loop_end) after its first pass.
struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  bool loops = false;
  std::size_t loop_start = 0;
  std::size_t loop_end = 0;  // exclusive; the frame count when the whole sound loops

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};
using SoundRef = std::shared_ptr<const Sound>;

class Mixer {
 public:
  // Output is stereo at this rate (frames per second).
  explicit Mixer(int output_rate);

  int output_rate() const { return _rate; }

  VoiceId add_voice(std::string_view bus);
  void remove_voice(VoiceId voice);
  bool has_voice(VoiceId voice) const;

  void set_sound(VoiceId voice, SoundRef sound);  // stops the voice
  void set_gain(VoiceId voice, float gain);
  void set_pitch(VoiceId voice, float pitch);
  void set_loop(VoiceId voice, Loop loop);
  void start(VoiceId voice);  // from the beginning; nothing without a sound
  void stop(VoiceId voice);
  bool playing(VoiceId voice) const;
  // The voice's read position in source frames (tests look at loops with it).
  double position(VoiceId voice) const;

  void set_bus_muted(std::string_view bus, bool muted);
  bool bus_muted(std::string_view bus) const;
  void set_bus_gain(std::string_view bus, float gain);
  float bus_gain(std::string_view bus) const;

  // Writes `frames` stereo frames (2 × frames floats), replacing what is there.
  void render(float* out, std::size_t frames);

  // Frames rendered so far.
  std::uint64_t frames_rendered() const { return _frames_rendered; }

 private:
  struct Bus {
    std::string name;
    float gain = 1;
    bool muted = false;
  };
  struct Voice {
    VoiceId id = 0;
    std::size_t bus = 0;
    SoundRef sound;
    float gain = 1;
    float pitch = 1;
    Loop loop = Loop::as_sound;
    bool playing = false;
    bool sounding = false;  // playing, or fading out after a stop
    double position = 0;
    float current_gain = 0;
  };

  int _rate;
  float _glide_step;  // gain change per output frame
  std::vector<Bus> _buses;
  std::vector<Voice> _voices;
  VoiceId _next_id = 1;
  std::uint64_t _frames_rendered = 0;

  Voice* _find(VoiceId voice);
  const Voice* _find(VoiceId voice) const;
  std::size_t _bus_index(std::string_view name);
  const Bus* _find_bus(std::string_view name) const;
  float _target_gain(const Voice& voice) const;
  void _mix_voice(Voice& voice, float* out, std::size_t frames);
};

}  // namespace cranklet::audio
