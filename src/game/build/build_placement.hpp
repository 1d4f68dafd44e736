#pragma once
// Where a part may stand and which part a tap means: the fast, local rules
// every build screen runs before its full validation of the layout (which
// still runs on every accepted edit). Nothing here changes a layout, saves
// or says anything.
//
// Positions are in cells in the records and in field units everywhere else.
// Only solid parts block each other; the overlap rules allow contact up to
// PartOverlap::TOLERANCE.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas.hpp"
#include "model/part_record.hpp"
#include "platform/geometry.hpp"

namespace cranklet {

namespace field {
class Board;
}

class BuildPlacement {
 public:
  // The placement grid: 1/16 cell, 3 field units.
  static constexpr double GRID = 0.0625;
  static constexpr double GRID_UNITS = 3.0;
  static constexpr geometry::Vec2 DEFAULT_EXTENT{480.0, 768.0};
  static constexpr double FIELD_MARGIN = 0.1;
  static constexpr double BUCKET = 48.0;

  struct Bounds {
    geometry::Vec2 lo;
    geometry::Vec2 hi;
  };

  // A copy of `item` at the free grid spot nearest to `target` (cells), or
  // nothing when no spot of the field fits. `layout` may hold the item
  // itself (matched by id). Only "x" and "y" of the copy change.
  static std::optional<PartRecord> nearest(const PartRecord& item, geometry::Vec2 target,
                                           const std::vector<PartRecord>& layout,
                                           geometry::Vec2 extent = DEFAULT_EXTENT);

  // Whether a changed copy of `item` (moved, turned, resized) may stand
  // among the other parts of `layout`. The closure keeps its own copies.
  using Check = std::function<bool(const PartRecord&)>;
  static Check edit_check(const PartRecord& item, const std::vector<PartRecord>& layout,
                          geometry::Vec2 extent = DEFAULT_EXTENT);

  // The id of the part whose outline lies nearest to `point` (field units),
  // no farther than `tolerance`; "" for none. Start boxes and finish
  // funnels are never answered; ropes only with `pick_ropes`.
  static std::string hit(const std::vector<PartRecord>& items, geometry::Vec2 point, double tolerance,
                         bool pick_ropes = true);

  // The field rectangles of the funnel badges the board shows now.
  static std::vector<gfx::Rect> funnel_badges(field::Board& board);
  static bool on_badge(gfx::Vec2 point, const std::vector<gfx::Rect>& areas);

  // ---- helpers (also read by the screens and the benchmark) --------------
  static Bounds _bounds(const PartRecord& part);
  static bool _uses_box(const PartRecord& part);
  // `tray`: a boat measured against its whole tray.
  static double _outline_distance(const PartRecord& part, geometry::Vec2 point, bool tray = false);
  static double _rope_distance(const PartRecord& rope, geometry::Vec2 point, const std::vector<PartRecord>& items);
};

}  // namespace cranklet
