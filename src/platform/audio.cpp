#include "platform/audio.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cranklet::audio {

namespace {

constexpr float SILENT_DB = -80.0f;
constexpr float LOUDEST_DB = 24.0f;

// Sounds nothing and answers that nothing plays: what the game hears before
// (or without) an audio device.
class SilentSink final : public AudioSink {
 public:
  bool preload(std::string_view) override { return false; }
  // Ids count up from 1 because 0 means no voice; a player made on this sink therefore tests true
  // although it sounds nothing.
  VoiceId create_voice(std::string_view, std::string_view) override { return ++_last; }
  void dispose_voice(VoiceId) override {}
  void set_sound(VoiceId, std::string_view) override {}
  void set_volume_db(VoiceId, float) override {}
  void set_pitch(VoiceId, float) override {}
  void set_loop(VoiceId, Loop) override {}
  void play(VoiceId) override {}
  void stop(VoiceId) override {}
  bool playing(VoiceId) const override { return false; }
  void set_bus_muted(std::string_view, bool) override {}
  bool bus_muted(std::string_view) const override { return false; }
  void set_bus_volume_db(std::string_view, float) override {}
  float bus_volume_db(std::string_view) const override { return 0; }

 private:
  VoiceId _last = 0;
};

SilentSink& silent_sink() {
  static SilentSink silent;
  return silent;
}

AudioSink* installed = nullptr;

}  // namespace

float db_to_gain(float db) {
  // The cut-off gives exact zero, where the formula would still give 0.0001 at −80 dB. At +30 dB
  // the cap applies: 10^(24/20) is about 15.8.
  if (std::isnan(db) || db <= SILENT_DB) return 0.0f;
  return std::pow(10.0f, std::min(db, LOUDEST_DB) / 20.0f);
}

float gain_to_db(float gain) {
  // Written as a negated comparison so that a NaN gain also lands on the floor.
  if (!(gain > 0.0f)) return SILENT_DB;
  return std::max(SILENT_DB, 20.0f * std::log10(gain));
}

float clamp_pitch(float pitch) {
  // NaN must be caught first: its comparisons are all false, so std::clamp would hand it back.
  if (std::isnan(pitch)) return 1.0f;
  return std::clamp(pitch, 1.0f / 16.0f, 16.0f);
}

bool valid_sound_name(std::string_view file) {
  if (!file.starts_with("audio/")) return false;
  if (file.find('\\') != std::string_view::npos || file.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is seen: for "audio/" the second pass starts at 6,
  // the size, finds an empty step and refuses the name.
  while (start <= file.size()) {
    const std::size_t end = std::min(file.find('/', start), file.size());
    const std::string_view step = file.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

AudioSink& sink() { return installed != nullptr ? *installed : silent_sink(); }

void install_sink(AudioSink* sink) { installed = sink; }

AudioPlayer::AudioPlayer(AudioSink& sink, std::string_view name, std::string_view bus)
    : _sink(&sink), _voice(sink.create_voice(name, bus)), _name(name), _bus(bus) {}

AudioPlayer::~AudioPlayer() { _release(); }

// Clearing the source's sink and voice leaves a single owner, so its destructor disposes of
// nothing.
AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept
    : _sink(std::exchange(other._sink, nullptr)),
      _voice(std::exchange(other._voice, 0)),
      _name(std::move(other._name)),
      _bus(std::move(other._bus)),
      _stream(std::move(other._stream)),
      _volume_db(other._volume_db),
      _pitch(other._pitch) {}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
  if (this != &other) {
    // The voice held so far has to go before its id is overwritten, or nothing could dispose of
    // it.
    _release();
    _sink = std::exchange(other._sink, nullptr);
    _voice = std::exchange(other._voice, 0);
    _name = std::move(other._name);
    _bus = std::move(other._bus);
    _stream = std::move(other._stream);
    _volume_db = other._volume_db;
    _pitch = other._pitch;
  }
  return *this;
}

void AudioPlayer::_release() {
  if (_sink != nullptr && _voice != 0) _sink->dispose_voice(_voice);
  _sink = nullptr;
  _voice = 0;
}

void AudioPlayer::set_stream(std::string_view file) {
  _stream = std::string(file);
  if (*this) _sink->set_sound(_voice, file);
}

void AudioPlayer::set_volume_db(float db) {
  _volume_db = db;
  if (*this) _sink->set_volume_db(_voice, db);
}

void AudioPlayer::set_pitch_scale(float pitch) {
  // The clamped value is kept, so pitch_scale() may differ from what was passed; volume_db()
  // returns its value as given.
  _pitch = clamp_pitch(pitch);
  if (*this) _sink->set_pitch(_voice, _pitch);
}

// Not remembered here: without a voice the request is lost.
void AudioPlayer::set_loop(Loop loop) {
  if (*this) _sink->set_loop(_voice, loop);
}

void AudioPlayer::play() {
  if (*this) _sink->play(_voice);
}

void AudioPlayer::stop() {
  if (*this) _sink->stop(_voice);
}

bool AudioPlayer::playing() const { return *this && _sink->playing(_voice); }

}  // namespace cranklet::audio
