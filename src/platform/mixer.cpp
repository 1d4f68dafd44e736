/*
 * Mixes any number of pitched voices into one stereo buffer. The setters only change the state of
 * a voice or bus; the sound itself is made in render(), which adds up the sounding voices through
 * _mix_voice() and clamps the sum. A voice carries its read position and current gain from one
 * render() to the next, so block borders are not heard. Two flags drive its life: playing is what
 * the caller asked for, sounding is whether it still has to be mixed, which outlasts playing
 * during the fade after a stop.
 */
#include "platform/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet::audio {

namespace {

// Long enough to hide the step of a gain change, short enough that a stop
// still sounds like a stop.
constexpr double GLIDE_SECONDS = 0.004;

// The frames a voice repeats, end exclusive. A 1000-frame sound with loop points 200 and 900 gives
// [200, 900); the same sound without its own loop, forced with Loop::on, gives [0, 1000).
struct LoopSpan {
  bool loops = false;
  std::size_t start = 0;
  std::size_t end = 0;
};

LoopSpan loop_span(const Sound& sound, Loop mode) {
  const std::size_t frames = sound.frames();
  LoopSpan span;
  span.loops = mode == Loop::on || (mode == Loop::as_sound && sound.loops);
  span.start = 0;
  span.end = frames;
  // A sound's own loop points are used when they make sense; forcing a loop
  // on a sound without them loops the whole of it.
  if (span.loops && sound.loops && sound.loop_start < sound.loop_end && sound.loop_end <= frames) {
    span.start = sound.loop_start;
    span.end = sound.loop_end;
  }
  return span;
}

}  // namespace

// The glide step is the gain change per output frame for a full 0 to 1 move in GLIDE_SECONDS. At
// 44100 that is 1 / 176.4, about 0.0057; a change of half the size takes half the time.
Mixer::Mixer(int output_rate)
    : _rate(output_rate > 0 ? output_rate : 44100),
      _glide_step(static_cast<float>(1.0 / (GLIDE_SECONDS * (output_rate > 0 ? output_rate : 44100)))) {}

