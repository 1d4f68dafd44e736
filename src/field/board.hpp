#pragma once
// The board: the field renderer of one field screen. This half draws one
// part record at a time: a pack definition's own sprite or the stock drawing
// of its kind, in the "garage" or the "blueprint" theme, with the live state
// of a run, the selection and ghost outlines, the padlock of fixed parts, the
// coating strip and the resize handles. It owns the parts atlas with its
// sprite table and the rules that fit and slice atlas sprites.
//
// Every drawing operation takes the canvas and leaves its transform as it
// found it; a part's frame is set from the canvas's transform on entry (the
// field frame, the camera's when a screen draws it).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/effects.hpp"
#include "field/art.hpp"
#include "field/funnel_badges.hpp"
#include "model/level_data.hpp"
#include "model/part_record.hpp"
#include "platform/signal.hpp"
#include "ui/picture.hpp"

namespace cranklet {
class Run;
struct FractureEffect;
}

namespace cranklet::field {

struct MountStyle;
class FieldCamera;
class FieldTarget;

// The blueprint sheet behind the field picture: while enabled it is the
// picture's underlay, drawn over the letterboxed rectangle that shows the
// camera's window and scrolled with the camera.
class BlueprintField {
 public:
  BlueprintField(FieldTarget* target, ui::PictureRect* picture, FieldCamera* camera);
  ~BlueprintField();
  BlueprintField(const BlueprintField&) = delete;
  BlueprintField& operator=(const BlueprintField&) = delete;

  bool enabled = false;
  gfx::BlueprintSheet sheet;
  void update(std::string_view theme, Vec2 extent, bool grid);
  void show_grid(bool value);
  // The rectangle of a picture of that size that shows the window.
  Rect window_rect(const Rect& picture) const;

 private:
  void _scroll();
  FieldTarget* _target;
  ui::Handle<ui::PictureRect> _picture;
  FieldCamera* _camera;
  ScopedConnection _moved;
};

class Board {
 public:
  static constexpr std::string_view GARAGE = "garage";
  static constexpr std::string_view BLUEPRINT = "blueprint";

  static constexpr std::string_view ATLAS = art::GARAGE_PARTS;
  static constexpr const auto& SPRITES = art::GARAGE_PARTS_REGIONS;
  static constexpr std::string_view FINISH_TEXTURE = art::FINISH_HOPPER;
  // The share of the finish picture above the rim that is drawn.
  static constexpr float FINISH_RATIO = 0.63f;
  // Strip caps in atlas pixels of the stock regions.
  static constexpr float PLANK_CAP = 70;
  static constexpr float BUMPER_CAP = 58;
  static constexpr float LEVER_CAP = 27;
  static constexpr float LEVER_HUB = 66;
  static constexpr float AXE_SPLIT = 179;
  // Slices a strip may tile before it gives up: far beyond any field.
  static constexpr int MAX_TILES = 512;

  static constexpr Color OUTLINE_VALID = Color::rgb(0x34746a);
  static constexpr Color OUTLINE_INVALID = Color::rgb(0xb44841);
  static constexpr Color INK = Color::rgb(0x392b24);
  static constexpr Color TEAL = Color::rgb(0x579587);
  static constexpr Color IVORY = Color::rgb(0xfff0cc);
  static constexpr Color GOLD = Color::rgb(0xf5ac2a);
  static constexpr Color PARTITION_WOOD = Color::rgb(0xb48a68);
  static constexpr Color BUMPER_FACE = Color::rgb(0xef8e70);
  static constexpr Color TRAY_POSTS = Color::rgb(0xe3a86a);
  static constexpr Color LAMP_ON = Color::rgb(0x97d67b);
  static constexpr Color LAMP_OFF = Color::rgb(0xd3604c);

  struct MaterialTint {
    std::string_view material;
    Color tint;
  };
  // The garage picture tints that differ from the material table's.
  static constexpr std::array<MaterialTint, 3> TINTS{{{"stone", Color::rgb(0xaebdd0)},
                                                      {"metal", Color::rgb(0xbadbef)},
                                                      {"rubber", Color::rgb(0x889989)}}};

