/*
 * Decodes packaged sounds into float samples and plays them through one software mixer that the
 * SDL audio callback drives. decode_sound() picks a decoder by extension; SdlAudio::_sound() runs
 * it on the first use of a name and keeps the result. The mixer is shared with SDL's audio thread,
 * so voice and bus methods hold a Lock while they use it, whereas the sound and bus volume maps
 * stay outside the lock because the callback does not touch them. open() starts the callback and
 * close() ends it.
 */
#include "platform/sdl/audio.hpp"

// The decoder itself comes from Debian's libstb, which holds stb_vorbis
// compiled once with its default options.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace cranklet::sdl {

namespace {

// Only the text is lowered, so the suffix must be given in lower case: "A.OGG" matches ".ogg" but
// not ".OGG".
bool ends_with_nocase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const auto tail = text.substr(text.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
  });
}

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The first loop of a WAV's "smpl" chunk, as [start, end) in frames; SDL's
// loader skips that chunk, so it is read here.
bool wav_loop(std::string_view bytes, std::size_t& start, std::size_t& end) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = le32(p + at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the bytes, so the subtraction cannot wrap. A chunk that
    // claims more than is left ends the search.
    if (size > bytes.size() - body) return false;
    if (std::memcmp(p + at, "smpl", 4) == 0) {
      // The fixed part takes 36 bytes, with the loop count at offset 28, and one loop record takes
      // 24 more, so a chunk under 60 bytes cannot hold a loop.
      if (size < 36 + 24 || le32(p + body + 28) == 0) return false;
      const std::uint32_t first = le32(p + body + 36 + 8);
      const std::uint32_t last = le32(p + body + 36 + 12);  // inclusive
      if (last < first) return false;
      start = first;
      // A loop from frame 100 to 199 in the file becomes [100, 200), which is 100 frames long.
      end = std::size_t(last) + 1;
      return true;
    }
    // Chunk bodies are padded to an even length: a size of 7 moves on by 8, or the next tag would
    // be read one byte early.
    at = body + size + (size & 1);
  }
  return false;
}

DecodedSound failure(std::string message) { return {nullptr, std::move(message)}; }

DecodedSound decode_ogg(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return failure("too large");
  int channels = 0;
  int rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &channels, &rate, &pcm);
  // stb_vorbis allocates pcm with malloc, so each way out from here has to free it.
  if (frames < 0 || pcm == nullptr) {
    std::free(pcm);
    return failure("not a readable Ogg Vorbis stream");
  }
  if (channels < 1 || channels > 2 || rate <= 0) {
    std::free(pcm);
    return failure("only mono and stereo sounds are played");
  }
  auto sound = std::make_shared<audio::Sound>();
  sound->rate = rate;
  sound->channels = channels;
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  sound->samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) sound->samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
  std::free(pcm);
  if (sound->samples.empty()) return failure("the sound is empty");
  return {sound, {}};
}

DecodedSound decode_wav(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return failure("too large");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return failure(SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw itself, on failure too, so it is not closed here.
  if (SDL_LoadWAV_RW(rw, 1, &spec, &data, &length) == nullptr) return failure(SDL_GetError());
  if (spec.channels < 1 || spec.channels > 2 || spec.freq <= 0) {
    SDL_FreeWAV(data);
    return failure("only mono and stereo sounds are played");
  }
  // Whatever the file holds (8, 16, 24, 32 bits, float), the mixer reads floats.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
    SDL_FreeWAV(data);
    return failure(SDL_GetError());
  }
  // SDL converts in place, so the buffer needs room for the largest form the data takes on the
  // way, len_mult times the input. One 8-bit sample, for example, ends as a four-byte float.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return failure(SDL_GetError());
  const std::size_t converted = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;

  auto sound = std::make_shared<audio::Sound>();
  sound->rate = spec.freq;
  sound->channels = spec.channels;
  sound->samples.resize(converted / sizeof(float));
  std::memcpy(sound->samples.data(), buffer.data(), sound->samples.size() * sizeof(float));
  sound->samples.resize(sound->frames() * static_cast<std::size_t>(sound->channels));  // whole frames only
  if (sound->samples.empty()) return failure("the sound is empty");
  std::size_t start = 0;
  std::size_t end = 0;
  if (wav_loop(bytes, start, end)) {
    // The loop points come from the file and may lie past its sound: with 1000 frames, [200, 1500)
    // is cut to [200, 1000), while a loop that starts at 1000 or later is dropped. The conversion
    // keeps the rate, so frame numbers still fit.
    end = std::min(end, sound->frames());
    if (start < end) {
      sound->loops = true;
      sound->loop_start = start;
      sound->loop_end = end;
    }
  }
  return {sound, {}};
}

}  // namespace

DecodedSound decode_sound(std::string_view name, std::string_view bytes) {
  if (ends_with_nocase(name, ".ogg")) return decode_ogg(bytes);
  if (ends_with_nocase(name, ".wav")) return decode_wav(bytes);
  return failure("not an .ogg or .wav file");
}

