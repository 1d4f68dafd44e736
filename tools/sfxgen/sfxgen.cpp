// Makes the run's sound effects from nothing but arithmetic and writes them
// under audio/sfx/: the impacts as OGG Vorbis, the loops and the small
// one-shots as WAV. Run by hand when a sound is to change; the files it
// writes are committed, so a build never needs an encoder.
//
//   cranklet-sfxgen [--out FOLDER] [--report]
//
// The output is the same on every run (fixed seeds, fixed stream serials).
// --report prints duration, peak, RMS, spectral centroid and, for loops, how
// well the last sample leads into the first.
//
// Impacts are struck bodies: a few exponentially decaying partials (their
// ratios give wood, metal or glass) over a short filtered noise burst for
// the moment of contact. Loops are made in the frequency domain with whole
// cycles per loop only, so they are periodic by construction and wrap with
// no seam at all.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace {

using Samples = std::vector<float>;
constexpr double PI = 3.14159265358979323846;

// ---- Randomness: the engine's raw output only, so every platform agrees. ----

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _engine(seed) {}
  double uniform() { return static_cast<double>(_engine()) / 4294967296.0; }  // 0..1
  double white() { return 2 * uniform() - 1; }

 private:
  std::mt19937 _engine;
};

// ---- Filters for the one-shots (biquads after the audio cookbook). ----

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  static Biquad make(int kind, double rate, double freq, double q) {
    const double w = 2 * PI * freq / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    double b0, b1, b2;
    if (kind == 0) {  // low-pass
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    } else if (kind == 1) {  // high-pass
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    } else {  // band-pass, 0 dB peak
      b0 = alpha, b1 = 0, b2 = -alpha;
    }
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = -2 * c / a0, f.a2 = (1 - alpha) / a0;
    return f;
  }
  static Biquad low_pass(double rate, double freq, double q = 0.707) { return make(0, rate, freq, q); }
  static Biquad high_pass(double rate, double freq, double q = 0.707) { return make(1, rate, freq, q); }
  static Biquad band_pass(double rate, double freq, double q) { return make(2, rate, freq, q); }

  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// ---- Building blocks. ----

struct Clip {
  int rate;
  Samples data;
  Clip(int r, double seconds) : rate(r), data(static_cast<std::size_t>(seconds * r), 0.0f) {}
  double t(std::size_t i) const { return static_cast<double>(i) / rate; }
};

// A partial struck at `start`: amp · e^(−t/decay) · sin(2π f t). The sine
// starts at zero, so a partial never clicks in by itself.
void add_partial(Clip& clip, double freq, double amp, double decay, double start = 0) {
  const auto first = static_cast<std::size_t>(start * clip.rate);
  for (std::size_t i = first; i < clip.data.size(); ++i) {
    const double t = clip.t(i - first);
    const double env = std::exp(-t / decay);
    if (env < 1e-5) break;
    clip.data[i] += static_cast<float>(amp * env * std::sin(2 * PI * freq * t));
  }
}

// A body's thump: a sine whose pitch falls from `from` to `to` (time constant
// `glide`) while it dies away.
void add_thump(Clip& clip, double from, double to, double glide, double amp, double decay, double start = 0) {
  const auto first = static_cast<std::size_t>(start * clip.rate);
  double phase = 0;
  for (std::size_t i = first; i < clip.data.size(); ++i) {
    const double t = clip.t(i - first);
    const double env = std::exp(-t / decay);
    if (env < 1e-5) break;
    const double freq = to + (from - to) * std::exp(-t / glide);
    clip.data[i] += static_cast<float>(amp * env * std::sin(phase));
    phase += 2 * PI * freq / clip.rate;
  }
}

// Filtered noise with a fast attack (0.3 ms) and an exponential decay: the
// contact itself.
void add_burst(Clip& clip, Noise& noise, Biquad filter, double amp, double decay, double start = 0,
               Biquad second = Biquad{}) {
  const auto first = static_cast<std::size_t>(start * clip.rate);
  for (std::size_t i = first; i < clip.data.size(); ++i) {
    const double t = clip.t(i - first);
    const double env = std::min(1.0, t / 0.0003) * std::exp(-t / decay);
    if (t > 0.001 && env < 1e-5) break;
    clip.data[i] += static_cast<float>(amp * env * second(filter(noise.white())));
  }
}

void scale_to_peak(Samples& data, double peak) {
  float top = 0;
  for (float s : data) top = std::max(top, std::abs(s));
  if (top <= 0) return;
  const auto k = static_cast<float>(peak / top);
  for (float& s : data) s *= k;
}

