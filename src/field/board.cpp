/*
 * Draws the board's parts, either at rest from their records or in motion from the state of a run.
 * _part is the common path: it settles pose, form, material and scale, then paints a plain box for
 * an unknown kind, the part's own sprite if it has one, or the art that draw_kind picks by kind.
 * Trays, ropes and boat rims enter through routines that work out their own frame or points. The
 * canvas transform is the shared state: a routine that replaces it puts back the one it found,
 * except _draw_fan, whose caller must reset it. Blueprint mode swaps in the chalk painters for
 * many of the kinds, while sizes and poses are worked out the same way.
 */
#include "field/board.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "field/blueprint_chalk.hpp"
#include "field/board_mounts.hpp"
#include "field/board_part_art.hpp"
#include "field/funnel_art.hpp"
#include "field/guide_rail_art.hpp"
#include "field/mechanism_art.hpp"
#include "field/rigging_art.hpp"
#include "field/surface_art.hpp"
#include "field/wire_art.hpp"
#include "model/boat_liquids.hpp"
#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/obstacle_models.hpp"
#include "model/rope_preview.hpp"
#include "model/surface_options.hpp"
#include "simulation/funnel.hpp"
#include "simulation/run.hpp"
#include "simulation/waterway.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using gfx::Transform;
using Chalk = BlueprintChalk;

// A missing setting, one that is not text and an empty text all give the fallback, so callers
// cannot tell an empty setting from an absent one.
std::string setting_text(const PartRecord& part, std::string_view key, std::string_view fallback) {
  const Json* v = part.setting(key);
  if (v && v->is_string() && !v->get<std::string>().empty()) return v->get<std::string>();
  return std::string(fallback);
}

