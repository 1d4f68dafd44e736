// The mixer's cost per audio buffer with a busy run's voices: eight one-shots,
// four rolling loops and the fan, every one at its own pitch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.hpp"

namespace audio = cranklet::audio;

namespace {

audio::SoundRef noise_sound(int rate, std::size_t frames, bool loops) {
  auto sound = std::make_shared<audio::Sound>();
  sound->rate = rate;
  sound->channels = 1;
  sound->loops = loops;
  sound->loop_end = frames;
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < frames; ++i) {
    x = x * 1664525u + 1013904223u;
    sound->samples.push_back(static_cast<float>(x >> 8) / 16777216.0f - 0.5f);
  }
  return sound;
}

void BM_MixBusyRun(benchmark::State& state) {
  audio::Mixer mixer(44100);
  const auto impact = noise_sound(44100, 44100 * 60, false);  // long enough never to end
  const auto loop = noise_sound(22050, 32768, true);
  std::vector<audio::VoiceId> voices;
  for (int i = 0; i < 13; ++i) {
    const auto voice = mixer.add_voice(audio::SFX_BUS);
    mixer.set_sound(voice, i < 8 ? impact : loop);
    mixer.set_pitch(voice, 0.75f + 0.05f * static_cast<float>(i));
    mixer.set_gain(voice, audio::db_to_gain(-20));
    mixer.start(voice);
    voices.push_back(voice);
  }
  std::vector<float> buffer(2 * 1024);
  for (auto _ : state) {
    mixer.render(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBusyRun);

}  // namespace