Mixer::Voice* Mixer::_find(VoiceId voice) {
  for (auto& v : _voices)
    if (v.id == voice) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::_find(VoiceId voice) const {
  for (const auto& v : _voices)
    if (v.id == voice) return &v;
  return nullptr;
}

// Creates the bus on first use, so a bus can be muted before it has a voice. Voices keep the
// index, which stays valid because buses are never removed or reordered.
std::size_t Mixer::_bus_index(std::string_view name) {
  for (std::size_t i = 0; i < _buses.size(); ++i)
    if (_buses[i].name == name) return i;
  _buses.push_back(Bus{std::string(name)});
  return _buses.size() - 1;
}

const Mixer::Bus* Mixer::_find_bus(std::string_view name) const {
  for (const auto& b : _buses)
    if (b.name == name) return &b;
  return nullptr;
}

VoiceId Mixer::add_voice(std::string_view bus) {
  Voice v;
  v.id = _next_id++;
  // After the counter wraps, 0 is skipped, so no voice is ever given that id.
  if (_next_id == 0) _next_id = 1;
  v.bus = _bus_index(bus);
  _voices.push_back(std::move(v));
  return _voices.back().id;
}

void Mixer::remove_voice(VoiceId voice) {
  std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool Mixer::has_voice(VoiceId voice) const { return _find(voice) != nullptr; }

void Mixer::set_sound(VoiceId voice, SoundRef sound) {
  if (auto* v = _find(voice)) {
    v->sound = std::move(sound);
    v->playing = v->sounding = false;
    // The old position could lie past the end of the new sound, and _mix_voice() reads at it
    // unchecked.
    v->position = 0;
    v->current_gain = 0;
  }
}

void Mixer::set_gain(VoiceId voice, float gain) {
  if (auto* v = _find(voice)) v->gain = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}

void Mixer::set_pitch(VoiceId voice, float pitch) {
  if (auto* v = _find(voice)) v->pitch = clamp_pitch(pitch);
}

void Mixer::set_loop(VoiceId voice, Loop loop) {
  if (auto* v = _find(voice)) v->loop = loop;
}

void Mixer::start(VoiceId voice) {
  auto* v = _find(voice);
  if (v == nullptr || !v->sound || v->sound->frames() == 0) return;
  v->playing = v->sounding = true;
  v->position = 0;
  // Begins at the full target gain, without a glide, to keep the attack sharp. A voice that was
  // already playing starts over.
  v->current_gain = _target_gain(*v);
}

void Mixer::stop(VoiceId voice) {
  if (auto* v = _find(voice)) {
    v->playing = false;
    // A voice that is already silent, on a muted bus for example, has nothing to fade and ends at
    // once.
    if (v->current_gain <= 0) v->sounding = false;
  }
}

bool Mixer::playing(VoiceId voice) const {
  const auto* v = _find(voice);
  return v != nullptr && v->playing;
}

double Mixer::position(VoiceId voice) const {
  const auto* v = _find(voice);
  return v != nullptr ? v->position : 0.0;
}

void Mixer::set_bus_muted(std::string_view bus, bool muted) { _buses[_bus_index(bus)].muted = muted; }

bool Mixer::bus_muted(std::string_view bus) const {
  const auto* b = _find_bus(bus);
  return b != nullptr && b->muted;
}

void Mixer::set_bus_gain(std::string_view bus, float gain) {
  _buses[_bus_index(bus)].gain = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}

float Mixer::bus_gain(std::string_view bus) const {
  const auto* b = _find_bus(bus);
  return b != nullptr ? b->gain : 1.0f;
}

// A stopped voice aims for 0, which is what makes it fade. A muted one does too but keeps playing,
// so its position moves on and unmuting picks it up further along.
float Mixer::_target_gain(const Voice& voice) const {
  if (!voice.playing) return 0;
  const Bus& bus = _buses[voice.bus];
  return bus.muted ? 0.0f : voice.gain * bus.gain;
}

void Mixer::_mix_voice(Voice& voice, float* out, std::size_t frames) {
  const Sound& sound = *voice.sound;
  const std::size_t count = sound.frames();
  if (count == 0 || (sound.channels != 1 && sound.channels != 2) || sound.rate <= 0) {
    voice.playing = voice.sounding = false;
    return;
  }
  const LoopSpan span = loop_span(sound, voice.loop);
  // Source frames per output frame: a 22050 Hz sound at pitch 1 and output rate 44100 moves 0.5
  // frames each time, so every second output frame lies halfway between two source frames.
  const double step = static_cast<double>(voice.pitch) * sound.rate / _rate;
  const float target = _target_gain(voice);
  const float* data = sound.samples.data();
  const bool stereo = sound.channels == 2;
  float gain = voice.current_gain;
  double position = voice.position;

  for (std::size_t f = 0; f < frames; ++f) {
    if (gain < target)
      gain = std::min(target, gain + _glide_step);
    else if (gain > target)
      gain = std::max(target, gain - _glide_step);
    // Checked after the glide, so a stopped voice is dropped only once its fade has reached
    // silence.
    if (!voice.playing && gain <= 0) {
      voice.sounding = false;
      break;
    }
    const auto index = static_cast<std::size_t>(position);
    const auto t = static_cast<float>(position - static_cast<double>(index));
    std::size_t next = index + 1;
    if (span.loops && next >= span.end) next = span.start;  // read across the loop point
    float left;
    float right;
    if (stereo) {
      const float a0 = data[2 * index], a1 = data[2 * index + 1];
      // Past the last frame of a sound that does not loop there is nothing to read, so it blends
      // towards 0.
      const float b0 = next < count ? data[2 * next] : 0.0f;
      const float b1 = next < count ? data[2 * next + 1] : 0.0f;
      left = a0 + (b0 - a0) * t;
      right = a1 + (b1 - a1) * t;
    } else {
      const float a = data[index];
      const float b = next < count ? data[next] : 0.0f;
      left = right = a + (b - a) * t;
    }
    out[2 * f] += left * gain;
    out[2 * f + 1] += right * gain;

    position += step;
    if (span.loops) {
      if (position >= static_cast<double>(span.end)) {
        const double length = static_cast<double>(span.end - span.start);
        // Keeps the fraction, so the loop stays in tune: with [200, 900), position 901.5 becomes
        // 201.5. fmod rather than one subtraction, because a step may be longer than the loop.
        position = static_cast<double>(span.start) + std::fmod(position - static_cast<double>(span.start), length);
      }
    } else if (position >= static_cast<double>(count)) {
      voice.playing = voice.sounding = false;
      position = 0;
      break;
    }
  }
  voice.current_gain = gain;
  voice.position = position;
}

void Mixer::render(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (auto& voice : _voices) {
    if (!voice.sounding || !voice.sound) continue;
    _mix_voice(voice, out, frames);
  }
  // Clamped only after all voices are in: 0.8 + 0.7 - 0.6 comes out as 0.9, which clamping after
  // each voice would spoil.
  for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  _frames_rendered += frames;
}

}  // namespace cranklet::audio