// Ends a one-shot on a short fade so that its last sample is silence.
void fade_out(Clip& clip, double seconds) {
  const auto n = std::min(clip.data.size(), static_cast<std::size_t>(seconds * clip.rate));
  for (std::size_t k = 0; k < n; ++k) {
    const double g = static_cast<double>(k) / static_cast<double>(n);
    clip.data[clip.data.size() - 1 - k] *= static_cast<float>(g * g);
  }
}

// ---- Spectra. ----

void fft(std::vector<std::complex<double>>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * PI / static_cast<double>(len) * (inverse ? 1 : -1);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
  if (inverse)
    for (auto& x : a) x /= static_cast<double>(n);
}

// A loop of n frames (a power of two): noise shaped by `shape` (magnitude per
// frequency), scaled to an RMS of 1, plus tones of the given amplitudes, each
// rounded to a whole number of cycles per loop. The result repeats exactly
// every n frames.
struct Tone {
  double freq;
  double amp;
};
Samples periodic(int rate, std::size_t n, Noise& noise, const std::function<double(double)>& shape,
                 const std::vector<Tone>& tones) {
  std::vector<std::complex<double>> spectrum(n);
  const double bin = static_cast<double>(rate) / static_cast<double>(n);
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double mag = shape(static_cast<double>(k) * bin);
    const double phase = 2 * PI * noise.uniform();
    spectrum[k] = std::polar(mag, phase);
    spectrum[n - k] = std::conj(spectrum[k]);
  }
  fft(spectrum, true);
  double sum = 0;
  for (const auto& x : spectrum) sum += x.real() * x.real();
  const double rms = std::sqrt(sum / static_cast<double>(n));
  Samples out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(rms > 0 ? spectrum[i].real() / rms : 0.0);
  for (const auto& tone : tones) {
    const double cycles = std::max(1.0, std::round(tone.freq / bin));
    const double phase = 2 * PI * noise.uniform();
    for (std::size_t i = 0; i < n; ++i)
      out[i] += static_cast<float>(tone.amp * std::sin(2 * PI * cycles * static_cast<double>(i) / static_cast<double>(n) + phase));
  }
  return out;
}

// A slow swell with a whole number of cycles per loop, so it stays periodic.
void modulate(Samples& data, int cycles, double depth, double phase = 0) {
  const double n = static_cast<double>(data.size());
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] *= static_cast<float>(1 + depth * std::sin(2 * PI * cycles * static_cast<double>(i) / n + phase));
}

double centroid(const Samples& data, int rate) {
  std::size_t n = 1;
  while (n < data.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < data.size(); ++i) a[i] = data[i];
  fft(a, false);
  double weighted = 0, total = 0;
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double mag = std::abs(a[k]);
    weighted += mag * static_cast<double>(k) * rate / static_cast<double>(n);
    total += mag;
  }
  return total > 0 ? weighted / total : 0;
}

// ---- The sounds. ----

constexpr int IMPACT_RATE = 44100;
constexpr int LOOP_RATE = 22050;  // also the spring's: it has little above 5 kHz

Clip wood_light() {
  Noise noise(101);
  Clip c(IMPACT_RATE, 0.22);
  add_partial(c, 760, 1.0, 0.030);
  add_partial(c, 1270, 0.55, 0.020);
  add_partial(c, 2140, 0.32, 0.012);
  add_partial(c, 3380, 0.18, 0.007);
  add_burst(c, noise, Biquad::band_pass(c.rate, 2600, 0.9), 1.4, 0.0012);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.02);
  return c;
}

Clip wood_heavy() {
  Noise noise(102);
  Clip c(IMPACT_RATE, 0.45);
  add_thump(c, 150, 82, 0.03, 1.0, 0.075);
  add_partial(c, 225, 0.7, 0.060);
  add_partial(c, 405, 0.5, 0.045);
  add_partial(c, 690, 0.33, 0.030);
  add_partial(c, 1140, 0.18, 0.018);
  add_burst(c, noise, Biquad::low_pass(c.rate, 1300), 1.6, 0.0035);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.04);
  return c;
}

// Metal rings long, and its partials come in slightly mistuned pairs, which
// gives the slow beating of a struck plate.
Clip metal_light() {
  Noise noise(103);
  Clip c(IMPACT_RATE, 0.70);
  const double partials[][3] = {{1850, 1.0, 0.34}, {3120, 0.6, 0.24}, {4430, 0.45, 0.17}, {6240, 0.3, 0.11}};
  for (const auto& p : partials) {
    add_partial(c, p[0], p[1], p[2]);
    add_partial(c, p[0] * 1.004, p[1] * 0.5, p[2] * 0.8);
  }
  add_burst(c, noise, Biquad::high_pass(c.rate, 3000), 0.9, 0.0008);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.08);
  return c;
}