  // A spring that fired: its burst's age (s) and where along the cap it
  // was struck (part-local x, scaled).
  struct SpringBurst {
    float age = 0;
    float x = 0;
  };

  // ---- state (set by the screen; the board never writes the run) ------
  std::string theme{GARAGE};
  std::vector<PartRecord> parts;  // the level's parts, for rope previews
  const Run* run = nullptr;
  std::string selected;
  std::string pose_override;
  std::optional<PartRecord> draft;  // the ghost
  bool valid_draft = true;
  bool resizing = false;
  bool player_view = false;
  bool mouse_handles = true;
  // Whether this frame draws the selected part's size handles: never
  // during a run, nor where the pointer is a finger.
  bool shows_size_handles() const { return !run && mouse_handles && !selected.empty(); }
  std::map<std::string, SpringBurst, std::less<>> spring_bursts;

  bool blueprint() const { return theme == BLUEPRINT; }

  // ---- part drawing ----------------------------------------------------
  void _part(Canvas& canvas, const PartRecord& part, bool ghost = false) const;
  void _draw_tray(Canvas& canvas, const PartRecord& part, bool ghost = false) const;
  void _draw_fan(Canvas& canvas, const PartRecord& part, Vec2 position, float angle, float scale, Color tint,
                 bool ghost = false) const;
  void _draw_boat_rim(Canvas& canvas, const PartRecord& part) const;
  void _draw_lock(Canvas& canvas, const PartRecord& part, Vec2 footprint) const;
  void _rope(Canvas& canvas, const PartRecord& part) const;
  void _draw_spring_burst(Canvas& canvas, std::string_view id, Vec2 footprint, float scale, float travel,
                          Color tint) const;
  void _draw_start_box(Canvas& canvas, const PartRecord& part, bool front_only = false) const;
  static void _draw_funnel_flag(Canvas& canvas, gfx::Picture texture, const Rect& area, const Rect& region, float ratio,
                                Color tint);
  void _draw_captured_cargo(Canvas& canvas, const PartRecord& part, std::string_view material) const;
  static void _arch(Canvas& canvas, std::string_view source, std::string_view target, Color tint);
  static void _sprite(Canvas& canvas, std::string_view key, const Rect& area, Color tint = gfx::colors::white);
  static void _draw_axe(Canvas& canvas, float width, Color tint);
  static void _segmented(Canvas& canvas, std::string_view key, const Rect& area, float cap_left, float cap_right,
                         Color tint, float hub = 0);
  static void _segment(Canvas& canvas, const Rect& region, const Rect& place, float factor, Color tint);
  static void _repeat_strip(Canvas& canvas, const Rect& region, float from, float to, float y, float factor,
                            Color tint);
  void _draw_asset(Canvas& canvas, const PartRecord& part, const Json& asset) const;
  static void _asset_region(Canvas& canvas, gfx::Picture texture, const Rect& area, const Rect& source, int axis,
                            float offset, float span, float start, float length, Color tint);
  void _asset_guides(Canvas& canvas, const PartRecord& part, bool valid) const;
  void _handles(Canvas& canvas, const PartRecord& part) const;
  static Color _tint(std::string_view material);
  void _draw_moving_shape(Canvas& canvas, std::string_view form, std::string_view material, float factor = 1,
                          Color tint = gfx::colors::white) const;
  void _draw_coating(Canvas& canvas, const PartRecord& part, Vec2 footprint, float scale) const;

  // The region of a sprite key in the parts atlas, or nullptr.
  static const ArtRegion* region(std::string_view key);
  // The definition's tint (white for stock parts).
  static Color part_tint(const PartRecord& part);
  // The bracket style of the current theme (the blueprint's paints chalk).
  const MountStyle& mount_style() const;

