#pragma once
// The part catalog: the 31 part kinds with their body class, size, points,
// unlock level and settings; the four kits; the resize rules; the rope
// fibres; the names of kinds, settings and values in Russian, English and
// Turkish; the predicates the rest of the system asks of a kind; the maker
// of a new placed part; and the geometry of a placed part (position,
// footprint, anchors, outlines, field bounds), which every subsystem takes
// from here instead of computing its own.
//
// Stateless: constants and static functions only. A kind, setting or id
// that is not in the tables gets a neutral answer (empty, a default, or the
// id itself), never a read past a table.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "model/locale_choice.hpp"
#include "model/part_record.hpp"
#include "model/surface_options.hpp"
#include "platform/geometry.hpp"
#include "kinds/collision_shape.hpp"
#include "kinds/material_gate_definition.hpp"
#include "kinds/part_kind_row.hpp"
#include "kinds/waterway_shapes.hpp"

namespace cranklet {

// A set of parts and materials that a level offers its players.
struct Kit {
  std::string id;
  std::string name;  // Russian
  std::vector<std::string> parts;
  std::vector<std::string> materials;
};

// How "size_step" changes a part's size. Empty (kind "") when the part does
// not resize.
struct ResizeRule {
  std::string kind;  // "strip", "handle" or "uniform"
  double step = 0.0;  // units a step for strip and handle, a fraction for uniform
  int min = 0;
  int max = 0;
  geometry::Vec2 axis{1.0, 0.0};
  bool fixed_center = false;

  bool empty() const { return kind.empty(); }
};

// A rope fibre's strength.
struct RopeFibre {
  std::string_view id;
  double limit;         // overload limit in multiples of gravity on the suspended mass
  double cut;           // least blade speed times axe mass that cuts it
  double burn_seconds;  // flame contact that burns it through
};

struct Catalog {
  // ---- Field constants ----
  static constexpr double CELL = 48.0;
  static constexpr int FIELD_WIDTH = 10;
  static constexpr int MIN_FIELD_HEIGHT = 16;
  static constexpr int MAX_FIELD_HEIGHT = 96;
  static constexpr geometry::Vec2 FIELD{10.0, 16.0};
  static constexpr geometry::Vec2 WORLD{480.0, 768.0};
  static constexpr std::string_view STARTER = "garage";
  static constexpr long long MAX_UNLOCK_AFTER_LEVEL = 9007199254740991LL;

  // ---- Materials ----
  static constexpr const auto& MATERIALS = SurfaceOptions::MATERIALS;
  static constexpr const auto& CARGO_MATERIALS = MaterialGateDefinition::MATERIAL_IDS;
  static constexpr std::array<std::string_view, 8> SURFACE_MATERIALS{
      "wood", "stone", "metal", "rubber", "glass", "ceramic", "ice", "natural_rubber"};
  static constexpr std::array<std::string_view, 3> HULL_MATERIALS{"wood", "cork", "metal"};

  // ---- Kind ids ----
  static constexpr std::string_view ELECTRIC_CANDLE = "electric_candle";
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> FORM_LABELS{
      {{"ball", "Шарик"}, {"cube", "Кубик"}, {"star", "Звёздочка"}}};
  static constexpr std::array<std::string_view, 5> FIXED_CASINGS{"pressure_switch", "timer", "candle",
                                                                 "electric_candle", "cargo_dispenser"};

  // ---- Boat and candle geometry (part-local, scaled by the visual scale) ----
  static constexpr geometry::Vec2 HULL_SIZE{42.0, 20.0};
  static constexpr Rect BOAT_ART = WaterwayShapes::BOAT_ART;
  static constexpr double TRAY_DEPTH = 45.0;
  static constexpr double WATERLINE_Y = WaterwayShapes::WATERLINE_Y;
  static constexpr geometry::Vec2 CANDLE_FLAME{0.0, -18.0};
  static constexpr geometry::Vec2 CANDLE_SOCKET{-12.0, 4.0};

  static constexpr std::array<RopeFibre, 3> ROPE{{
      {"thread", 2.0, 120.0, 0.55},
      {"cord", 4.0, 310.0, 1.0},
      {"braid", 6.0, 620.0, 1.7},
  }};

  // ---- Tables ----
  // Every kind's row, in the order of the stock pack and of every kind list.
  static const std::vector<PartKindSpec>& parts();
  // The row of a kind, or nullptr for a kind not in the table.
  static const PartKindSpec* kind_spec(std::string_view kind);
  static bool known(std::string_view kind) { return kind_spec(kind) != nullptr; }
  // The four kits: basic, wind, rigging, workshop.
  static const std::vector<Kit>& kits();
  static const Kit* kit(std::string_view id);
  // The stock resize rules by kind.
  static const std::vector<std::pair<std::string, ResizeRule>>& resize_rows();
  static const RopeFibre* rope_fibre(std::string_view id);