Clip metal_heavy() {
  Noise noise(104);
  Clip c(IMPACT_RATE, 1.30);
  const double partials[][3] = {{412, 1.0, 0.85},  {1018, 0.75, 0.65}, {1693, 0.6, 0.5},
                                {2471, 0.42, 0.38}, {3352, 0.3, 0.28},  {4405, 0.2, 0.18}};
  for (const auto& p : partials) {
    add_partial(c, p[0], p[1], p[2]);
    add_partial(c, p[0] * 1.003, p[1] * 0.45, p[2] * 0.9);
  }
  add_thump(c, 130, 80, 0.03, 0.8, 0.05);
  add_burst(c, noise, Biquad::band_pass(c.rate, 2500, 0.7), 1.5, 0.002);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.15);
  return c;
}

// Glass: high, pure and brief, with a sparkle of high partials.
Clip glass_light() {
  Noise noise(105);
  Clip c(IMPACT_RATE, 0.45);
  add_partial(c, 3150, 1.0, 0.17);
  add_partial(c, 3163, 0.5, 0.14);
  add_partial(c, 5310, 0.45, 0.10);
  add_partial(c, 7920, 0.28, 0.06);
  add_partial(c, 10400, 0.15, 0.035);
  add_burst(c, noise, Biquad::high_pass(c.rate, 5000), 0.7, 0.0006);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.05);
  return c;
}

Clip glass_heavy() {
  Noise noise(106);
  Clip c(IMPACT_RATE, 0.80);
  add_partial(c, 1240, 1.0, 0.32);
  add_partial(c, 1247, 0.5, 0.28);
  add_partial(c, 2330, 0.7, 0.23);
  add_partial(c, 3720, 0.5, 0.16);
  add_partial(c, 5480, 0.35, 0.10);
  add_partial(c, 7630, 0.2, 0.06);
  add_thump(c, 340, 260, 0.02, 0.45, 0.025);
  add_burst(c, noise, Biquad::band_pass(c.rate, 4200, 0.8), 1.2, 0.0018);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.08);
  return c;
}

// Rubber and cork: a muffled thump with no ring at all.
Clip soft_medium() {
  Noise noise(107);
  Clip c(IMPACT_RATE, 0.18);
  add_thump(c, 170, 115, 0.015, 1.0, 0.032);
  add_burst(c, noise, Biquad::low_pass(c.rate, 750), 2.2, 0.012, 0, Biquad::low_pass(c.rate, 750));
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.03);
  return c;
}

Clip soft_heavy() {
  Noise noise(108);
  Clip c(IMPACT_RATE, 0.30);
  add_thump(c, 115, 66, 0.025, 1.0, 0.06);
  add_partial(c, 255, 0.25, 0.03);
  add_burst(c, noise, Biquad::low_pass(c.rate, 480), 2.8, 0.022, 0, Biquad::low_pass(c.rate, 480));
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.05);
  return c;
}

// Stone: a hard, dry clack with grit (a scatter of tiny cracks) and a short
// body.
Clip stone() {
  Noise noise(109);
  Clip c(IMPACT_RATE, 0.45);
  add_burst(c, noise, Biquad::band_pass(c.rate, 1900, 0.8), 1.6, 0.006, 0, Biquad::low_pass(c.rate, 5000));
  add_burst(c, noise, Biquad::band_pass(c.rate, 2600, 1.4), 0.8, 0.028);
  add_partial(c, 310, 0.9, 0.040);
  add_partial(c, 645, 0.65, 0.028);
  add_partial(c, 1490, 0.45, 0.018);
  add_partial(c, 2870, 0.25, 0.010);
  for (int k = 0; k < 22; ++k) {
    const double at = 0.004 + 0.14 * std::pow(noise.uniform(), 1.8);
    const double amp = 0.5 * std::exp(-at / 0.05) * (0.4 + 0.6 * noise.uniform());
    add_burst(c, noise, Biquad::band_pass(c.rate, 3200, 1.0), amp, 0.0005, at);
  }
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.06);
  return c;
}