  // ---- the frame ---------------------------------------------------------
  static constexpr std::string_view WALL = "art/garage.png";
  static constexpr float WALL_SPLIT = 815.f / 1586.f;
  static constexpr float WALL_PITCH = 86.6f / 1586.f;
  static constexpr int WALL_GROUP = 8;
  static constexpr float CELL = 48;
  static constexpr float WIRE_MARGIN = 90;
  static constexpr float MIN_REACH = 160;

  Board();
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // The level drawn. Whole cells of "height" held to the catalog's range
  // (16 when absent or not a number) give the extent.
  void set_level(LevelDocument level);
  const LevelDocument& level() const { return _level; }
  Vec2 extent() const { return _extent; }
  static float field_height(const Json& data);

  // The run drawn, or none. The spring listener lets go of the previous run
  // without touching it, whether it still exists or not.
  void set_run(const Run* next);

  std::optional<PartRecord> placement_hint;
  std::optional<PartRecord> tutorial_selection;
  bool show_grid() const { return _show_grid; }
  void set_show_grid(bool value);
  const std::string& badge_language() const { return _badge_language; }
  void set_badge_language(std::string language);
  const std::string& any_caption() const { return _any_caption; }
  void set_any_caption(std::string caption);

  // Binds the field target (culling, redraws), the picture that shows it
  // (the blueprint sheet) and the camera (its offset and `moved`).
  void bind_theme(FieldTarget& target, ui::PictureRect* picture, FieldCamera& camera);
  BlueprintField* blueprint_field() const { return _sheet.get(); }

  void show_funnel_badges(bool show_all, std::string funnel_id = "");
  std::string funnel_at(Vec2 point) const;
  std::vector<FunnelBadge> _visible_funnel_badges();

  // Ages the spring bursts; true while any is left (call each frame then).
  bool advance(float dt);
  bool wants_advance() const { return !spring_bursts.empty(); }

  void request_redraw();
  // The whole frame in field coordinates under the canvas's transform.
  void draw(Canvas& canvas);
  // Draws the frame into the bound target when a redraw is due; true when it drew.
  bool render(Canvas& canvas);
  // Parts kept by the culling, in document order (what the frame draws).
  std::vector<const PartRecord*> visible_parts() const;
  // The band of field y the frame shows, when culling applies.
  std::optional<std::pair<float, float>> visible_band() const;

  // Layers of the frame, each in field coordinates.
  void _draw_wall(Canvas& canvas) const;
  void _draw_grid(Canvas& canvas) const;
  void _draw_wires(Canvas& canvas) const;
  void _draw_tutorial_target(Canvas& canvas) const;
  void _draw_ghost(Canvas& canvas) const;
  void _draw_run_bodies(Canvas& canvas, const std::vector<const PartRecord*>& visible) const;
  void _draw_fracture(Canvas& canvas, const FractureEffect& effect) const;
  void _draw_captures(Canvas& canvas, const PartRecord& finish) const;
  void _draw_feedback(Canvas& canvas, const PartRecord& finish) const;

 private:
  struct Pose {
    Vec2 position;
    float angle = 0;
  };
  Pose pose(const PartRecord& part, bool ghost) const;
  std::string current_material(const PartRecord& part) const;
  void draw_kind(Canvas& canvas, const PartRecord& part, bool ghost, const Pose& pose, Vec2 footprint, float scale,
                 float factor, Color tint, const std::string& material, const std::string& form, bool changed) const;
  void outline(Canvas& canvas, const PartRecord& part, Vec2 footprint, float scale, Color color) const;

  LevelDocument _level;
  Vec2 _extent{480, 768};
  bool _show_grid = true;
  std::string _badge_language = "ru";
  std::string _any_caption = "ЛЮБАЯ";
  bool _show_all_funnel_badges = true;
  std::string _shown_funnel;
  Json _badge_key;
  std::vector<FunnelBadge> _badges;
  ScopedConnection _spring;
  ScopedConnection _camera_moved;
  FieldTarget* _target = nullptr;
  FieldCamera* _camera = nullptr;
  std::unique_ptr<BlueprintField> _sheet;
  void _apply_theme();
  bool _in_band(float y, float reach) const;
};

}  // namespace cranklet::field