// The value must be a JSON number; digits stored as text count as absent and give the fallback.
double setting_number(const PartRecord& part, std::string_view key, double fallback) {
  const Json* v = part.setting(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

// Part frames have their origin at the middle of the part, so a 40 by 10 footprint becomes the box
// from (-20, -5) to (20, 5).
Rect centred(Vec2 size) { return {-size.x / 2, -size.y / 2, size.x, size.y}; }

// Scales the corner along with the size, so the box grows about the frame's origin and not about
// its own corner: {-13, -19, 26, 33} times 2 is {-26, -38, 52, 66}, and the art stays anchored to
// the part.
Rect times(const Rect& r, float k) { return {r.x * k, r.y * k, r.w * k, r.h * k}; }

bool finite(float v) { return std::isfinite(v); }

// A copy of the garage style with only the painter exchanged, so shadow and edge settings stay
// equal in both looks. The static is built on the first call, and the returned reference stays
// valid after it.
const MountStyle& blueprint_style() {
  static const MountStyle style = [] {
    MountStyle s = BoardMounts::GARAGE;
    s.paint = BlueprintChalk::mount;
    return s;
  }();
  return style;
}

}  // namespace

// ---- lookups -------------------------------------------------------------

const ArtRegion* Board::region(std::string_view key) { return find_region(SPRITES, key); }

// White stands in both for a part without a definition and for a tint text that does not parse.
Color Board::part_tint(const PartRecord& part) {
  if (!part.definition()) return gfx::colors::white;
  return Color::parse(Catalog::tint(part)).value_or(gfx::colors::white);
}

// The board's own table is asked first and wins over the general material_tint, which covers the
// materials the table lacks.
Color Board::_tint(std::string_view material) {
  for (const MaterialTint& t : TINTS) {
    if (t.material == material) return t.tint;
  }
  return material_tint(material);
}

const MountStyle& Board::mount_style() const {
  return blueprint() ? blueprint_style() : BoardMounts::GARAGE;
}

// Starts from the recorded pose and replaces it with that of the live body during a run. Ghosts,
// the part named by pose_override, and parts whose body is missing or no longer valid keep the
// recorded pose.
Board::Pose Board::pose(const PartRecord& part, bool ghost) const {
  Pose p{to_gfx(Catalog::body_position(part)), float(Catalog::angle_radians(part))};
  if (run && !ghost && part.id() != pose_override) {
    if (const physics::BodyId* body = run->bodies.find(part.id())) {
      // An id can still be listed after its body has left the world, so validity is checked before
      // position and angle are read.
      if (run->world().valid(*body)) {
        p.position = to_gfx(run->world().position(*body));
        p.angle = float(run->world().angle(*body));
      }
    }
  }
  return p;
}

// The recorded material, or during a run whatever the material gates report for this part, with
// the recorded one handed to them as its own.
std::string Board::current_material(const PartRecord& part) const {
  const std::string own = json::string_or(part.data, "material", "wood");
  return run ? run->material_gates.material_for(part.id(), own) : own;
}

// ---- one part --------------------------------------------------------------

void Board::_part(Canvas& canvas, const PartRecord& part, bool ghost) const {
  const std::string id = part.id();
  // Cargo that has been received and parts that have broken are no longer drawn here, not even as
  // an outline.
  if (run && (run->received.contains(id) || run->fractures.broken.contains(id))) return;
  const Transform base = canvas.transform();
  const std::string kind = part.kind();
  const Pose at = pose(part, ghost);
  const std::string cargo = Catalog::cargo_form(kind);
  std::string form = cargo.empty() ? kind : cargo;
  bool changed = false;
  if (run) {
    if (const std::string* f = run->forms.find(id)) {
      // For a kind that is not cargo the cargo text is empty, so a stored form with any text in it
      // counts as a change.
      changed = *f != cargo;
      if (!f->empty()) form = *f;
    }
  }
  // This size is in field units; the footprint further down is the same size divided by the visual
  // scale. Helpers must be given the one that matches the current frame.
  const Vec2 real = to_gfx(Catalog::footprint(part));
  const Color tint = part_tint(part);
  // Selection shows only while no run exists, whereas a ghost is outlined either way. The invalid
  // colour is kept for ghosts, so a selected part does not change colour because the draft is
  // invalid.
  const bool outlined = (selected == id && !run) || ghost;
  const Color outline_color = (valid_draft || !ghost) ? OUTLINE_VALID : OUTLINE_INVALID;

  if (!Catalog::known(kind)) {
    // A definition on a base this build does not know: its place, nothing more.
    canvas.set_transform(base * Transform::frame(at.position, at.angle));
    if (real.x > 0 && real.y > 0) canvas.draw_rect_outline(centred(real).grown(2), outline_color, 2);
    canvas.set_transform(base);
    return;
  }

  const Json* asset = Catalog::asset(part);
  // A part's own sprite pictures its original form, so once a run has changed the form this route
  // is skipped and the standard art for the new form is drawn.
  if (asset && !changed) {
    canvas.set_transform(base * Transform::frame(at.position, at.angle));
    _draw_asset(canvas, part, *asset);
    if (kind == "start" || kind == "finish") FunnelArt::draw_emblem(canvas, {0, real.y * 0.25f}, part);
    _draw_coating(canvas, part, real, 1);
    if (!run && (selected == id || ghost)) _asset_guides(canvas, part, valid_draft || !ghost);
    _draw_lock(canvas, part, real);
    // This frame carries no scale, so the burst gets the size in field units with scale 1, and no
    // plate travel because a fixed sprite does not compress.
    if (kind == "spring" && !ghost) _draw_spring_burst(canvas, id, real, 1, 0, gfx::colors::white);
    canvas.set_transform(base);
    return;
  }

  // The floor keeps a zero or negative scale from reaching the divisions below and in the
  // painters.
  const float scale = std::max(1e-6f, float(Catalog::visual_scale(part)));
  // The frame applies the visual scale, so painters get sizes with it divided out: a part 120 wide
  // at scale 2 is painted 60 wide and appears 120 wide again.
  const Vec2 footprint = real / scale;
  // What remains of the uniform scale once the frame has applied the visual one. Art with fixed
  // rectangles is multiplied by it; with a uniform scale of 3 and a visual scale of 2 it is 1.5.
  const float factor = float(Catalog::uniform_scale(part)) / scale;
  canvas.set_transform(base * Transform::frame(at.position, at.angle, scale));
  if (outlined && kind != "boat") outline(canvas, part, footprint, scale, outline_color);
  draw_kind(canvas, part, ghost, at, footprint, scale, factor, tint, current_material(part), form, changed);
  // A boat's coating follows the catalogue's hull size instead of the footprint, and boats get
  // neither the lock mark nor the outline box.
  if (kind == "boat") {
    _draw_coating(canvas, part, to_gfx(Catalog::HULL_SIZE), scale);
  } else {
    _draw_coating(canvas, part, footprint, scale);
    _draw_lock(canvas, part, footprint);
  }
  canvas.set_transform(base);
}

// Must be called in the scaled part frame. Rails and obstacles are traced along their real
// contours; other kinds get a faintly filled box, 4 units larger than the footprint on each side.
void Board::outline(Canvas& canvas, const PartRecord& part, Vec2 footprint, float scale, Color color) const {
  const std::string kind = part.kind();
  if (GuideRails::contains(kind)) {
    const Transform scaled = canvas.transform();
    // Rail strips are computed from the footprint in field units, so the frame's scale is undone
    // while they are traced and restored afterwards.
    canvas.set_transform(scaled * Transform::scaling(1 / scale));
    std::vector<Vec2> pts;
    for (const RailStrip& strip : GuideRails::strips(part, Catalog::footprint(part))) {
      pts.clear();
      for (const auto& p : GuideRails::outline(strip)) pts.push_back(to_gfx(p));
      canvas.draw_polyline(pts, color, 4, true);
    }
    canvas.set_transform(scaled);
  } else if (kind == "obstacle") {
    std::vector<Vec2> pts;
    for (const auto& p : ObstacleModels::outline(setting_text(part, "model", "crate"), {footprint.x, footprint.y})) {
      pts.push_back(to_gfx(p));
    }
    canvas.draw_polyline(pts, color, 4, true);
  } else {
    const Rect r = centred(footprint).grown(4);
    canvas.draw_rect(r, color.with_alpha(0.14f));
    canvas.draw_rect_outline(r, color, 2);
  }
}

// Expects the canvas in the scaled frame set by _part, with the same pose and scale passed in. A
// branch that needs another frame builds it from scaled or field and sets scaled again before
// leaving. A kind that matches no branch paints nothing.
void Board::draw_kind(Canvas& canvas, const PartRecord& part, bool ghost, const Pose& at, Vec2 fp, float scale,
                      float factor, Color tint, const std::string& m, const std::string& form, bool changed) const {
  const std::string kind = part.kind();
  const std::string id = part.id();
  // m0 is the recorded material and m the current one, which gates may change during a run.
  // Branches that use m0 therefore keep their colour for the whole run.
  const std::string m0 = json::string_or(part.data, "material", "wood");
  const bool chalk = blueprint();
  const Transform scaled = canvas.transform();
  // Cancels the part's frame by undoing its steps in reverse order: scale, then rotation, then
  // translation. The result is the field's own frame, usable for positions taken from the world,
  // but only if the pose given is the one the frame was built from.
  const Transform field = scaled * Transform::scaling(1 / scale) * Transform::rotation(-at.angle) *
                          Transform::translation(-at.position);
  const MountStyle& style = mount_style();

  if (kind == "start") {
    _draw_start_box(canvas, part);
    // The effect belongs to the first moments of a running run and is placed at the spawn point in
    // field coordinates, so the part's scale does not enlarge it.
    if (run && run->running && run->elapsed < BoardPartArt::LAUNCH_EFFECT_TIME && !ghost) {
      canvas.set_transform(field * Transform::frame(to_gfx(Funnel::spawn_point(part)), at.angle));
      BoardPartArt::inlet_launch(canvas, float(run->elapsed));
      canvas.set_transform(scaled);
    }
  } else if (kind == "finish") {
    if (chalk) {
      Chalk::funnel(canvas, part);
    } else {
      const Rect art{-34, -60, 68, 64};
      if (const ArtRegion* r = find_region(art::FINISH_HOPPER_REGIONS, "hopper")) {
        _draw_funnel_flag(canvas, art_picture(canvas, FINISH_TEXTURE), art, r->rect, FINISH_RATIO, tint);
      }
      FunnelArt::draw_rim(canvas, part);
    }
  } else if (kind == "ramp" || kind == "short_ramp") {
    if (chalk) {
      Chalk::beam(canvas, fp, m);
    } else {
      // The offset is applied in the field's frame, ahead of the part's rotation, so shadows fall
      // in the same direction whatever the angle of the ramp.
      canvas.set_transform(field * Transform::translation(style.shadow_offset) * Transform::frame(at.position, at.angle, scale));
      _segmented(canvas, "plank", centred(fp), PLANK_CAP, PLANK_CAP, style.shadow.tinted(tint));
      canvas.set_transform(scaled);
      _segmented(canvas, "plank", centred(fp), PLANK_CAP, PLANK_CAP, _tint(m0).tinted(tint));
      // The highlight runs 2.3 units below the top edge and stops 5 units short of each end. Its
      // alpha is multiplied by the tint's, so a translucent part gets an equally faded edge.
      const float y = -fp.y / 2 + 2.3f;
      canvas.draw_line({-fp.x / 2 + 5, y}, {fp.x / 2 - 5, y}, style.rail_edge.with_alpha(0.85f * tint.a), 1.3f);
    }
  } else if (GuideRails::contains(kind)) {
    // Rail painters work in field units, so this frame has position and angle but no scale.
    canvas.set_transform(field * Transform::frame(at.position, at.angle));
    const Vec2 real = to_gfx(Catalog::footprint(part));
    if (chalk) {
      Chalk::rails(canvas, part, real);
    } else {
      GuideRailArt::draw(canvas, part, real, _tint(m0).tinted(tint), style.rail_edge);
    }
    canvas.set_transform(scaled);
  } else if (kind == "seesaw") {
    if (chalk) {
      // The axle offset comes in field units and has to be divided by the scale to match the
      // footprint.
      Chalk::lever(canvas, fp, to_gfx(Catalog::axle_offset(part)) / scale, m);
    } else {
      _segmented(canvas, "seesaw", centred(fp), LEVER_CAP, LEVER_CAP, _tint(m0).tinted(tint), LEVER_HUB);
    }
  } else if (kind == "obstacle") {
    const std::string model = setting_text(part, "model", "crate");
    // The exact name is tested before the crate prefix further down, which would otherwise also
    // catch the plain crate.
    if (model == "crate") {
      if (chalk) {
        Chalk::crate(canvas, fp, false);
      } else {
        _sprite(canvas, "obstacle", times({-60, -55, 120, 90}, factor), tint);
      }
    } else if (model == "partition") {
      if (chalk) {
        Chalk::beam(canvas, fp, m);
      } else {
        _segmented(canvas, "plank", centred(fp), PLANK_CAP, PLANK_CAP, PARTITION_WOOD.tinted(tint));
      }
    } else if (model.starts_with("crate")) {
      // Variants that share the crate prefix land here, and the ending _open tells the chalk
      // painter to draw the lid open.
      if (chalk) {
        Chalk::crate(canvas, fp, model.ends_with("_open"));
      } else {
        BoardPartArt::obstacle(canvas, model, fp, tint);
      }
    } else if (chalk) {
      Chalk::tool(canvas, model, fp);
    } else {
      BoardPartArt::obstacle(canvas, model, fp, tint);
    }
  } else if (kind == "domino") {
    BoardPartArt::domino(canvas, fp, _tint(m).tinted(tint));
  } else if (kind == "bumper") {
    _segmented(canvas, "plank", {-21, -12, 42, 24}, BUMPER_CAP, BUMPER_CAP, _tint(m0).tinted(BUMPER_FACE).tinted(tint));
  } else if (kind == "spring") {
    // The simulation reports travel in field units, while the spring is painted in the scaled
    // frame.
    float travel = run ? float(run->rigging.spring_travel(id)) / scale : 0.0f;
    auto burst = spring_bursts.find(id);
    const bool live = burst != spring_bursts.end() && burst->second.age >= 0 &&
                      burst->second.age < BoardPartArt::SPRING_EFFECT_TIME;
    // When the measured travel is next to nothing, a recent burst supplies the plate movement.
    // That motion is made for a spring 27 units high, so one with a footprint height of 54 moves
    // twice as far.
    if (travel < 0.05f && !ghost && live) travel = BoardPartArt::spring_motion(burst->second.age) * fp.y / 27;
    if (chalk) {
      Chalk::spring(canvas, fp, travel);
    } else {
      RiggingArt::draw_spring(canvas, fp, travel, tint);
    }
    if (!ghost) _draw_spring_burst(canvas, id, fp, scale, travel, tint);
  } else if (kind == "gate") {
    if (chalk) {
      Chalk::gate(canvas, setting_text(part, "from", "ball"), setting_text(part, "to", "cube"));
    } else {
      _arch(canvas, setting_text(part, "from", "ball"), setting_text(part, "to", "cube"), tint);
    }
  } else if (kind == "material_gate") {
    const std::string target = setting_text(part, "target_material", "wood");
    if (chalk) {
      Chalk::material_gate(canvas, target);
    } else {
      MaterialGateArt::draw(canvas, target, tint);
    }
  } else if (kind == "fan") {
    // _draw_fan places the fan itself and needs the field's frame. It leaves its own frame behind,
    // which is why scaled is set again right after.
    canvas.set_transform(field);
    _draw_fan(canvas, part, at.position, at.angle, scale, tint, ghost);
    canvas.set_transform(scaled);
  } else if (kind == "pressure_switch") {
    const bool pressed = run && run->circuit.is_pressed(id);
    if (chalk) {
      Chalk::pressure_switch(canvas, pressed);
    } else {
      ElectricArt::draw_switch(canvas, pressed, tint);
    }
  } else if (kind == "timer") {
    const int delay = int(std::lround(setting_number(part, "delay", 0)));
    // Minus one means that there is no countdown, and the set delay is shown instead.
    const float remaining = run ? float(run->circuit.timer_remaining(id)) : -1.0f;
    const bool fired = run && run->circuit.timer_finished(id);
    if (chalk) {
      // Rounding up keeps a started second on display: with 2.1 seconds left it reads 3. A timer
      // that has fired reads 0, whatever else is reported.
      const int seconds = fired ? 0 : (remaining >= 0 ? int(std::ceil(remaining)) : delay);
      Chalk::timer(canvas, seconds, fired);
    } else {
      ElectricArt::draw_timer(canvas, delay, remaining, fired, tint);
    }
  } else if (kind == "cargo_dispenser") {
    const bool spent = run && run->cargo_dispenser.has_released(id);
    if (chalk) {
      Chalk::dispenser(canvas, spent);
    } else {
      DispenserArt::draw_housing(canvas, spent, tint);
    }
    if (!spent) {
      // The waiting cargo sits slightly above the middle of the housing. The offset is turned with
      // the dispenser but not scaled, and the cargo is painted in an unscaled frame.
      const Vec2 offset = Transform::rotation(at.angle).apply_vector({-0.5f, -8});
      canvas.set_transform(field * Transform::frame(at.position + offset, at.angle));
      _draw_moving_shape(canvas, setting_text(part, "form", "ball"), setting_text(part, "material", "wood"), 0.62f, tint);
      canvas.set_transform(scaled);
    }
  } else if (kind == "brake_net") {
    const float compression = run ? float(run->nets.compression(id)) : 0.0f;
    if (chalk) {
      Chalk::brake_net(canvas, fp.x, compression);
    } else {
      NetArt::paint(canvas, fp.x, compression, tint);
    }
  } else if (kind == "ball_cradle") {
    RiggingArt::draw_cradle(canvas, fp, _tint(m).tinted(tint));
  } else if (kind == "balance_scale") {
    // Without a run both stay empty and the painter has just the record to go by. During a run,
    // bodies that are no longer valid are left out, so fewer cups than the pair may be passed on.
    std::optional<BodyPose> beam;
    std::vector<BodyPose> cups;
    if (run) {
      const physics::World& w = run->world();
      if (const physics::BodyId* b = run->bodies.find(id); b && w.valid(*b)) {
        beam = BodyPose{to_gfx(w.position(*b)), float(w.angle(*b))};
      }
      if (const auto* pair = run->rigging.balance_cups.find(id)) {
        for (physics::BodyId cup : *pair) {
          if (w.valid(cup)) cups.push_back({to_gfx(w.position(cup)), float(w.angle(cup))});
        }
      }
    }
    // Beam and cup poses come straight from the world, so the scale must be drawn in the field's
    // frame.
    canvas.set_transform(field);
    RiggingArt::draw_balance(canvas, part, to_gfx(Catalog::footprint(part)), _tint(m).tinted(tint), beam, cups);
    canvas.set_transform(scaled);
  } else if (kind == "bowling_ball") {
    // Once changed, the ball is drawn as ordinary cargo. Its cargo scale is an absolute size, so
    // the scale already in the frame is divided out.
    if (changed) {
      _draw_moving_shape(canvas, form, m, float(Catalog::cargo_scale(part)) / scale, tint);
    } else {
      RiggingArt::draw_ball(canvas, fp.x / 2, _tint(m).tinted(tint));
    }
  } else if (kind == "boat") {
    // A boat facing the other way is mirrored, not turned, which keeps it upright. The mirror must
    // be gone before the coating is painted, hence the reset after this branch.
    if (Catalog::boat_direction(part) < 0) canvas.set_transform(scaled * Transform::scaling(Vec2{-1, 1}));
    if (chalk) {
      Chalk::boat(canvas, factor, m);
    } else if (const ArtRegion* r = region("boat")) {
      canvas.draw_picture_region(art_picture(canvas, ATLAS), r->rect, times({-23, -35, 46, 47}, factor),
                                 _tint(m).tinted(tint));
    }
    canvas.set_transform(scaled);
  } else if (kind == "candle" || kind == Catalog::ELECTRIC_CANDLE) {
    const bool electric = kind == Catalog::ELECTRIC_CANDLE;
    const float time = run ? float(run->elapsed) : 0.0f;
    // A negative age means not ignited. It matters for the electric candle, which is lit only
    // after its ignition; the plain one counts as lit from the start, even outside a run.
    float age = -1;
    if (run) {
      if (const double* t = run->candle_ignitions.find(id)) age = float(run->elapsed - *t);
    }
    const bool lit = !electric || age >= 0;
    if (chalk) {
      Chalk::candle(canvas, time, electric, lit);
    } else {
      BoardPartArt::candle(canvas, time, tint, electric, lit);
    }
    BoardPartArt::candle_spark(canvas, age, tint);
  } else if (kind == "weight") {
    _sprite(canvas, "weight", times({-13, -19, 26, 33}, factor), _tint(m).tinted(tint));
  } else if (kind == "axe") {
    _draw_axe(canvas, fp.x, _tint(m0).tinted(tint));
  } else if (kind == "rope") {
    // Just the knob that marks the rope's handle. The line itself is drawn by _rope, which then
    // comes here through _part when the knob is wanted.
    canvas.draw_circle({0, 0}, 7, INK);
    canvas.draw_circle({0, 0}, 4, GOLD);
  } else if (kind == "ball" || kind == "cube" || kind == "star") {
    _draw_moving_shape(canvas, run ? form : kind, m, factor, tint);
  }
}

// ---- rows with a frame of their own ------------------------------------------

void Board::_draw_tray(Canvas& canvas, const PartRecord& part, bool ghost) const {
  // The pose is read from the record and not from pose(), so a tray stays where it was placed,
  // also during a run.
  const Transform base = canvas.transform();
  const float scale = std::max(1e-6f, float(Catalog::visual_scale(part)));
  canvas.set_transform(base * Transform::frame(to_gfx(Catalog::position(part)), float(Catalog::angle_radians(part)), scale));
  const Vec2 fp = to_gfx(Catalog::footprint(part)) / scale;
  const Rect tray = centred(fp);
  const Rect pool = tray.grown(-3);
  const std::string liquid_id = setting_text(part, "liquid", BoatLiquids::DEFAULT);
  // An id that matches no option falls back to the first entry, so the pointer is never null.
  const SurfaceOption* liquid = &BoatLiquids::OPTIONS[0];
  for (const SurfaceOption& o : BoatLiquids::OPTIONS) {
    if (o.id == liquid_id) liquid = &o;
  }
  const Color fill = Color::hex(liquid->fill), shade = Color::hex(liquid->shade), surface = Color::hex(liquid->surface);
  if (!run && (selected == part.id() || ghost)) {
    canvas.draw_rect_outline(tray.grown(4), (ghost && !valid_draft) ? OUTLINE_INVALID : TEAL, 2);
  }
  if (blueprint()) {
    Chalk::tray(canvas, tray, surface);
  } else {
    const Color tint = part_tint(part);
    canvas.draw_rect(tray, INK.tinted(tint));
    canvas.draw_rect(pool, fill.tinted(tint));
    // The lower 43 percent of the pool is painted over in the darker shade.
    canvas.draw_rect({pool.x, pool.bottom() - pool.h * 0.43f, pool.w, pool.h * 0.43f}, shade.tinted(tint));
    // The surface lies at a fixed height in the tray's frame, taken from the catalogue's
    // waterline, and does not shift with the tray's height.
    const float surface_y = float(Catalog::WATERLINE_Y) + 1;
    canvas.draw_line({pool.x, surface_y}, {pool.right(), surface_y}, surface.tinted(tint), 1.8f);
    const Color ripple = fill.blended(surface, 0.58f).tinted(tint);
    for (int i = 0; i < 5; ++i) {
      // Five ripples are centred at 10, 30, 50, 70 and 90 percent of the pool's width, alternating
      // between two heights.
      const float x = pool.x + (float(i) + 0.5f) / 5 * pool.w;
      const float y = i % 2 == 0 ? -1.0f : 6.0f;
      const std::array<Vec2, 3> chevron{Vec2{x - 6, y}, Vec2{x, y + 1.5f}, Vec2{x + 6, y}};
      canvas.draw_polyline(chevron, ripple, 1.5f);
    }
    for (float x : {pool.x + 2, pool.right() - 2}) {
      canvas.draw_line({x, pool.y}, {x, pool.bottom()}, TRAY_POSTS.tinted(tint), 3.2f);
    }
  }
  _draw_lock(canvas, part, fp);
  canvas.set_transform(base);
}

// Must be called in the field's frame. The airflow is drawn without the part's scale and the fan
// itself with it. On return the canvas holds the fan's unmirrored frame, not the one it had on
// entry.
void Board::_draw_fan(Canvas& canvas, const PartRecord& part, Vec2 position, float angle, float scale, Color tint,
                      bool ghost) const {
  const Transform base = canvas.transform();
  const int rpm = int(std::lround(setting_number(part, "rpm", 0)));
  const bool reverse = setting_text(part, "airflow", "forward") == "reverse";
  const bool powered = run && run->circuit.is_powered(part.id());
  if (rpm > 0) {
    // Reverse airflow turns the stream by half a circle, while the fan's picture below is mirrored
    // instead, since turning it would put it upside down.
    canvas.set_transform(base * Transform::frame(position, angle + (reverse ? PI : 0)));
    // Half the width of the stream at distance x: 16.6 units at 10 and 64.7 units at 195.
    auto half = [](float x) { return 14 + 0.26f * x; };
    if (!run && (selected == part.id() || ghost)) {
      const std::array<Vec2, 4> cone{Vec2{10, -half(10)}, Vec2{195, -half(195)}, Vec2{195, half(195)},
                                     Vec2{10, half(10)}};
      canvas.draw_polygon(cone, TEAL.with_alpha(0.19f));
    }
    if (run && run->running && powered) {
      // The streaks cover 33 units rpm times a second and then start over: at rpm 2 after 0.25
      // seconds the shift is 16.5. The remainder is taken in double, before narrowing, so that
      // long runs do not make the movement jerky.
      const float flow = float(std::fmod(run->elapsed * rpm * 33.0, 33.0));
      for (int k = 0; k < 4; ++k) {
        // Even the last streak at the largest shift starts below 25 + 33 + 105 = 163 and is 13
        // long, so the streaks end within the 195 units of the guide cone. Each later group is
        // drawn fainter.
        const float x = 25 + flow + 35 * float(k);
        for (int lane = -1; lane <= 1; ++lane) {
          const float y = half(x) * 0.57f * float(lane);
          canvas.draw_line({x, y}, {x + 13, y}, TEAL.with_alpha(0.66f - 0.12f * float(k)), 2);
        }
      }
    }
  }
  const Transform frame = base * Transform::frame(position, angle, scale);
  canvas.set_transform(reverse ? frame * Transform::scaling(Vec2{-1, 1}) : frame);
  // Standing still needs more than a missing supply: a run that is not running or an rpm of zero
  // also stops the rotor, and the phase then returns to zero.
  const bool on = run && run->running && powered && rpm > 0;
  const float phase = on ? float(run->elapsed * (4 + 4.7 * rpm)) : 0.0f;
  if (blueprint()) {
    Chalk::fan(canvas, on, phase);
  } else {
    _sprite(canvas, "fan", {-21, -22, 46, 44}, tint);
    if (on) BoardPartArt::fan_rotor(canvas, phase, tint);
    canvas.draw_circle({-13, 13}, 3.9f, INK.tinted(tint));
    canvas.draw_circle({-13, 13}, 2.5f, (on ? LAMP_ON : LAMP_OFF).tinted(tint));
  }
  canvas.set_transform(frame);
}

void Board::_draw_boat_rim(Canvas& canvas, const PartRecord& part) const {
  // Without cargo aboard there is nothing for the front of the hull to cover. The rim works as an
  // overlay, so it has to be painted after the cargo it should hide.
  if (!run || run->waterway.cargo_on(part.id()).empty()) return;
  const physics::BodyId* body = run->bodies.find(part.id());
  if (!body || !run->world().valid(*body)) return;
  const Transform base = canvas.transform();
  const float scale = std::max(1e-6f, float(Catalog::visual_scale(part)));
  Transform frame = base * Transform::frame(to_gfx(run->world().position(*body)), float(run->world().angle(*body)), scale);
  if (Catalog::boat_direction(part) < 0) frame = frame * Transform::scaling(Vec2{-1, 1});
  canvas.set_transform(frame);
  const std::string material = run->cargo_material(part.id());
  if (blueprint()) {
    Chalk::boat(canvas, 1, material, true);
  } else if (const ArtRegion* r = region("boat")) {
    const gfx::Picture atlas = art_picture(canvas, ATLAS);
    // Points as fractions of the boat picture: five along the curved edge from left to right, then
    // the two bottom corners. The first, at 0.64 of the height, lands at -35 + 0.64 * 47 = -4.92
    // in the part's frame.
    static constexpr std::array<Vec2, 7> RIM{Vec2{0, 0.64f}, Vec2{0.15f, 0.71f}, Vec2{0.5f, 0.73f}, Vec2{0.84f, 0.69f},
                                             Vec2{1, 0.62f},  Vec2{1, 1},          Vec2{0, 1}};
    const Rect art{-23, -35, 46, 47};
    const Color color = _tint(material).tinted(part_tint(part));
    std::array<gfx::Vertex, 7> vertices{};
    for (std::size_t i = 0; i < RIM.size(); ++i) {
      vertices[i].position = {art.x + RIM[i].x * art.w, art.y + RIM[i].y * art.h};
      vertices[i].color = color;
      // An atlas without a size would mean dividing by zero, so the texture coordinates then stay
      // at zero.
      if (atlas.width > 0 && atlas.height > 0) {
        vertices[i].uv = {(r->rect.x + RIM[i].x * r->rect.w) / float(atlas.width),
                          (r->rect.y + RIM[i].y * r->rect.h) / float(atlas.height)};
      }
    }
    // One fan of triangles about the first point: the outline is convex
    // enough along its curve for the fan to cover it exactly.
    std::array<int, 15> indices{};
    // Seven points give five triangles, from 0-1-2 to 0-5-6, which fill the fifteen indices
    // exactly.
    for (int t = 0; t < 5; ++t) {
      indices[std::size_t(3 * t)] = 0;
      indices[std::size_t(3 * t + 1)] = t + 1;
      indices[std::size_t(3 * t + 2)] = t + 2;
    }
    canvas.draw_mesh(vertices, indices, atlas);
  }
  canvas.set_transform(base);
}

void Board::_draw_lock(Canvas& canvas, const PartRecord& part, Vec2 footprint) const {
  // The lock tells a player, before a run, which machine parts belong to the level. A part without
  // a scope or of an unknown kind gets no mark.
  if (!player_view || run) return;
  if (json::string_or(part.data, "scope", "") != "level") return;
  const PartKindSpec* spec = Catalog::kind_spec(part.kind());
  if (!spec || spec->group != "machine") return;
  // Just outside the upper right corner: a footprint of 40 by 20 puts it at (23, -14). The arc is
  // the upper half circle, because y grows downwards.
  const Vec2 c{footprint.x / 2 + 3, -footprint.y / 2 - 4};
  canvas.draw_arc(c - Vec2{0, 2}, 3.1f, PI, 2 * PI, INK, 1.8f, 11);
  BoardPartArt::box(canvas, c + Vec2{0, 1}, {10, 7}, IVORY, 1.5f);
}

// Takes the three points from the simulation while a run has a state for this rope, and otherwise
// computes them from the records of the parts it is tied to.
void Board::_rope(Canvas& canvas, const PartRecord& part) const {
  const std::string id = part.id();
  const bool is_ghost = draft && draft->id() == id;
  std::array<Vec2, 3> points{};
  bool broken = false;
  const RopeState* state = run ? run->ropes.find(id) : nullptr;
  if (state) {
    const auto p = RiggingSimulation::rope_points(run->world(), *state);
    for (std::size_t i = 0; i < 3; ++i) points[i] = to_gfx(p[i]);
    broken = state->broken;
  } else {
    const PartRecord* ghost = draft ? &*draft : nullptr;
    const auto p = RopePreview::preview(part, [&](std::string_view key) -> const PartRecord* {
      // The draft stands in for the stored part with the same id, so a rope follows the part being
      // moved before the move is accepted. An end tied to an id that nobody has yields null.
      if (ghost && ghost->id() == key) return ghost;
      for (const PartRecord& other : parts) {
        if (other.id() == key) return &other;
      }
      return nullptr;
    });
    for (std::size_t i = 0; i < 3; ++i) points[i] = to_gfx(p[i]);
  }
  // In the player's view without mouse handles the whole rope is highlighted and the knob is left
  // out. The highlight is drawn first and wider than the rope, so it shows as a border around it.
  const bool span_selection = player_view && !mouse_handles;
  if (span_selection && !run && selected == id) canvas.draw_polyline(points, OUTLINE_VALID, 9);
  RiggingArt::draw_rope(canvas, points, part_tint(part), broken, !part.data.contains("attach_from"));
  if (state) {
    if (state->broken && state->break_reason == "burn") {
      BoardPartArt::embers(canvas, to_gfx(state->hot_spot), float(state->burn_age));
    } else if (!state->broken && state->heat > 0 && state->material.burn_seconds > 0) {
      // Heat is passed as a share of the time the material takes to burn: 1.5 of 3 seconds gives
      // 0.5. The condition above keeps out a burn time of zero, which would divide by zero.
      BoardPartArt::rope_heat(canvas, to_gfx(state->hot_spot), float(state->heat / state->material.burn_seconds));
    }
  }
  if (!span_selection && !run && !is_ghost) _part(canvas, part);
}

void Board::_draw_spring_burst(Canvas& canvas, std::string_view id, Vec2 footprint, float scale, float travel,
                               Color tint) const {
  auto burst = spring_bursts.find(id);
  if (burst == spring_bursts.end()) return;
  // Written as a negated range so that an age that is not a number is turned away as well.
  if (!(burst->second.age >= 0 && burst->second.age < BoardPartArt::SPRING_EFFECT_TIME)) return;
  const float reach = 0.39f * footprint.x;
  // The stored hit point is in field units and is brought into the frame, then held within 39
  // percent of the width from the middle: on a spring 100 wide, a hit at 60 shows at 39.
  const float x = std::clamp(burst->second.x / scale, -reach, reach);
  // The plate's top lies 15.5 units above the middle on a spring 27 high and moves with the
  // height, so at 54 it is 31. Adding the travel keeps the burst on the plate while it is pressed
  // down.
  const float y = (-13 - 2.5f) * footprint.y / 27 + travel;
  BoardPartArt::spring_burst(canvas, {x, y}, burst->second.age, tint);
}

void Board::_draw_start_box(Canvas& canvas, const PartRecord& part, bool front_only) const {
  if (blueprint()) {
    Chalk::start_box(canvas, part, front_only);
  } else {
    StartBoxArt::draw(canvas, part, part_tint(part), front_only);
  }
}

// Shows the upper part of a picture. Source and target are cut by the same ratio, so nothing is
// squashed: at 0.5 an area 64 high shows its top 32 units. A ratio of zero, below zero or not a
// number draws nothing.
void Board::_draw_funnel_flag(Canvas& canvas, gfx::Picture texture, const Rect& area, const Rect& region, float ratio,
                              Color tint) {
  if (!(ratio > 0)) return;
  canvas.draw_picture_region(texture, {region.x, region.y, region.w, region.h * ratio},
                             {area.x, area.y, area.w, area.h * ratio}, tint);
}

// Paints in whatever frame the caller has set, so the uniform scale is applied in full here. A
// part with its own sprite ignores the given material, and kinds other than the three below draw
// nothing.
void Board::_draw_captured_cargo(Canvas& canvas, const PartRecord& part, std::string_view material) const {
  if (const Json* asset = Catalog::asset(part)) {
    _draw_asset(canvas, part, *asset);
    return;
  }
  const Color tint = _tint(material).tinted(part_tint(part));
  const float u = float(Catalog::uniform_scale(part));
  const std::string kind = part.kind();
  if (kind == "domino") {
    _sprite(canvas, "domino", times({-9.5f, -18, 19, 36}, u), tint);
  } else if (kind == "weight") {
    _sprite(canvas, "weight", times({-13, -19, 26, 33}, u), tint);
  } else if (kind == "boat") {
    _sprite(canvas, "boat", times({-22, -35, 44, 45}, u), tint);
  }
}

// The form that goes in stands on the left and the one that comes out on the right, with the arrow
// between them.
void Board::_arch(Canvas& canvas, std::string_view source, std::string_view target, Color tint) {
  _sprite(canvas, "gate", {-32, -33, 64, 61}, tint);
  // The glyphs and the arrow keep their own colours: only the arch is tinted.
  BoardPartArt::form(canvas, source, {-8, -22}, 0.26f, TEAL);
  BoardPartArt::form(canvas, target, {8, -22}, 0.26f, TEAL);
  canvas.draw_line({-3, -22}, {3, -22}, INK, 1.5f);
  canvas.draw_line({3, -22}, {1, -24}, INK, 1.5f);
}

// ---- sprite rules --------------------------------------------------------------

void Board::_sprite(Canvas& canvas, std::string_view key, const Rect& area, Color tint) {
  const ArtRegion* r = region(key);
  if (!r || r->rect.empty()) return;
  // The largest size that fits the area without distortion. A 40 by 20 region in a 60 by 60 area
  // gets factor 1.5 and becomes 60 by 30, centred across and standing on the bottom edge, so that
  // it does not float.
  const float factor = std::min(area.w / r->rect.w, area.h / r->rect.h);
  if (!(factor > 0) || !finite(factor)) return;
  const float w = r->rect.w * factor, h = r->rect.h * factor;
  canvas.draw_picture_region(art_picture(canvas, ATLAS), r->rect, {area.x + (area.w - w) / 2, area.bottom() - h, w, h},
                             tint);
}

// Only the shaft is stretched to reach the wanted width. The head keeps its proportions at a
// height of 32: a head region of 48 by 64 is drawn 24 wide, which leaves 76 for the shaft of an
// axe 100 wide.
void Board::_draw_axe(Canvas& canvas, float width, Color tint) {
  const ArtRegion* r = region("axe");
  if (!r || !(width > 0)) return;
  const gfx::Picture atlas = art_picture(canvas, ATLAS);
  const Rect shaft{r->rect.x, r->rect.y, AXE_SPLIT, r->rect.h};
  const Rect head{r->rect.x + AXE_SPLIT, r->rect.y, r->rect.w - AXE_SPLIT, r->rect.h};
  const float head_width = head.w * 32 / head.h;
  canvas.draw_picture_region(atlas, shaft, {-width / 2, -16, width - head_width, 32}, tint);
  canvas.draw_picture_region(atlas, head, {width / 2 - head_width, -16, head_width, 32}, tint);
}

void Board::_segment(Canvas& canvas, const Rect& region, const Rect& place, float factor, Color tint) {
  if (!(factor > 0) || region.empty() || place.empty()) return;
  canvas.draw_picture_region(art_picture(canvas, ATLAS), region, place, tint);
}

// Lays the region side by side from one x to the other. With tiles 30 wide, a stretch of 70 takes
// two whole tiles and one of 10, which shows a third of the region.
void Board::_repeat_strip(Canvas& canvas, const Rect& region, float from, float to, float y, float factor, Color tint) {
  const float tile = region.w * factor;
  if (!(factor > 0) || !(tile > 0) || !finite(tile) || !finite(from) || !finite(to)) return;
  float x = from;
  // The small tolerance stops a rounding remainder from adding a sliver of a tile, and MAX_TILES
  // bounds the loop when tiles are tiny compared with the stretch.
  for (int n = 0; x < to - 0.01f && n < MAX_TILES; ++n) {
    const float span = std::min(tile, to - x);
    // A cut last tile shows the matching share of its texture.
    _segment(canvas, {region.x, region.y, region.w * span / tile, region.h}, {x, y, span, region.h * factor}, factor,
             tint);
    x += span;
  }
}

// Stretches a part by repeating its middle between two end caps, a and b wide in the texture. The
// height alone sets the factor, so the caps keep their proportions: a region 20 high drawn 10 high
// has factor 0.5, and a cap of 30 comes out 15 wide.
void Board::_segmented(Canvas& canvas, std::string_view key, const Rect& area, float a, float b, Color tint, float hub) {
  const ArtRegion* found = region(key);
  if (!found || found->rect.empty()) return;
  const Rect& R = found->rect;
  const float f = area.h / R.h;
  if (!(f > 0) || !finite(f) || !finite(area.w)) return;
  const float left_end = area.x + a * f, right_start = area.right() - b * f;
  // When the area is too short for both caps there is no middle to fill. The caps are still drawn
  // and overlap.
  if (right_start > left_end) {
    // With a hub, the middle is tiled separately on each side from the matching side of the
    // texture, so the hub's picture is not repeated along the lever.
    if (hub > 0) {
      const float centre = area.x + area.w / 2;
      const float rc = R.x + R.w / 2;
      _repeat_strip(canvas, {R.x + a, R.y, rc - hub / 2 - (R.x + a), R.h}, left_end, centre - hub * f / 2, area.y, f, tint);
      _repeat_strip(canvas, {rc + hub / 2, R.y, R.right() - b - (rc + hub / 2), R.h}, centre + hub * f / 2, right_start,
                    area.y, f, tint);
    } else {
      _repeat_strip(canvas, {R.x + a, R.y, R.w - a - b, R.h}, left_end, right_start, area.y, f, tint);
    }
  }
  // Caps come after the tiles and the hub after the caps, so the seams where they meet are covered
  // by the pieces that must stay whole.
  _segment(canvas, {R.x, R.y, a, R.h}, {area.x, area.y, a * f, area.h}, f, tint);
  _segment(canvas, {R.right() - b, R.y, b, R.h}, {right_start, area.y, b * f, area.h}, f, tint);
  if (hub > 0) {
    const float centre = area.x + area.w / 2;
    _segment(canvas, {R.x + R.w / 2 - hub / 2, R.y, hub, R.h}, {centre - hub * f / 2, area.y, hub * f, area.h}, f, tint);
  }
}

// ---- custom sprites --------------------------------------------------------------

void Board::_asset_region(Canvas& canvas, gfx::Picture texture, const Rect& area, const Rect& source, int axis,
                          float offset, float span, float start, float length, Color tint) {
  // Offset and span are field units along the chosen axis, while start and length are fractions of
  // the texture. Slivers, empty shares and values that are not numbers are dropped here, so
  // callers may pass caps of zero.
  if (!(span >= 0.01f) || !(length > 0)) return;
  if (axis == 0) {
    canvas.draw_picture_region(texture, {source.x + source.w * start, source.y, source.w * length, source.h},
                               {area.x + offset, area.y, span, area.h}, tint);
  } else {
    canvas.draw_picture_region(texture, {source.x, source.y + source.h * start, source.w, source.h * length},
                               {area.x, area.y + offset, area.w, span}, tint);
  }
}

// Needs an unscaled part frame, since the area comes from the footprint in field units. Without a
// picture text, or if it cannot be loaded, nothing is drawn.
void Board::_draw_asset(Canvas& canvas, const PartRecord& part, const Json& asset) const {
  const std::string png = json::string_or(asset, "png", "");
  if (png.empty()) return;
  // The canvas decodes each text once and remembers a failure, so a broken
  // sprite costs one report, not a decode every frame.
  const gfx::Picture texture = canvas.load_sprite(png);
  if (!texture) return;
  const Vec2 real = to_gfx(Catalog::footprint(part));
  const Rect area = centred(real);
  const Color tint = part_tint(part);
  std::string mode;
  float cap_a = 0, cap_b = 0;
  if (auto it = asset.find("resize"); it != asset.end() && it->is_object()) {
    mode = json::string_or(*it, "mode", "");
    cap_a = float(json::number_or(*it, "cap_a", 0.0));
    cap_b = float(json::number_or(*it, "cap_b", 0.0));
  }
  // Any mode other than x or y, including none, stretches the whole picture over the footprint.
  if (mode != "x" && mode != "y") {
    canvas.draw_picture(texture, area, tint);
    return;
  }
  const int axis = mode == "x" ? 0 : 1;
  const float s = std::clamp(cap_a / 100, 0.0f, 1.0f);
  // Caps are percentages, and the second gets at most what the first leaves: 70 and 50 become 0.7
  // and 0.3. This also keeps the clamp's upper bound from falling below zero.
  const float e = std::clamp(cap_b / 100, 0.0f, 1.0f - s);
  // Caps are measured on the nominal size, not the current one, so resizing a part lengthens its
  // middle and leaves its ends as they are.
  const Vec2 nominal = to_gfx(Catalog::nominal_size(part)) * float(Catalog::visual_scale(part));
  const float natural_total = axis == 0 ? nominal.x : nominal.y;
  const float length = axis == 0 ? area.w : area.h;
  const float first = natural_total * s, last = natural_total * e;
  const Rect source = texture.bounds();
  const float natural = natural_total - first - last;
  const float end = length - last;
  if (natural > 0.01f && finite(natural)) {
    float at = first;
    // For a nominal length of 100 with caps of 20 percent, a part 190 long has tiles from 20 to
    // 80, 80 to 140 and 140 to 170. The last is half a tile and takes 0.6 * 30 / 60 = 0.3 of the
    // texture.
    for (int n = 0; at < end - 0.01f && n < MAX_TILES; ++n) {
      const float span = std::min(natural, end - at);
      _asset_region(canvas, texture, area, source, axis, at, span, s, (1 - s - e) * span / natural, tint);
      at += span;
    }
  }
  _asset_region(canvas, texture, area, source, axis, 0, first, 0, s, tint);
  _asset_region(canvas, texture, area, source, axis, length - last, last, 1 - e, e, tint);
}

// Outlines the collision shape, which can differ from the picture's edges, and marks the anchors
// with dots. It works in the unscaled part frame.
void Board::_asset_guides(Canvas& canvas, const PartRecord& part, bool valid) const {
  const Color color = valid ? OUTLINE_VALID : OUTLINE_INVALID;
  std::vector<Vec2> pts;
  for (const auto& p : Catalog::collision_polygon(part)) pts.push_back(to_gfx(p));
  // Fewer than three points enclose no area, so the footprint's box is traced instead.
  if (pts.size() < 3) {
    const auto corners = Chalk::_rect(centred(to_gfx(Catalog::footprint(part))));
    pts.assign(corners.begin(), corners.end());
  }
  canvas.draw_polyline(pts, color, 2, true);
  const Json* asset = Catalog::asset(part);
  if (!asset) return;
  auto anchors = asset->find("anchors");
  if (anchors == asset->end() || !anchors->is_object()) return;
  for (auto it = anchors->begin(); it != anchors->end(); ++it) {
    const Json& uv = it.value();
    // An anchor that is not a pair of numbers is passed over and the others are still shown.
    if (!uv.is_array() || uv.size() != 2 || !uv[0].is_number() || !uv[1].is_number()) continue;
    const Vec2 at = to_gfx(Catalog::asset_point(part, {uv[0].get<double>(), uv[1].get<double>()}));
    canvas.draw_circle(at, 4, INK);
    canvas.draw_circle(at, 2.7f, GOLD);
  }
}

void Board::_handles(Canvas& canvas, const PartRecord& part) const {
  const Transform base = canvas.transform();
  // The frame has no scale, so the handles keep the same size on small and large parts.
  canvas.set_transform(base * Transform::frame(to_gfx(Catalog::position(part)), float(Catalog::angle_radians(part))));
  const bool uniform = Catalog::resize_rule(part).kind == "uniform";
  const Color ring = (resizing && !valid_draft) ? OUTLINE_INVALID : OUTLINE_VALID;
  for (const auto& h : Catalog::resize_handles(part)) {
    const Vec2 c = to_gfx(h);
    canvas.draw_circle(c, 8.5f, INK);
    canvas.draw_circle(c, 6.4f, ring);
    canvas.draw_line(c - Vec2{3, 0}, c + Vec2{3, 0}, IVORY, 1.4f);
    // A second bar turns the minus into a plus, which marks parts that can be resized only as a
    // whole.
    if (uniform) canvas.draw_line(c - Vec2{0, 3}, c + Vec2{0, 3}, IVORY, 1.4f);
  }
  canvas.set_transform(base);
}

void Board::_draw_moving_shape(Canvas& canvas, std::string_view form, std::string_view material, float factor,
                               Color tint) const {
  if (blueprint()) {
    Chalk::moving_shape(canvas, form, material, factor);
  } else {
    BoardPartArt::moving_shape(canvas, form, material, factor, tint);
  }
}

void Board::_draw_coating(Canvas& canvas, const PartRecord& part, Vec2 footprint, float scale) const {
  const std::string coating = json::string_or(part.data, "surface_modifier", "none");
  bool known = false;
  for (const SurfaceOption& o : SurfaceOptions::MODIFIERS) known = known || o.id == coating;
  // A coating name that is not among the modifiers, including one from an unfamiliar record,
  // paints nothing.
  if (!known) return;
  const Color tint = part_tint(part);
  if (GuideRails::contains(part.kind())) {
    std::vector<Vec2> line;
    for (const RailStrip& strip : GuideRails::strips(part, Catalog::footprint(part))) {
      // Points are paired by index, so a strip whose two sides differ in length cannot be
      // followed.
      if (strip.inside.size() != strip.outside.size()) continue;
      line.clear();
      for (std::size_t i = 0; i < strip.inside.size(); ++i) {
        // About a third of the way from the inner to the outer side. Strips are in field units,
        // and the division brings them into the caller's frame, so scale must be the one that
        // frame carries.
        line.push_back(gfx::lerp(to_gfx(strip.inside[i]), to_gfx(strip.outside[i]), 0.34f) / scale);
      }
      SurfaceArt::draw_coating(canvas, line, tint, coating);
    }
    return;
  }
  // The line lies 4 units below the top edge, or 23 percent of the height on thin parts: a height
  // of 40 gives y = -16 and a height of 10 gives -2.7. It covers the middle 70 percent of the
  // width.
  const float y = -footprint.y / 2 + std::min(4.0f, 0.23f * footprint.y);
  const std::array<Vec2, 2> line{Vec2{-0.35f * footprint.x, y}, Vec2{0.35f * footprint.x, y}};
  SurfaceArt::draw_coating(canvas, line, tint, coating);
}

}  // namespace cranklet::field