// A pressure switch: the press and, a moment later, the contact, each a
// tiny bright tick.
Clip switch_click() {
  Noise noise(110);
  Clip c(IMPACT_RATE, 0.09);
  add_burst(c, noise, Biquad::band_pass(c.rate, 3800, 0.9), 1.3, 0.0007);
  add_partial(c, 4300, 0.45, 0.004);
  add_partial(c, 1850, 0.3, 0.006);
  add_burst(c, noise, Biquad::band_pass(c.rate, 3400, 0.9), 0.8, 0.0006, 0.014);
  add_partial(c, 3650, 0.3, 0.004, 0.014);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.02);
  return c;
}

// A spring: a twang that bends down into its note and wobbles as the coil
// settles ("boing"), with a brief metallic zing on top.
Clip spring() {
  Noise noise(111);
  Clip c(LOOP_RATE, 0.65);
  double phase = 0;
  for (std::size_t i = 0; i < c.data.size(); ++i) {
    const double t = c.t(i);
    const double wobble = 1 + 0.06 * std::sin(2 * PI * 9 * t) * std::exp(-t / 0.25);
    const double freq = 196 * (1 + 0.45 * std::exp(-t / 0.035)) * wobble;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.17);
    const double tone = std::sin(phase) + 0.45 * std::exp(-t / 0.09) * std::sin(2 * phase) +
                        0.22 * std::exp(-t / 0.05) * std::sin(3 * phase);
    c.data[i] += static_cast<float>(env * tone);
    phase += 2 * PI * freq / c.rate;
  }
  add_partial(c, 2750, 0.18, 0.05);
  add_partial(c, 4120, 0.1, 0.03);
  add_burst(c, noise, Biquad::high_pass(c.rate, 2500), 0.5, 0.001);
  scale_to_peak(c.data, 0.89);
  fade_out(c, 0.06);
  return c;
}

// Rolling: low, soft noise with a rumble under it and a slow unevenness, as
// of a ball on a board. 32768 frames, about 1.5 s.
Clip rolling() {
  Noise noise(112);
  Clip c(LOOP_RATE, 0);
  const auto shape = [](double f) {
    if (f < 20) return 0.0;
    const double lp = 1 / (1 + std::pow(f / 420, 4));
    const double rumble = 2.2 * std::exp(-std::pow((f - 58) / 22, 2));
    return (lp / std::sqrt(f / 40) + rumble) * (f < 35 ? (f - 20) / 15 : 1.0);
  };
  c.data = periodic(c.rate, 32768, noise, shape, {});
  modulate(c.data, 9, 0.18);
  modulate(c.data, 4, 0.10, 1.3);
  scale_to_peak(c.data, 0.7);
  return c;
}

// The fan: airy broadband noise around a motor hum and the blade tone, with
// a gentle pulse of the blades passing. 65536 frames, about 3 s.
Clip fan() {
  Noise noise(113);
  Clip c(LOOP_RATE, 0);
  const auto shape = [](double f) {
    if (f < 40) return 0.0;
    const double octaves = std::log2(f / 700);
    const double air = std::exp(-octaves * octaves / (2 * 1.0 * 1.0));
    return air * (f < 80 ? (f - 40) / 40 : 1.0);
  };
  c.data = periodic(c.rate, 65536, noise, shape,
                    {{100, 0.45}, {200, 0.25}, {300, 0.12}, {147, 0.3}, {294, 0.12}, {441, 0.05}});
  modulate(c.data, 37, 0.08);  // about 12.5 blade passes a second
  modulate(c.data, 2, 0.05, 0.7);
  scale_to_peak(c.data, 0.7);
  return c;
}

// ---- Writing. ----

void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::int16_t to_pcm(float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }

// 16-bit mono PCM. A loop carries a sample-loop chunk over the whole sound,
// which is how the game knows it loops by itself.
std::string wav_bytes(const Clip& clip, bool loops) {
  const auto frames = static_cast<std::uint32_t>(clip.data.size());
  std::string data;
  for (float s : clip.data) put16(data, static_cast<std::uint16_t>(to_pcm(s)));
  std::string smpl;
  if (loops) {
    put32(smpl, 0);                                            // manufacturer
    put32(smpl, 0);                                            // product
    put32(smpl, static_cast<std::uint32_t>(1e9 / clip.rate));  // sample period, ns
    put32(smpl, 60);                                           // unity note
    put32(smpl, 0);                                            // pitch fraction
    put32(smpl, 0);                                            // SMPTE format
    put32(smpl, 0);                                            // SMPTE offset
    put32(smpl, 1);                                            // one loop
    put32(smpl, 0);                                            // sampler data
    put32(smpl, 0);                                            // cue point id
    put32(smpl, 0);                                            // forward
    put32(smpl, 0);                                            // first frame
    put32(smpl, frames - 1);                                   // last frame, inclusive
    put32(smpl, 0);                                            // fraction
    put32(smpl, 0);                                            // forever
  }
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + (loops ? 8 + smpl.size() : 0)));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(clip.rate));
  put32(out, static_cast<std::uint32_t>(clip.rate * 2));
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  if (loops) {
    out += "smpl";
    put32(out, static_cast<std::uint32_t>(smpl.size()));
    out += smpl;
  }
  return out;
}

