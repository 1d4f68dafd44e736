/*
 * Resamples RGBA pictures in two one-dimensional passes and turns a picture into PNG bytes. The
 * resize first builds a weight list for each output column and row, then filters rows into a float
 * buffer of the new width and that buffer's columns into the result. Values stay premultiplied and
 * unclamped between the passes; division by alpha, clamping and rounding happen once, at the end.
 */
#include "canvas/image_ops.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/png_encode.hpp"

namespace cranklet::gfx {

namespace {

constexpr double LOBES = 3;
constexpr double PI = 3.14159265358979323846;

// The quotient is 0/0 at the centre, so a tiny x returns the limit 1; a NaN weight there would
// spoil the whole output pixel.
double sinc(double x) {
  if (std::abs(x) < 1e-9) return 1;
  const double px = PI * x;
  return std::sin(px) / px;
}

double lanczos(double x) {
  if (std::abs(x) >= LOBES) return 0;
  return sinc(x) * sinc(x / LOBES);
}

// The taps of one output coordinate along an axis: where they start in the
// source and their normalised weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Maps each output pixel centre back to the source and weighs the pixels around it. From 8 to 4,
// scale is 0.5, stretch 2 and support 6; output 0 has centre 1, so its taps run from 0 (clipped
// from -5) to 7. Both sizes must be above zero, which resize_lanczos checks first.
std::vector<Taps> taps_for(int from, int to) {
  std::vector<Taps> out(static_cast<std::size_t>(to));
  const double scale = double(to) / double(from);
  // Shrinking widens the kernel by the scale, so it also filters.
  const double stretch = scale < 1 ? 1 / scale : 1;
  const double support = LOBES * stretch;
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) / scale;
    const int first = std::max(0, int(std::floor(centre - support)));
    const int last = std::min(from - 1, int(std::ceil(centre + support)));
    Taps& t = out[std::size_t(i)];
    t.first = first;
    double total = 0;
    std::vector<double> w;
    for (int s = first; s <= last; ++s) {
      const double v = lanczos((s + 0.5 - centre) / stretch);
      w.push_back(v);
      total += v;
    }
    if (total == 0) total = 1;
    t.weights.reserve(w.size());
    // Taps cut off at the border are missing from total too, so dividing by it makes the weights
    // add up to 1 and the edges keep their brightness.
    for (double v : w) t.weights.push_back(float(v / total));
  }
  return out;
}

}  // namespace

Image resize_lanczos(const Image& source, int width, int height) {
  if (!source.valid() || width < 1 || height < 1) return {};
  const int sw = source.width, sh = source.height;
  // Premultiplied floats.
  std::vector<float> pre(std::size_t(sw) * sh * 4);
  for (std::size_t i = 0; i < pre.size(); i += 4) {
    const float a = source.rgba[i + 3] / 255.0f;
    pre[i] = source.rgba[i] / 255.0f * a;
    pre[i + 1] = source.rgba[i + 1] / 255.0f * a;
    pre[i + 2] = source.rgba[i + 2] / 255.0f * a;
    pre[i + 3] = a;
  }
  const std::vector<Taps> across = taps_for(sw, width);
  const std::vector<Taps> down = taps_for(sh, height);

  // Rows first: sh rows of the new width.
  std::vector<float> mid(std::size_t(width) * sh * 4, 0.0f);
  // Some weights are negative, so values here may fall below 0 or above 1; rounding to bytes at
  // this stage would lose that for the second pass.
  for (int y = 0; y < sh; ++y) {
    const float* row = pre.data() + std::size_t(y) * sw * 4;
    float* out = mid.data() + std::size_t(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const Taps& t = across[std::size_t(x)];
      float acc[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const float* p = row + std::size_t(t.first + int(k)) * 4;
        const float w = t.weights[k];
        acc[0] += p[0] * w;
        acc[1] += p[1] * w;
        acc[2] += p[2] * w;
        acc[3] += p[3] * w;
      }
      std::copy(acc, acc + 4, out + std::size_t(x) * 4);
    }
  }

  Image result;
  result.width = width;
  result.height = height;
  result.rgba.resize(std::size_t(width) * height * 4);
  std::vector<float> acc(std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    const Taps& t = down[std::size_t(y)];
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
      const float* row = mid.data() + std::size_t(t.first + int(k)) * width * 4;
      const float w = t.weights[k];
      for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += row[i] * w;
    }
    std::uint8_t* out = result.rgba.data() + std::size_t(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const float* p = acc.data() + std::size_t(x) * 4;
      // Lanczos rings a little past the range; it is held within it.
      const float a = std::clamp(p[3], 0.0f, 1.0f);
      std::uint8_t* o = out + std::size_t(x) * 4;
      o[3] = std::uint8_t(std::lround(a * 255));
      for (int c = 0; c < 3; ++c) {
        // Undoes the premultiplying. The test on a avoids dividing by zero where the pixel came
        // out fully transparent; such a pixel gets black.
        const float v = a > 0 ? std::clamp(p[c] / a, 0.0f, 1.0f) : 0.0f;
        o[c] = std::uint8_t(std::lround(v * 255));
      }
    }
  }
  return result;
}

std::string encode_png(const Image& image) {
  if (!image.valid()) return {};
  // An opaque picture (a captured game frame) goes out without its alpha
  // channel: the same pixels in three quarters of the bytes to squeeze.
  bool opaque = true;
  // Stops at the first alpha other than 255, so one such pixel is enough to keep four channels.
  for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  if (!opaque) return png::encode(image.rgba, image.width, image.height, 4);
  std::vector<std::uint8_t> rgb(std::size_t(image.width) * image.height * 3);
  for (std::size_t p = 0, q = 0; p < image.rgba.size(); p += 4, q += 3) {
    rgb[q] = image.rgba[p];
    rgb[q + 1] = image.rgba[p + 1];
    rgb[q + 2] = image.rgba[p + 2];
  }
  return png::encode(rgb, image.width, image.height, 3);
}

}  // namespace cranklet::gfx
