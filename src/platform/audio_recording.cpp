/*
 * Simulates voices and buses in memory and logs what happens to them. Calls change a voice's state
 * first or log it first depending on which sound the entry must name, and each entry copies the
 * voice as it is then. play() opens a voice's run, and stop(), advance() or finish() closes it,
 * with stop and end kept apart in the log. Bus settings are stored but do not affect voices or the
 * log.
 */
#include "platform/audio_recording.hpp"

#include <algorithm>

namespace cranklet::audio {

VoiceState* RecordingSink::_find(VoiceId voice) {
  auto it = _voices.find(voice);
  return it != _voices.end() ? &it->second : nullptr;
}

void RecordingSink::_record(AudioCall::Kind kind, const VoiceState& voice) {
  // Copies the fields, so an entry stays as it was when the voice later changes or is disposed of.
  _calls.push_back(AudioCall{kind, voice.name, voice.bus, voice.file, voice.volume_db, voice.pitch});
}

bool RecordingSink::_loops(const VoiceState& voice) const {
  // A forced setting wins over the sound's own; a sound with no registered length counts as not
  // looping.
  if (voice.loop != Loop::as_sound) return voice.loop == Loop::on;
  auto it = _lengths.find(voice.file);
  return it != _lengths.end() && it->second.loops;
}

bool RecordingSink::preload(std::string_view file) {
  return valid_sound_name(file) && std::find(_missing.begin(), _missing.end(), file) == _missing.end();
}

VoiceId RecordingSink::create_voice(std::string_view name, std::string_view bus) {
  const VoiceId id = _next++;
  _voices[id] = VoiceState{std::string(name), std::string(bus)};
  _buses.try_emplace(std::string(bus));
  return id;
}

void RecordingSink::dispose_voice(VoiceId voice) {
  // Must come before the erase, since stop() looks the voice up to log its stop.
  stop(voice);
  _voices.erase(voice);
}

void RecordingSink::set_sound(VoiceId voice, std::string_view file) {
  if (auto* v = _find(voice)) {
    // Stopping first makes the stop entry name the old file. This happens even when the new file
    // is the same one.
    stop(voice);
    v->file = std::string(file);
  }
}

void RecordingSink::set_volume_db(VoiceId voice, float db) {
  auto* v = _find(voice);
  // Setting the same value again logs nothing, and a change on a voice at rest is stored without
  // an entry.
  if (v == nullptr || v->volume_db == db) return;
  v->volume_db = db;
  if (v->playing) _record(AudioCall::Kind::change, *v);
}

void RecordingSink::set_pitch(VoiceId voice, float pitch) {
  auto* v = _find(voice);
  // Clamped before the comparison: going from 16 to 20 is no change, as 20 becomes 16.
  pitch = clamp_pitch(pitch);
  if (v == nullptr || v->pitch == pitch) return;
  v->pitch = pitch;
  if (v->playing) _record(AudioCall::Kind::change, *v);
}

void RecordingSink::set_loop(VoiceId voice, Loop loop) {
  if (auto* v = _find(voice)) v->loop = loop;
}

void RecordingSink::play(VoiceId voice) {
  auto* v = _find(voice);
  // Like the real sink: a voice without a readable sound stays silent.
  if (v == nullptr || v->file.empty() || !preload(v->file)) return;
  // A voice already playing restarts from zero and logs a second start with no stop between.
  v->playing = true;
  v->played_seconds = 0;
  _record(AudioCall::Kind::start, *v);
}

void RecordingSink::stop(VoiceId voice) {
  auto* v = _find(voice);
  if (v == nullptr || !v->playing) return;
  v->playing = false;
  _record(AudioCall::Kind::stop, *v);
}

bool RecordingSink::playing(VoiceId voice) const {
  auto it = _voices.find(voice);
  return it != _voices.end() && it->second.playing;
}

void RecordingSink::set_bus_muted(std::string_view bus, bool muted) {
  // try_emplace keeps an existing bus, so muting does not reset its volume.
  auto it = _buses.try_emplace(std::string(bus)).first;
  it->second.muted = muted;
}

bool RecordingSink::bus_muted(std::string_view bus) const {
  auto it = _buses.find(bus);
  return it != _buses.end() && it->second.muted;
}

void RecordingSink::set_bus_volume_db(std::string_view bus, float db) {
  auto it = _buses.try_emplace(std::string(bus)).first;
  it->second.volume_db = db;
}

float RecordingSink::bus_volume_db(std::string_view bus) const {
  auto it = _buses.find(bus);
  return it != _buses.end() ? it->second.volume_db : 0.0f;
}

std::vector<AudioCall> RecordingSink::starts() const {
  std::vector<AudioCall> out;
  for (const auto& call : _calls)
    if (call.kind == AudioCall::Kind::start) out.push_back(call);
  return out;
}

const VoiceState* RecordingSink::voice(std::string_view name) const {
  const VoiceState* found = nullptr;
  // The map runs in ascending id order and ids grow, so the last match is the newest voice.
  for (const auto& [id, state] : _voices)
    if (state.name == name) found = &state;
  return found;
}

std::size_t RecordingSink::playing_count() const {
  return static_cast<std::size_t>(
      std::count_if(_voices.begin(), _voices.end(), [](const auto& entry) { return entry.second.playing; }));
}

void RecordingSink::set_length(std::string_view file, double seconds, bool loops) {
  _lengths[std::string(file)] = Length{seconds, loops};
}

void RecordingSink::set_missing(std::string_view file) { _missing.emplace_back(file); }

// Time adds up across calls: with a length of 0.5, two steps of 0.3 reach 0.6 and end the voice on
// the second. Looping voices gather time without ending, so one switched to Loop::off later can
// end at the next step.
void RecordingSink::advance(double seconds) {
  for (auto& [id, v] : _voices) {
    if (!v.playing) continue;
    v.played_seconds += seconds;
    if (_loops(v)) continue;
    auto it = _lengths.find(v.file);
    if (it != _lengths.end() && v.played_seconds >= it->second.seconds) {
      v.playing = false;
      _record(AudioCall::Kind::end, v);
    }
  }
}

// Applies to every playing voice of that name, looping ones included.
void RecordingSink::finish(std::string_view name) {
  for (auto& [id, v] : _voices) {
    if (v.name == name && v.playing) {
      v.playing = false;
      _record(AudioCall::Kind::end, v);
    }
  }
}

}  // namespace cranklet::audio
