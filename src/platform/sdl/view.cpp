/*
 * Works out a window's opening rectangle from the design size and the display's usable area.
 */
#include "platform/sdl/view.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet {

IntRect place_window(int design_w, int design_h, IntRect usable) {
  IntRect r{0, 0, std::max(design_w, 1), std::max(design_h, 1)};
  if (usable.w <= 0 || usable.h <= 0) return r;
  // Capped at 1, so a window never grows: 480x920 in a 960x460 area gives 0.5, so 240x460 at x
  // offset 360.
  const double fit = std::min({1.0, static_cast<double>(usable.w) / r.w, static_cast<double>(usable.h) / r.h});
  if (fit < 1.0) {
    r.w = std::max(1, static_cast<int>(std::floor(r.w * fit)));
    r.h = std::max(1, static_cast<int>(std::floor(r.h * fit)));
  }
  r.x = usable.x + (usable.w - r.w) / 2;
  r.y = usable.y + (usable.h - r.h) / 2;
  return r;
}

}  // namespace cranklet
