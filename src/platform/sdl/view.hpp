#pragma once
// How the design area maps onto the window. Content is scaled to fit with
// its aspect kept, and the aspect is expanded: the visible design area grows
// along the window's longer proportion instead of leaving bars. The origin
// stays at the window's top-left corner.
namespace cranklet {

struct IntRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const IntRect&) const = default;
};

struct ViewMapping {
  double scale = 1;            // window units per design unit
  double visible_width = 0;    // design units visible across the window
  double visible_height = 0;   // at least the design size in both directions

  double to_window(double design) const { return design * scale; }
  double to_design(double window) const { return window / scale; }
};

// A window of size (window_w, window_h) showing a design of (design_w,
// design_h). A window of zero or negative size maps one to one.
ViewMapping view_mapping(int design_w, int design_h, int window_w, int window_h);

// Where a desktop window opens: at the design size, centred in the display's
// usable area, and scaled down with its aspect kept when the display is too
// small for it.
IntRect place_window(int design_w, int design_h, IntRect usable);

}  // namespace cranklet
