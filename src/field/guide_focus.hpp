#pragma once
// The tutorial pointer: a pulsing hand-drawn dashed frame around a
// rectangle with a hand that taps beside it, or two animated finger tracks
// that act out a two-finger turn or resize. `GuideFocus` is the control
// (the widget kit makes it with `focus`), `GuideGesture` the finger tracks,
// `GuideStroke` the two-tone colours and the dashed frame, which the board
// also draws around its tutorial target.
#include <array>
#include <vector>

#include "field/art.hpp"
#include "json/json.hpp"
#include "ui/control.hpp"

namespace cranklet::field {

struct GuideStroke {
  static constexpr Color CREAM = Color::rgb(0xfff2c8);
  static constexpr Color CHALK = Color::rgb(0xe1f7ff);
  static constexpr Color AMBER_EDGE = Color::rgb(0x743e21);
  static constexpr Color CHALK_EDGE = Color::rgb(0x102f55);

  static constexpr Color light(bool blueprint) { return blueprint ? CHALK : CREAM; }
  static constexpr Color edge(bool blueprint) { return blueprint ? CHALK_EDGE : AMBER_EDGE; }
  // The size of the corner brackets of a frame around the rectangle.
  static float bracket_size(const Rect& rect);
  // The dashed frame: corner brackets and hand-drawn dashes between them.
  static void outline(Canvas& canvas, const Rect& rect, bool blueprint, float width, float strength = 1.0f);
};

using GuideTracks = std::vector<std::vector<Vec2>>;

struct GuideGesture {
  static constexpr int SAMPLES = 12;
  static constexpr float PERIOD = 2.35f;

  // Two tracks of SAMPLES + 1 points from the start point along the slope,
  // turning and spreading; empty when no length fits the field.
  static GuideTracks tracks(Vec2 start, const Rect& field, float slope, float turn, float spreading);
  static Rect bounds(const GuideTracks& tracks);
  static void draw(Canvas& canvas, const GuideTracks& tracks, float elapsed, bool blueprint);
};

class GuideFocus : public ui::Control {
 public:
  static constexpr std::string_view POINTER = "art/tutorial-pointer.png";
  static constexpr Rect HAND_REGION{250, 162, 643, 995};
  static constexpr Vec2 HAND_TIP{264.5f, 984};
  static constexpr float HAND_SCALE = 0.055f;
  static constexpr float TAP_PERIOD = 1.28f;
  static constexpr Rect HAND_TRAVEL{-32, -84, 66, 103};

  GuideFocus();

  // The area of the parent that the hand and the tracks never cover.
  Rect protected_area;
  // The animation clock, seconds since the last aim at a new target.
  float elapsed = 0;

  // Points at a rectangle of the parent; an empty one hides the pointer.
  void aim(const Rect& target, bool show_outline = true, bool blueprint = false);
  // The two-finger gesture at the rectangle's centre, or the tapping hand
  // without a frame when it has no room.
  void aim_transform(const Rect& target, const Rect& field, float slope, float turn, float spreading, bool blueprint);

  const Rect& target() const { return _target; }
  bool aimed() const { return !_target.empty(); }
  bool shows_outline() const { return _outline; }
  bool blueprint() const { return _blueprint; }
  const GuideTracks& gesture_tracks() const { return _tracks; }

  // {"at": [x, y], "angle": radians, "swept": [x, y, w, h]} for the side
  // the hand takes, or an empty object when no side has room.
  Json hand_placement() const;

  void process(float dt) override;
  void draw(Canvas& canvas) override;

 private:
  struct Placement {
    Vec2 at;
    float angle = 0;
    Rect swept;
  };
  bool _placement(Placement& out) const;
  // Inside the visible area shrunk by 2, in screen coordinates.
  bool _on_screen(const Rect& local) const;
  void _update(const Rect& target, bool outline, bool blueprint, GuideTracks tracks);

  Rect _target;
  bool _outline = true;
  bool _blueprint = false;
  GuideTracks _tracks;
};

}  // namespace cranklet::field
