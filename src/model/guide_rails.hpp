#pragma once
// The three shaped rails: the drop ramp (a straight rail with an opening),
// the curved ramp (a chute that turns a falling cargo sideways) and the
// spiral ramp (a winding channel between two walls with a stop bar that
// holds cubes). Their walls are built once and every other module takes
// them from here: the run's collision shapes, the overlap regions, the field
// bounds and every drawing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/part_record.hpp"
#include "platform/geometry.hpp"
#include "kinds/collision_shape.hpp"
#include "kinds/part_kind_row.hpp"

namespace cranklet {

// One wall in part-local units (origin at the part's centre, before
// rotation). "inside" is the running face; "outside" runs parallel to it,
// one wall thickness further out. Both lists have the same length.
struct RailStrip {
  Polygon inside;
  Polygon outside;
};

struct GuideRails {
  static constexpr std::string_view GAP = "gap_ramp";
  static constexpr std::string_view CURVE = "curved_ramp";
  static constexpr std::string_view SPIRAL = "spiral_ramp";
  static constexpr double DEPTH = 14.0;
  static constexpr double GAP_WIDTH = 52.0;
  static constexpr geometry::Vec2 GAP_SIZE{192.0, 14.0};
  static constexpr std::array<std::string_view, 5> GAP_POSITIONS{"gap_1", "gap_2", "gap_3", "gap_4", "gap_5"};
  static constexpr std::array<std::string_view, 2> PROFILES{"gentle_bend", "quarter_bend"};
  static constexpr std::array<std::string_view, 2> DIRECTIONS{"left_bend", "right_bend"};
  static constexpr geometry::Vec2 SPIRAL_SIZE{144.0, 188.0};
  static constexpr int SPIRAL_STOP_LAYER = 17;
  static constexpr std::array<geometry::Vec2, 11> SPIRAL_STATIONS{{{-42, -92},
                                                                   {-42, -67},
                                                                   {-27, -49},
                                                                   {4, -31},
                                                                   {17, -12},
                                                                   {2, 9},
                                                                   {-12, 29},
                                                                   {-4, 47},
                                                                   {24, 65},
                                                                   {39, 82},
                                                                   {39, 92}}};

  // The catalog rows of the three rails.
  static const PartKindSpec& gap_spec();
  static const PartKindSpec& curve_spec();
  static const PartKindSpec& spiral_spec();

  static bool contains(std::string_view kind);
  // The rail text of a key in the language, else the fallback unchanged.
  static std::string label(std::string_view key, std::string_view language, std::string_view fallback);
  // Where the opening's centre lies along the drop ramp, as a fraction of
  // its length; an unknown position gives the middle.
  static double gap_fraction(std::string_view position);
  // The bounding size of a bend profile's path; an unknown profile is read
  // as the gentle bend.
  static geometry::Vec2 curve_size(std::string_view profile);

  // The walls of a rail scaled to `size` (its footprint). Reads only the
  // record's "type" and "settings"; empty for a kind that is no rail.
  static std::vector<RailStrip> strips(const PartRecord& part, geometry::Vec2 size);
  // The spiral's entry and exit at its definition's scale, part-local.
  static std::array<geometry::Vec2, 2> spiral_openings(const PartRecord& part);
  // The stop bar across the spiral channel at the fifth station.
  static Polygon spiral_stop(const PartRecord& part, geometry::Vec2 size);

  // The inside points, then the outside points in reverse: a closed outline.
  static Polygon outline(const RailStrip& strip);
  // One quadrilateral per pair of neighbouring points.
  static std::vector<Polygon> regions(const RailStrip& strip);
  // The drop ramp: one convex shape per strip. Curved and spiral ramps: one
  // closed chain per strip along its outline.
  static std::vector<CollisionShape> shapes(const PartRecord& part, geometry::Vec2 size);
};

}  // namespace cranklet
