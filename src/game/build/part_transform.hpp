#pragma once
// Two fingers on a held part: their midpoint carries it, the turn of the
// line between them turns it, their spread changes its size step. One
// object lives for one gesture and hands each new valid copy back; the
// screen previews it and commits the last valid copy when the fingers lift.
// A guide allows only a turn or only a resize, toward its goal.
#include <optional>

#include "game/build/build_placement.hpp"
#include "model/part_record.hpp"
#include "platform/geometry.hpp"

namespace cranklet {

class PartTransform {
 public:
  // Pixels of the field picture on screen.
  static constexpr double START_TRAVEL = 6.0;
  static constexpr double MIN_SPAN = 12.0;

  // One goal of a guided transform, or none.
  struct Guide {
    std::optional<double> angle;
    std::optional<int> size_step;
    bool empty() const { return !angle && !size_step; }
  };

  // Fingers in field units; `scale` is picture pixels per field unit. A
  // scale or finger that is not a finite number makes a transform that
  // never answers.
  PartTransform(const PartRecord& part, const PartRecord& start, geometry::Vec2 first, geometry::Vec2 second,
                double scale, Guide guide = {});

  // A new valid copy, or nothing when nothing new and valid came out.
  std::optional<PartRecord> update(geometry::Vec2 first, geometry::Vec2 second, const BuildPlacement::Check& fits);

  const PartRecord& original() const { return _original; }
  const PartRecord& last_valid() const { return _last_valid; }
  bool started() const { return _started; }

  static bool same(const PartRecord& a, const PartRecord& b);
  // Degrees wrapped into [-180, 180).
  static double wrap_degrees(double degrees);

 private:
  PartRecord _original;
  PartRecord _base;
  PartRecord _last_valid;
  Guide _guide;
  geometry::Vec2 _origin;
  geometry::Vec2 _span;
  double _scale = 1;
  bool _usable = true;
  bool _started = false;
  bool _resizable = false;
  int _min_step = 0;
  int _max_step = 0;
  double _size = 0;
  double _size_per_step = 0;
};

}  // namespace cranklet
