#pragma once
// Where a desktop window opens. How the design area then fits the window
// (scaled, aspect expanded) is the canvas's DesignView, the one mapping that
// drawing and input share.
namespace cranklet {

struct IntRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const IntRect&) const = default;
};

// At the design size, centred in the display's usable area, and scaled down
// with its aspect kept when the display is too small for it.
IntRect place_window(int design_w, int design_h, IntRect usable);

}  // namespace cranklet