// Holds off the audio callback while the mixer changes.
class SdlAudio::Lock {
 public:
  // Device 0 means none is open, so no callback runs and there is nothing to hold off.
  explicit Lock(SDL_AudioDeviceID device) : _device(device) {
    if (_device != 0) SDL_LockAudioDevice(_device);
  }
  ~Lock() {
    if (_device != 0) SDL_UnlockAudioDevice(_device);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  SDL_AudioDeviceID _device;
};

// The mixer takes its rate from _options, not from the moved parameter, which relies on _options
// being declared before _mixer.
SdlAudio::SdlAudio(AudioOptions options) : _options(std::move(options)), _mixer(_options.rate) {
  _mixer.set_bus_muted(audio::SFX_BUS, false);  // the bus exists from the start
}

// Ends the callback first, since it holds a raw pointer to this object and would otherwise render
// from a destroyed mixer.
SdlAudio::~SdlAudio() { close(); }

// Does nothing when the device is already open. A failure to open the device shuts the audio
// subsystem down again, so a later call starts over.
bool SdlAudio::open() {
  if (_device != 0) return true;
  _error.clear();
  if (!_subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      _error = std::string("no audio: ") + SDL_GetError();
      log_warning("Sound is off (" + _error + ")");
      return false;
    }
    _subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = _mixer.output_rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(_options.buffer_frames, 64, 8192));
  want.callback = &SdlAudio::_callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the
  // callback always mixes float stereo at our rate.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    _error = std::string("no audio device: ") + SDL_GetError();
    log_warning("Sound is off (" + _error + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
    return false;
  }
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

// The device goes before the subsystem it belongs to. The mixer is left as it is, so its voices
// and buses are still there for a later open().
void SdlAudio::close() {
  if (_device != 0) {
    SDL_CloseAudioDevice(_device);
    _device = 0;
  }
  if (_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
  }
}

// Runs on SDL's audio thread while SDL holds the device lock, the same one Lock takes, so it needs
// no lock of its own. A stereo float frame is 8 bytes: a length of 8192 renders 1024 frames.
void SdlAudio::_callback(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const std::size_t frames = static_cast<std::size_t>(std::max(0, length)) / (2 * sizeof(float));
  audio._mixer.render(reinterpret_cast<float*>(stream), frames);
}

std::uint64_t SdlAudio::frames_rendered() const {
  Lock lock(_device);
  return _mixer.frames_rendered();
}

// The name is checked before it is joined to the data root, so a refused one does not reach the
// file system. Each kind of failure stores null, and the file is not tried again while this object
// lives.
audio::SoundRef SdlAudio::_sound(std::string_view file) {
  if (auto it = _sounds.find(file); it != _sounds.end()) return it->second;
  audio::SoundRef sound;
  if (!audio::valid_sound_name(file)) {
    log_warning("Sound \"" + std::string(file) + "\" refused: not a packaged sound name");
  } else {
    const auto read = files::read(files::join(_options.data_root, file));
    if (!read) {
      log_warning("Sound \"" + std::string(file) + "\" unreadable: " + read.error);
    } else if (auto decoded = decode_sound(file, read.data); !decoded) {
      log_warning("Sound \"" + std::string(file) + "\" undecodable: " + decoded.error);
    } else {
      sound = decoded.sound;
    }
  }
  _sounds.emplace(std::string(file), sound);
  return sound;
}

bool SdlAudio::preload(std::string_view file) { return _sound(file) != nullptr; }

audio::VoiceId SdlAudio::create_voice(std::string_view, std::string_view bus) {
  Lock lock(_device);
  return _mixer.add_voice(bus);
}

void SdlAudio::dispose_voice(audio::VoiceId voice) {
  Lock lock(_device);
  _mixer.remove_voice(voice);
}

void SdlAudio::set_sound(audio::VoiceId voice, std::string_view file) {
  audio::SoundRef sound = file.empty() ? nullptr : _sound(file);  // decoded outside the lock
  Lock lock(_device);
  _mixer.set_sound(voice, std::move(sound));
}

void SdlAudio::set_volume_db(audio::VoiceId voice, float db) {
  Lock lock(_device);
  _mixer.set_gain(voice, audio::db_to_gain(db));
}

void SdlAudio::set_pitch(audio::VoiceId voice, float pitch) {
  Lock lock(_device);
  _mixer.set_pitch(voice, pitch);
}

void SdlAudio::set_loop(audio::VoiceId voice, audio::Loop loop) {
  Lock lock(_device);
  _mixer.set_loop(voice, loop);
}

// A start asked for without a device is dropped, not kept for a later open().
void SdlAudio::play(audio::VoiceId voice) {
  if (_device == 0) return;  // nothing would ever end it
  Lock lock(_device);
  _mixer.start(voice);
}

void SdlAudio::stop(audio::VoiceId voice) {
  Lock lock(_device);
  _mixer.stop(voice);
}

bool SdlAudio::playing(audio::VoiceId voice) const {
  if (_device == 0) return false;
  Lock lock(_device);
  return _mixer.playing(voice);
}

void SdlAudio::set_bus_muted(std::string_view bus, bool muted) {
  Lock lock(_device);
  _mixer.set_bus_muted(bus, muted);
}

bool SdlAudio::bus_muted(std::string_view bus) const {
  Lock lock(_device);
  return _mixer.bus_muted(bus);
}

// The level is also kept in decibels, so that bus_volume_db() gives back the number that was set
// and not one worked out from the gain.
void SdlAudio::set_bus_volume_db(std::string_view bus, float db) {
  _bus_db[std::string(bus)] = db;
  Lock lock(_device);
  _mixer.set_bus_gain(bus, audio::db_to_gain(db));
}

float SdlAudio::bus_volume_db(std::string_view bus) const {
  auto it = _bus_db.find(bus);
  return it != _bus_db.end() ? it->second : 0.0f;
}

}  // namespace cranklet::sdl