// Ogg Vorbis, mono, variable bit rate. The stream serial is fixed so the
// same sound always gives the same file.
bool ogg_bytes(const Clip& clip, int serial, std::string& out) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, clip.rate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_page page;
  ogg_packet packet;
  const auto write_page = [&] {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  };

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  while (ogg_stream_flush(&stream, &page) != 0) write_page();

  const std::size_t chunk = 1024;
  std::size_t at = 0;
  bool ended = false;
  while (!ended) {
    const std::size_t n = std::min(chunk, clip.data.size() - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::copy(clip.data.begin() + static_cast<std::ptrdiff_t>(at),
                clip.data.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          write_page();
          if (ogg_page_eos(&page) != 0) ended = true;
        }
      }
    }
    if (n == 0) ended = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) write_page();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

struct Product {
  const char* file;
  Clip (*make)();
  bool loops;
};

const Product PRODUCTS[] = {
    {"impactSoft_medium_000.ogg", soft_medium, false},
    {"impactSoft_heavy_000.ogg", soft_heavy, false},
    {"impactWood_light_000.ogg", wood_light, false},
    {"impactWood_heavy_000.ogg", wood_heavy, false},
    {"impactMetal_light_000.ogg", metal_light, false},
    {"impactMetal_heavy_000.ogg", metal_heavy, false},
    {"impactGlass_light_000.ogg", glass_light, false},
    {"impactGlass_heavy_000.ogg", glass_heavy, false},
    {"impactMining_000.ogg", stone, false},
    {"rolling.wav", rolling, true},
    {"fan.wav", fan, true},
    {"switch.wav", switch_click, false},
    {"spring.wav", spring, false},
};

double db(double x) { return x > 0 ? 20 * std::log10(x) : -120; }

void report(const Product& product, const Clip& clip, std::size_t bytes) {
  double peak = 0, sum = 0, largest_step = 0;
  for (std::size_t i = 0; i < clip.data.size(); ++i) {
    peak = std::max(peak, static_cast<double>(std::abs(clip.data[i])));
    sum += static_cast<double>(clip.data[i]) * clip.data[i];
    if (i > 0) largest_step = std::max(largest_step, static_cast<double>(std::abs(clip.data[i] - clip.data[i - 1])));
  }
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, clip.data.size())));
  std::printf("%-27s %6.3f s %6d Hz  peak %6.1f dB  rms %6.1f dB  centroid %6.0f Hz  %7zu bytes", product.file,
              static_cast<double>(clip.data.size()) / clip.rate, clip.rate, db(peak), db(rms),
              centroid(clip.data, clip.rate), bytes);
  // The step from the last sample back to the first must be one like any
  // other inside the loop.
  if (product.loops && clip.data.size() > 1) {
    const double seam = std::abs(clip.data.front() - clip.data.back());
    std::printf("  wrap step %.4f (largest inside %.4f)", seam, largest_step);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir = cranklet::files::join(CRANKLET_SOURCE_ROOT, "audio/sfx");
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (arg == "--report") {
      show = true;
    } else {
      std::fprintf(stderr, "usage: %s [--out FOLDER] [--report]\n", argv[0]);
      return 2;
    }
  }
  if (auto made = cranklet::files::make_directories(out_dir); !made) {
    std::fprintf(stderr, "%s\n", made.error.c_str());
    return 1;
  }
  int serial = 0x5F0;
  for (const auto& product : PRODUCTS) {
    const Clip clip = product.make();
    const std::string_view name = product.file;
    std::string bytes;
    if (name.ends_with(".ogg")) {
      if (!ogg_bytes(clip, serial++, bytes)) {
        std::fprintf(stderr, "%s: the Vorbis encoder refused the sound\n", product.file);
        return 1;
      }
    } else {
      bytes = wav_bytes(clip, product.loops);
    }
    const std::string path = cranklet::files::join(out_dir, name);
    if (auto written = cranklet::files::write_atomic(path, bytes); !written) {
      std::fprintf(stderr, "%s\n", written.error.c_str());
      return 1;
    }
    if (show) report(product, clip, bytes.size());
  }
  return 0;
}