  // ---- Construction and definition-derived values ----
  // A new placed part; with a definition, its settings, material and coating
  // are taken from it and the definition rides along as "_spec".
  static PartRecord entry(std::string_view id, std::string_view kind, geometry::Vec2 at, double angle = 0.0,
                          DefinitionRef definition = nullptr);
  // Setting key -> default value for every setting of the kind.
  static Json defaults(std::string_view kind);
  // The definition's title, else the kind's Russian name, else the kind id.
  static std::string title(const PartRecord& part);
  // The definition's points, else the kind's (0 for an unknown kind).
  static long long points(const PartRecord& part);
  static long long unlock_after_level(std::string_view kind, const PartDefinition* definition = nullptr);
  static std::string unlock_label(std::string_view language);
  // The definition's "#rrggbb" tint, else white.
  static std::string tint(const PartRecord& part);

  // ---- Names ----
  static std::string part_name(std::string_view kind, std::string_view language);
  static std::string setting_label(std::string_view kind, std::string_view key, std::string_view language);
  static std::string option_label(std::string_view key, std::string_view value, std::string_view language);
  static std::string definition_title(const PartDefinition& definition, std::string_view language);

  // ---- Kind predicates ----
  static bool is_electrical(std::string_view kind);
  static bool can_wire(std::string_view kind);
  static bool wire_compatible(std::string_view source, std::string_view target);
  static bool solid(std::string_view kind);
  static bool can_suspend(std::string_view kind);
  static bool supports_collision(std::string_view kind);
  static bool supports_custom_asset(std::string_view kind);
  static std::string cargo_form(std::string_view kind);
  static bool can_place_in_campaign(std::string_view kind);
  static std::string default_material(std::string_view kind);
  static std::vector<std::string> body_materials(std::string_view kind);
  static std::string body_material_title(std::string_view kind, std::string_view language);
  static std::string normalize_body_material(std::string_view kind, const Json& value);
  static PhysicsSurface physical_material(std::string_view key, std::string_view coating = SurfaceOptions::NONE);
  static bool supports_surface_modifier(std::string_view kind);
  static bool valid_surface_modifier(std::string_view kind, const Json& value);
  static std::string material_setting(std::string_view kind);

  // ---- Placed-part geometry (field units unless said otherwise) ----
  // The part's centre: ("x", "y") x CELL.
  static geometry::Vec2 position(const PartRecord& part);
  // (10, the level's "height", 16 when absent) x CELL.
  static geometry::Vec2 world_size(const Json& level);
  // The definition's "scale" / 100; 1 without a definition.
  static double visual_scale(const PartRecord& part);
  // The definition's custom sprite, or nullptr.
  static const Json* asset(const PartRecord& part);

  static ResizeRule resize_rule(const PartRecord& part);
  static geometry::Vec2 nominal_size(const PartRecord& part);
  static geometry::Vec2 footprint(const PartRecord& part);
  static double uniform_scale(const PartRecord& part);
  static double cargo_scale(const PartRecord& part);

  // A copy with "size_step" clamped into the rule and the position moved so
  // that the axle (hinged parts), the end opposite `fixed_end` (strips) or
  // the centre stays put. A part without a rule comes back unchanged.
  static PartRecord resized(const PartRecord& part, int step, int fixed_end = 0);
  // Part-local points of the drag handles.
  static std::vector<geometry::Vec2> resize_handles(const PartRecord& part);

  // A sprite point (u, v in 0..1) in part-local units.
  static geometry::Vec2 asset_point(const PartRecord& part, geometry::Vec2 uv);
  // The sprite's point of that role ("pivot", "hook", "snap_a", "snap_b",
  // "blade", "mount", "outlet"), else the fallback.
  static geometry::Vec2 anchor(const PartRecord& part, std::string_view role, geometry::Vec2 fallback = {});
  static geometry::Vec2 world_anchor(const PartRecord& part, std::string_view role);
  static geometry::Vec2 axle_offset(const PartRecord& part);
  // The custom collision outline in part-local units; empty without one.
  static Polygon collision_polygon(const PartRecord& part);
  // Where rails join, turned by the angle, relative to the position.
  static std::vector<geometry::Vec2> snap_offsets(const PartRecord& part);

  static double boat_direction(const PartRecord& part);
  static geometry::Vec2 boat_start_offset(const PartRecord& part);
  // Where the part's body starts: the position, moved for a boat to its hull.
  static geometry::Vec2 body_position(const PartRecord& part);
  // The angle in radians.
  static double angle_radians(const PartRecord& part);

  static bool in_field(const PartRecord& part, double margin = 0.0, geometry::Vec2 extent = WORLD);
};

}  // namespace cranklet
