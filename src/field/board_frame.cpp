// The board's frame: the layers of one redraw in their order, the culling
// band, the run overlays (toy, cargo, captures, feedback, chips), the funnel
// hit test, the badge cache, the spring bursts and the theme binding.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "field/blueprint_chalk.hpp"
#include "field/board.hpp"
#include "field/board_mounts.hpp"
#include "field/board_part_art.hpp"
#include "field/field_camera.hpp"
#include "field/field_target.hpp"
#include "field/funnel_art.hpp"
#include "field/guide_focus.hpp"
#include "field/mechanism_art.hpp"
#include "field/wire_art.hpp"
#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "simulation/funnel.hpp"
#include "simulation/run.hpp"

namespace cranklet::field {

using gfx::Transform;
using Chalk = BlueprintChalk;

namespace {

// Single-precision pi, so that the angle sums below stay in float.
constexpr float PI = std::numbers::pi_v<float>;
// The run's capture length as a float, used to turn a record's age into a progress from 0 to 1.
constexpr float CAPTURE_SECONDS = float(Funnel::CAPTURE_SECONDS);
constexpr float FRACTURE_SECONDS = 0.46f;
// The crack line shows only before this age. The chips are opaque until then and fade out from
// here to FRACTURE_SECONDS.
constexpr float CRACK_SECONDS = 0.12f;

// Maps part-local coordinates into the field. The origin is Catalog::position, and the default
// scale of 1 keeps local lengths equal to field units, which the capture and feedback drawing
// relies on.
Transform basis_transform(const PartRecord& part, float scale = 1) {
  return Transform::frame(to_gfx(Catalog::position(part)), float(Catalog::angle_radians(part)), scale);
}

}  // namespace

// ---- BlueprintField ---------------------------------------------------------------

BlueprintField::BlueprintField(FieldTarget* target, ui::PictureRect* picture, FieldCamera* camera)
    : _target(target), _picture(picture), _camera(camera) {
  // The callback holds a bare this, so the connection is kept in a member and ends together with
  // the sheet.
  if (_camera) _moved = _camera->moved.connect([this] { _scroll(); });
}

BlueprintField::~BlueprintField() {
  // The underlay callback also captures this and must be gone before the sheet is. The handle
  // yields null when there is no picture left to clear.
  if (ui::PictureRect* p = _picture.get()) p->underlay = nullptr;
}

// The placement is computed from the picture's size alone, so its result is relative to the
// picture's corner and the corner is added back. Without a camera the standard window is assumed.
Rect BlueprintField::window_rect(const Rect& picture) const {
  const Vec2 window = _camera ? _camera->window() : FieldCamera::WINDOW;
  const ui::PicturePlacement at = ui::place_picture(window, std::nullopt, picture.size(), false);
  return {picture.x + at.dest.x, picture.y + at.dest.y, at.dest.w, at.dest.h};
}

// Switching the underlay and the target's transparency happens only when the theme changes. The
// sheet's measurements are refreshed on every call while it is enabled.
void BlueprintField::update(std::string_view theme, Vec2 extent, bool grid) {
  const bool wanted = theme == Board::BLUEPRINT;
  if (wanted != enabled) {
    enabled = wanted;
    if (_target) _target->transparent_background = enabled;
    if (ui::PictureRect* p = _picture.get()) {
      if (enabled) {
        // The rectangle is worked out at each paint, so the sheet follows the picture when it is
        // moved or resized, and changes to the sheet need no new callback.
        p->underlay = [this](gfx::Canvas& canvas, const Rect& area) {
          gfx::draw_blueprint_sheet(canvas, window_rect(area), sheet);
        };
      } else {
        p->underlay = nullptr;
      }
    }
  }
  if (enabled) {
    sheet.cell = Board::CELL;
    // The sheet maps the picture by the window on both axes: the bound one,
    // taller than the standard on the free build screen.
    sheet.window_size = _camera ? _camera->window() : FieldCamera::WINDOW;
    sheet.sheet_size = extent;
    sheet.show_grid = grid;
    _scroll();
  }
}

void BlueprintField::show_grid(bool value) {
  // Ignoring the value while disabled loses nothing, because update() hands over the board's
  // current grid flag when the sheet is next enabled.
  if (enabled) sheet.show_grid = value;
}

void BlueprintField::_scroll() {
  if (enabled) sheet.scroll_y = _camera ? _camera->offset() : 0;
}

// ---- properties -------------------------------------------------------------------

Board::Board() = default;
Board::~Board() = default;

// The number is floored and clamped while still a double, because casting a NaN or an out-of-range
// value to int is undefined. For example 20.7 becomes 20 cells, or 960 units, if the catalog's
// range allows it.
float Board::field_height(const Json& data) {
  int cells = Catalog::MIN_FIELD_HEIGHT;
  if (const auto it = data.find("height"); it != data.end() && it->is_number()) {
    const double v = it->get<double>();
    if (std::isfinite(v)) {
      cells = int(std::clamp(std::floor(v), double(Catalog::MIN_FIELD_HEIGHT), double(Catalog::MAX_FIELD_HEIGHT)));
    }
  }
  return cells * CELL;
}

// Replaces the part list, so pointers from an earlier visible_parts() call must not be kept across
// it. The run, the selection and the draft are left as they are.
void Board::set_level(LevelDocument level) {
  _level = std::move(level);
  parts = _level.parts;
  _extent = {480, field_height(_level.data)};
  // A null key never equals the array built for the badges, so the next request lays them out
  // again. This matters because the extent is used by the layout but is not in the key.
  _badge_key = Json();
  if (_sheet) _apply_theme();
}

// Setting the same run again is a no-op and keeps its bursts alive. Any other value, null
// included, drops the old listener first.
void Board::set_run(const Run* next) {
  if (next == run) return;
  // The listener holds the signal's state weakly: letting go of a run that
  // is already gone does nothing.
  _spring.disconnect();
  // Bursts are keyed by part id, so old ones would otherwise show on the same parts in the next
  // run.
  spring_bursts.clear();
  run = next;
  if (run) {
    // Connecting needs a mutable signal while the board holds the run as const. Only the listener
    // list is touched here.
    auto& fired = const_cast<Run*>(run)->spring_fired;
    _spring = fired.connect([this](const std::string& id, double x) {
      // A spring that fires again before its burst has ended overwrites the entry, which restarts
      // the burst from age 0 at the new spot.
      spring_bursts[id] = SpringBurst{0, float(x)};
      request_redraw();
    });
  }
  request_redraw();
}

void Board::set_show_grid(bool value) {
  _show_grid = value;
  if (_sheet) _sheet->show_grid(value);
}

void Board::set_badge_language(std::string language) {
  // No cache reset is needed, since the language is part of the badge key and a change brings a
  // new layout at the next frame.
  _badge_language = std::move(language);
  request_redraw();
}

// Exactly "ANY" selects English badges and every other caption selects Russian, so this call
// overrides a language set earlier through set_badge_language().
void Board::set_any_caption(std::string caption) {
  _any_caption = std::move(caption);
  // Only the badges' language follows it; the text is never drawn.
  set_badge_language(_any_caption == "ANY" ? "en" : "ru");
}

// The target and the camera are kept as plain pointers and must outlive their use by the board.
void Board::bind_theme(FieldTarget& target, ui::PictureRect* picture, FieldCamera& camera) {
  _target = &target;
  _camera = &camera;
  // The camera's offset is baked into the rendered frame by render(), so a camera move makes the
  // frame stale.
  _camera_moved = camera.moved.connect([this] { request_redraw(); });
  // On a second call the old sheet is destroyed by this assignment and clears its picture's
  // underlay. The theme is applied afterwards, so the new sheet's underlay is not wiped.
  _sheet = std::make_unique<BlueprintField>(&target, picture, &camera);
  _apply_theme();
}

void Board::_apply_theme() {
  // The level document decides the theme and overwrites whatever was set in the field. A name
  // other than "blueprint" is kept as it is, but draws as the garage, because blueprint() tests
  // for that one name.
  const std::string wanted = json::string_or(_level.data, "theme", std::string(GARAGE));
  theme = wanted == BLUEPRINT ? std::string(BLUEPRINT) : wanted;
  if (_sheet) _sheet->update(theme, _extent, _show_grid);
  request_redraw();
}

void Board::request_redraw() {
  // Before bind_theme() there is no target and the request is dropped. Binding makes its own
  // request.
  if (_target) _target->request_redraw();
}

// With show_all false, only the badge of the given funnel is shown, and an empty id hides them
// all.
void Board::show_funnel_badges(bool show_all, std::string funnel_id) {
  _show_all_funnel_badges = show_all;
  _shown_funnel = std::move(funnel_id);
  request_redraw();
}

bool Board::advance(float dt) {
  if (spring_bursts.empty()) return false;
  for (auto it = spring_bursts.begin(); it != spring_bursts.end();) {
    it->second.age += dt;
    if (it->second.age >= BoardPartArt::SPRING_EFFECT_TIME) {
      // erase() returns the next entry, so the loop stays valid while it removes from the map.
      it = spring_bursts.erase(it);
    } else {
      ++it;
    }
  }
  // Requested even when the last burst has just been removed, so that one more frame is drawn
  // without it. The result is then false and the caller can stop.
  request_redraw();
  return !spring_bursts.empty();
}

// ---- badges and the hit test ------------------------------------------------------

std::vector<FunnelBadge> Board::_visible_funnel_badges() {
  if (!_show_all_funnel_badges && _shown_funnel.empty()) return {};
  const std::string legacy = json::string_or(_level.data, "traveller_material", "wood");
  // The key gathers the values whose change calls for a new layout. Editing some other kind of
  // part leaves it equal, and the cached badges are reused.
  Json key = Json::array({_badge_language, legacy});
  for (const PartRecord& p : _level.parts) {
    const std::string kind = p.kind();
    if (kind != "start" && kind != "finish") continue;
    const Json& s = p.settings();
    auto field = [](const Json& j, const char* name) {
      const auto it = j.find(name);
      return it == j.end() ? Json() : *it;
    };
    // A missing value enters as null, so adding or removing a setting changes the key just as
    // editing it does.
    key.push_back(Json::array({p.id(), field(p.data, "x"), field(p.data, "y"), field(p.data, "angle"),
                               field(s, "form"), field(s, "material"), field(s, "count")}));
  }
  if (key != _badge_key) {
    _badge_key = std::move(key);
    _badges = FunnelBadges::layout(_level.parts, _badge_language, legacy, _extent);
  }
  if (_show_all_funnel_badges) return _badges;
  std::vector<FunnelBadge> one;
  // The filter works on the complete cached layout, so pointing at another funnel costs no new
  // layout. An unknown id gives an empty list.
  for (const FunnelBadge& b : _badges)
    if (b.id == _shown_funnel) one.push_back(b);
  return one;
}

std::string Board::funnel_at(Vec2 point) const {
  // The squared diagonal of the field, 820224 for 480 by 768, is added to hits on a count plate. A
  // hit on the art 50 units from its origin scores 2500 and beats a plate hit at 30 units, which
  // scores 821124.
  const float plate_rank = _extent.x * _extent.x + _extent.y * _extent.y;
  std::string best;
  float best_score = INFINITY;
  for (const PartRecord& part : _level.parts) {
    const std::string kind = part.kind();
    if (kind != "start" && kind != "finish") continue;
    // The point is brought into the funnel's own frame, so the art test holds at any angle. The
    // count plate is tested with the untransformed field point.
    const geometry::Vec2 local = Funnel::basis(part).apply_inverse({point.x, point.y});
    const Vec2 l = to_gfx(local);
    float score = l.x * l.x + l.y * l.y;
    // The art is grown by 6 units on each side to be easier to hit. The plate is tried only when
    // the art is missed.
    if (!FunnelBadges::art_rect(part).grown(6).contains(l)) {
      const Rect plate = FunnelArt::count_plate(part, _extent);
      if (plate.empty() || !plate.contains(point)) continue;
      score += plate_rank;
    }
    // The strict comparison keeps the earlier part in document order on a tie. With no hit at all
    // the result is an empty string.
    if (score < best_score) {
      best_score = score;
      best = part.id();
    }
  }
  return best;
}

// ---- culling ------------------------------------------------------------------------

std::optional<std::pair<float, float>> Board::visible_band() const {
  // Culling needs a bound target and a field taller than the standard window. Otherwise no band is
  // returned and every part counts as visible.
  if (!_target || !(_extent.y > FieldCamera::WINDOW.y)) return std::nullopt;
  const float top = _camera ? _camera->offset() : 0;
  // render() only shifts the canvas and does not scale it, so the target's height in pixels is
  // also the band's height in field units.
  return std::pair{top, top + _target->size().y};
}

bool Board::_in_band(float y, float reach) const {
  const auto band = visible_band();
  // Both edges are widened by the reach, and a missing band accepts everything.
  return !band || (y >= band->first - reach && y <= band->second + reach);
}

std::vector<const PartRecord*> Board::visible_parts() const {
  std::vector<const PartRecord*> out;
  const bool culling = visible_band().has_value();
  for (const PartRecord& part : _level.parts) {
    // Ropes skip the band test, so one is drawn wherever its recorded position lies.
    if (!culling || part.kind() == "rope") {
      out.push_back(&part);
      continue;
    }
    const geometry::Vec2 f = Catalog::footprint(part);
    // Half the footprint's diagonal covers the part at any angle, with 44 units to spare. A 300 by
    // 160 footprint gives 170 + 44 = 214, while a small one is raised to MIN_REACH.
    const float reach = std::max(MIN_REACH, float(std::hypot(f.x, f.y) / 2 + 44));
    bool shown = _in_band(float(Catalog::position(part).y), reach);
    // During a run a part may have moved into the band from a home outside it, so its live body is
    // tested as well. A part whose home is in the band stays listed wherever its body went.
    if (!shown && run) {
      if (const physics::BodyId* body = run->bodies.find(part.id())) {
        if (run->world().valid(*body)) shown = _in_band(float(run->world().position(*body).y), reach);
      }
    }
    if (shown) out.push_back(&part);
  }
  return out;
}

// ---- the frame ----------------------------------------------------------------------

bool Board::render(Canvas& canvas) {
  if (!_target || !_target->redraw_requested()) return false;
  const gfx::Picture picture = _target->ensure_picture(canvas);
  if (!picture || !canvas.begin_target(picture)) return false;
  // The request is taken only once the target has been opened, so a failure above leaves it
  // standing for the next call.
  _target->take_redraw();
  // The blueprint sheet lies under the picture and shows only where the frame stays transparent.
  // The garage starts from an opaque colour.
  canvas.clear(blueprint() || _target->transparent_background ? gfx::colors::transparent : Color::rgb(0xc0905c));
  // Moves the camera's top edge to row 0. draw() then takes this transform as its field frame.
  canvas.translate({0, -(_camera ? _camera->offset() : 0.f)});
  draw(canvas);
  canvas.end_target();
  return true;
}

void Board::draw(Canvas& canvas) {
  // The layers below set transforms built on this one. Restoring it between them keeps one layer's
  // frame from reaching the next.
  const Transform field = canvas.transform();
  auto reset = [&] { canvas.set_transform(field); };
  // 1-2: the wall and the field walls.
  if (!blueprint()) _draw_wall(canvas);
  reset();
  if (json::bool_or(_level.data, "field_walls", false)) BorderArt::paint(canvas, _extent);
  reset();
  if (_level.parts.empty()) return;

  const std::vector<const PartRecord*> visible = visible_parts();
  // While a part is being resized, the ghost stands in for it. The recorded part with the same id
  // is left out of the passes below, or both sizes would show at once.
  const std::string resized = resizing && draft ? draft->id() : std::string();
  auto left_out = [&](const PartRecord& p) { return !resized.empty() && p.id() == resized; };

  // 4: the grid.
  if (!blueprint() && _show_grid && !run) _draw_grid(canvas);
  // 5: trays and partitions beneath everything.
  for (const PartRecord* p : visible) {
    if (left_out(*p)) continue;
    const std::string kind = p->kind();
    if (kind == "boat") _draw_tray(canvas, *p);
    // A partition is drawn whole here and skipped in the later part pass. A boat lays down only
    // its tray now and goes through _part with the others, above wires and mounts.
    if (kind == "obstacle" && json::string_or(p->settings(), "model", "") == "partition") _part(canvas, *p);
    reset();
  }
  // 6: wires.
  _draw_wires(canvas);
  reset();
  // 7: the badges' leader lines.
  const std::vector<FunnelBadge> badges = _visible_funnel_badges();
  // The brackets go under the mounts and parts, while the plates of the same badges are drawn near
  // the end, on top of them.
  for (const FunnelBadge& b : badges) FunnelBadges::draw_bracket(canvas, b);
  // 8: mounts.
  const MountStyle& style = mount_style();
  for (const PartRecord* p : visible) {
    if (left_out(*p)) continue;
    // A part broken in this run no longer gets its mount.
    if (run && run->fractures.broken.contains(p->id())) continue;
    BoardMounts::draw_mount(canvas, *p, style);
    reset();
  }
  // 9-10: ropes, then every other part.
  for (const PartRecord* p : visible) {
    if (p->kind() == "rope" && !left_out(*p)) _rope(canvas, *p);
    reset();
  }
  for (const PartRecord* p : visible) {
    const std::string kind = p->kind();
    if (kind == "rope" || left_out(*p)) continue;
    if (kind == "obstacle" && json::string_or(p->settings(), "model", "") == "partition") continue;
    _part(canvas, *p);
    reset();
  }
  // 11-12: the tutorial target and the ghost.
  _draw_tutorial_target(canvas);
  reset();
  _draw_ghost(canvas);
  reset();
  // 13: the run's moving bodies and chips.
  if (run) _draw_run_bodies(canvas, visible);
  reset();
  // 14: launch front, captures, feedback and count plates.
  for (const PartRecord* p : visible) {
    const std::string kind = p->kind();
    // For the first moments of a run the front of a stock start box is drawn again over the run's
    // bodies, so the toy appears to leave from inside it.
    if (kind == "start" && run && run->elapsed < BoardPartArt::LAUNCH_EFFECT_TIME && !Catalog::asset(*p)) {
      canvas.set_transform(field * basis_transform(*p, float(Catalog::visual_scale(*p))));
      _draw_start_box(canvas, *p, true);
      reset();
    }
    if (kind == "finish") {
      if (run && !run->captures.empty()) _draw_captures(canvas, *p);
      reset();
      if (run && !run->funnel_feedback.empty()) _draw_feedback(canvas, *p);
      reset();
      // The count plate comes after captures and feedback, so neither covers the number.
      FunnelArt::draw_count(canvas, *p, _extent);
      reset();
    }
  }
  // 15: the plates.
  for (const FunnelBadge& b : badges) FunnelBadges::draw_plate(canvas, b, blueprint() ? Chalk::BADGE_BAND : gfx::colors::transparent);
  // 16: handles.
  if (shows_size_handles()) {
    // The handles follow the draft during a resize, as its size is the live one. An id that the
    // level does not hold draws none.
    if (resizing && draft) {
      _handles(canvas, *draft);
    } else if (const PartRecord* p = _level.part(selected)) {
      _handles(canvas, *p);
    }
  }
  // 17.
  reset();
}

void Board::_draw_wall(Canvas& canvas) const {
  const gfx::Picture wall = art_picture(canvas, WALL);
  if (!wall) return;
  const float pw = float(wall.width), ph = float(wall.height);
  const float w = _extent.x;
  // The standard field shows the whole picture in one draw and needs no joins.
  if (_extent == Vec2{480, 768}) {
    canvas.draw_picture(wall, {0, 0, w, 768});
    return;
  }
  // One field unit is ph / 768 pixels of the wall, whatever the width.
  const float split_px = WALL_SPLIT * ph, pitch_px = WALL_PITCH * ph;
  // In field units the split lies at about 394.65 and one pitch is about 41.94.
  const float split = WALL_SPLIT * 768, pitch = WALL_PITCH * 768;
  // Pieces meet at fractional rows, which a rasteriser may leave uncovered:
  // each piece but the last reaches one unit further, into the picture rows
  // just past the split, which the band's repeat makes the same as the next
  // piece's first rows, and the next piece is drawn over it.
  auto piece = [&](float src_y, float src_h, float dst_y, float dst_h, float overlap) {
    // Picture rows per field unit for this piece. It converts the overlap, so source and
    // destination grow together and the scale stays the same.
    const float k = src_h / dst_h;
    canvas.draw_picture_region(wall, {0, src_y, pw, src_h + overlap * k}, {0, dst_y, w, dst_h + overlap});
  };
  piece(0, split_px, 0, split, 1);
  const float extra = _extent.y - 768;
  float y = split;
  if (extra > 0) {
    // The extra height is filled with whole rows, stretched slightly to fit. A field of 960 has
    // 192 extra, and 192 / 41.94 is about 4.58, so 5 rows of 38.4 each.
    const int rows = std::max(1, int(std::lround(extra / pitch)));
    const float row = extra / rows;
    // Rows are drawn in blocks of up to eight, for example 8, 8 and 2 for 18 rows. Eight pitches
    // take about 0.44 of the picture's height and so fit above the split at 0.51.
    for (int done = 0; done < rows; done += WALL_GROUP) {
      const int n = std::min(WALL_GROUP, rows - done);
      // Each block is cut so that it ends exactly at the split, which lets the next block or the
      // bottom piece continue it.
      piece(split_px - n * pitch_px, n * pitch_px, y, n * row, 1);
      y += n * row;
    }
  }
  // The rest of the picture starts below the added rows and ends on the field's lower edge, so it
  // needs no overlap.
  piece(split_px, ph - split_px, split + std::max(0.f, extra), 768 - split, 0);
}

void Board::_draw_grid(Canvas& canvas) const {
  const Color hair{0.27f, 0.12f, 0.04f, 0.11f};
  const int columns = int(std::round(_extent.x / CELL));
  const int rows = int(std::round(_extent.y / CELL));
  for (int k = 1; k < columns; ++k) canvas.draw_line({k * CELL, 5}, {k * CELL, _extent.y - 5}, hair, 1);
  for (int k = 1; k < rows; ++k) canvas.draw_line({5, k * CELL}, {_extent.x - 5, k * CELL}, hair, 1);
}

void Board::_draw_wires(Canvas& canvas) const {
  const auto it = _level.data.find("connections");
  if (it == _level.data.end() || !it->is_array() || it->empty()) return;
  const auto colours = WireArt::circuit_colors(*it);
  const auto band = visible_band();
  auto find = [&](const std::string& id) -> const PartRecord* {
    // The draft takes precedence over the recorded part with the same id, so wires follow a part
    // while it is being placed or resized.
    if (draft && draft->id() == id) return &*draft;
    return _level.part(id);
  };
  for (const Json& wire : *it) {
    const std::string from = json::string_or(wire, "from", "");
    const std::string to = json::string_or(wire, "to", "");
    const PartRecord* source = find(from);
    const PartRecord* target = find(to);
    // A wire is skipped when either of its ends names no known part.
    if (!source || !target) continue;
    const Vec2 a = ElectricArt::terminal(*source, true);
    const Vec2 b = ElectricArt::terminal(*target, false);
    if (band) {
      // A wire is culled only when both ends lie beyond the same edge. One that crosses the band
      // with both ends outside it is still drawn.
      if (a.y < band->first - WIRE_MARGIN && b.y < band->first - WIRE_MARGIN) continue;
      if (a.y > band->second + WIRE_MARGIN && b.y > band->second + WIRE_MARGIN) continue;
    }
    const bool energised = run && (run->circuit.is_pressed(from) || run->circuit.timer_finished(from));
    // Selecting the part at either end lights the wire too, but without a pulse.
    const bool lit = energised || selected == from || selected == to;
    // The pulse position runs from 0 to 1, 1.7 times per second of run time, so an elapsed time of
    // 1 s gives 0.7. The value -1 stands for no pulse and is also used while the run is not
    // running.
    const float pulse = energised && run->running ? float(std::fmod(run->elapsed * 1.7, 1.0)) : -1.f;
    const auto c = colours.find(from);
    WireArt::paint(canvas, a, b, c != colours.end() ? c->second : WireArt::PALETTE[0], lit, pulse);
  }
}

void Board::_draw_tutorial_target(Canvas& canvas) const {
  const PartRecord* target = nullptr;
  bool hint = false;
  // A placement hint wins over the tutorial selection and shows during a run as well. The
  // selection shows only without one.
  if (placement_hint) {
    target = &*placement_hint;
    hint = true;
  } else if (!run && tutorial_selection) {
    target = &*tutorial_selection;
  }
  if (!target) return;
  // Half the footprint plus a margin, so a 96 by 24 part gets half extents of 55 and 20.
  const Vec2 half = to_gfx(Catalog::footprint(*target)) / 2 + Vec2{7, 8};
  const Vec2 centre = to_gfx(hint ? Catalog::position(*target) : Catalog::body_position(*target));
  const Transform base = canvas.transform();
  canvas.set_transform(base * Transform::frame(centre, float(Catalog::angle_radians(*target))));
  GuideStroke::outline(canvas, {-half.x, -half.y, 2 * half.x, 2 * half.y}, blueprint(), 3.2f);
  if (hint) {
    canvas.draw_circle({0, 0}, 4.3f, GuideStroke::edge(blueprint()).with_alpha(0.84f));
    canvas.draw_circle({0, 0}, 2.3f, GuideStroke::light(blueprint()));
  }
  canvas.set_transform(base);
}

void Board::_draw_ghost(Canvas& canvas) const {
  if (!draft) return;
  const Transform base = canvas.transform();
  const std::string kind = draft->kind();
  // The ghost gets its mount only for kinds that GuideRails contains, and the mount goes first so
  // that the part covers it.
  if (GuideRails::contains(kind)) BoardMounts::draw_mount(canvas, *draft, mount_style());
  canvas.set_transform(base);
  if (kind == "boat") _draw_tray(canvas, *draft, true);
  canvas.set_transform(base);
  _part(canvas, *draft, true);
  canvas.set_transform(base);
}

// Needs a run, which draw() checks before calling.
void Board::_draw_run_bodies(Canvas& canvas, const std::vector<const PartRecord*>& visible) const {
  const Transform base = canvas.transform();
  const physics::World& world = run->world();
  // An id that was received or broken is no longer drawn as a body here, even if its physics body
  // is still valid.
  auto gone = [&](std::string_view id) { return run->received.contains(id) || run->fractures.broken.contains(id); };
  const std::string toy(Run::TRAVELLER);
  if (world.valid(run->traveller) && !gone(toy)) {
    const Vec2 at = to_gfx(world.position(run->traveller));
    // The ball's shadow is drawn before the body's rotation is applied, so it stays to the lower
    // right however the ball turns.
    if (!blueprint() && run->form == "ball") canvas.draw_circle(at + Vec2{3.4f, 4.4f}, 9, Color::rgba(0x5f392544));
    canvas.set_transform(base * Transform::frame(at, float(world.angle(run->traveller))));
    _draw_moving_shape(canvas, run->form, run->traveller_material, 1);
    canvas.set_transform(base);
  }
  for (const auto& [id, body] : run->spawned_cargo) {
    if (gone(id) || !world.valid(body)) continue;
    const std::string* form = run->forms.find(id);
    canvas.set_transform(base * Transform::frame(to_gfx(world.position(body)), float(world.angle(body))));
    // Cargo without a recorded form is drawn as a ball.
    _draw_moving_shape(canvas, form ? *form : "ball", run->cargo_material(id), 1);
    canvas.set_transform(base);
  }
  for (const PartRecord* p : visible) {
    // The rim of a stock boat is drawn again after the cargo, so that cargo on board sits behind
    // it.
    if (p->kind() == "boat" && !Catalog::asset(*p) && !run->waterway.cargo_on(p->id()).empty()) {
      _draw_boat_rim(canvas, *p);
      canvas.set_transform(base);
    }
  }
  for (const FractureEffect& e : run->fractures.effects) {
    _draw_fracture(canvas, e);
    canvas.set_transform(base);
  }
}

void Board::_draw_fracture(Canvas& canvas, const FractureEffect& e) const {
  const float a = float(e.age);
  // Opacity is 1 until 0.12 s and reaches 0 at 0.46 s, passing 0.5 at 0.29 s.
  const float alpha = 1 - gfx::smoothstep(CRACK_SECONDS, FRACTURE_SECONDS, a);
  const Color* material = material_color(e.material);
  const Color base = (material ? *material : Color::rgb(0xc38247)).with_alpha(alpha);
  const Color edge = INK.with_alpha(alpha);
  const Vec2 at = to_gfx(e.at);
  const Transform field = canvas.transform();
  if (a < CRACK_SECONDS) {
    const Vec2 n = to_gfx(e.normal);
    // The crack is laid out along the local x axis, so a quarter turn from the normal aligns it
    // with the struck surface. A normal of (0, -1) gives a turn of 0.
    const float turn = std::atan2(n.y, n.x) + PI / 2;
    static constexpr std::array<Vec2, 6> CRACK{Vec2{-27, 3}, Vec2{-13, -3}, Vec2{-4, 3},
                                               Vec2{5, -6},  Vec2{13, -2},  Vec2{26, -8}};
    canvas.set_transform(field * Transform::frame(at, turn));
    canvas.draw_polyline(CRACK, edge, 4.1f);
    canvas.draw_polyline(CRACK, Color::rgb(0xfff3cd).with_alpha(alpha), 1.7f);
    canvas.set_transform(field);
  }
  Vec2 incoming = to_gfx(e.velocity);
  // The impact speed is capped at 540, so its 0.17 share adds at most about 92 units per second to
  // a chip. A zero velocity never reaches normalized().
  if (incoming.length() > 540) incoming = incoming.normalized() * 540;
  for (int i = 0; i < 9; ++i) {
    // Nine directions 40 degrees apart, all turned by 0.28 of a step so that no chip flies
    // straight along an axis.
    const float ang = 2 * PI * (i + 0.28f) / 9;
    const Vec2 d{std::cos(ang), std::sin(ang)};
    const Vec2 v = d * (103.f + 24.f * (i % 4)) + incoming * 0.17f;
    // The chip's place is a function of age alone, so nothing is stored between frames. The last
    // term is the fall: 13 units after 0.2 s.
    const Vec2 p = at + d * 5 + v * a + Vec2{0, 325 * a * a};
    canvas.set_transform(field * Transform::frame(p, ang + a * (5 + i)));
    static constexpr std::array<Vec2, 3> CHIP{Vec2{-5, -3.5f}, Vec2{5.5f, -1.3f}, Vec2{1, 4.2f}};
    canvas.draw_polygon(CHIP, base.lightened(0.09f * (i % 4)));
    canvas.draw_polyline(CHIP, edge, 1.05f, true);
  }
  canvas.set_transform(field);
}

void Board::_draw_captures(Canvas& canvas, const PartRecord& finish) const {
  const Transform field = canvas.transform();
  // The capture records are positioned in the funnel's unscaled frame, so the visual scale is left
  // out here and enters only for the rim below.
  const Transform b = basis_transform(finish);
  const Vec2 mouth = to_gfx(Funnel::mouth(finish));
  bool any = false;
  for (const auto& [id, rec] : run->captures) {
    const float p = std::clamp(float(rec.age) / CAPTURE_SECONDS, 0.f, 1.f);
    // The captured body eases from where it was caught to the funnel's axis, 11 units past the
    // mouth.
    const Vec2 local = gfx::lerp(to_gfx(rec.at), Vec2{0, mouth.y + 11}, gfx::smoothstep(0, 1, p));
    // The size falls to 0.44 and the turn to 0 by the end. Halfway through, the size is 0.72 and
    // half of the angle is left.
    const float shrink = 1 - 0.56f * p;
    const float turn = float(rec.angle) * (1 - p);
    // A record without a shape is a part and is drawn from its entry, with the shrink in the
    // transform. A shaped one passes its own scale times the shrink as the drawing factor instead.
    if (rec.shape.empty()) {
      const PartRecord* entry = run->entries.find(id);
      if (!entry) continue;  // a capture whose part left no record
      canvas.set_transform(field * b * Transform::frame(local, turn, shrink));
      _draw_captured_cargo(canvas, *entry, rec.material);
    } else {
      canvas.set_transform(field * b * Transform::frame(local, turn, 1));
      _draw_moving_shape(canvas, rec.shape, rec.material, float(rec.scale) * shrink);
    }
    any = true;
  }
  canvas.set_transform(field);
  // The lip is drawn again after the captures so that they sink behind it. With nothing drawn
  // there is no need for it.
  if (!any) return;
  const float scale = float(Catalog::visual_scale(finish));
  canvas.set_transform(field * basis_transform(finish, scale));
  if (Catalog::asset(finish)) {
    // The canvas is scaled by the visual scale here, so the mouth is divided by it to land on the
    // same field points. A scale that is not positive is replaced by 1.
    const Vec2 lip = mouth / (scale > 0 ? scale : 1);
    std::array<Vec2, 15> arc{};
    for (int k = 0; k < 15; ++k) {
      // Traces the lower half of a flat ellipse from the right end of the lip to the left, 4 local
      // units deep in the middle.
      const float a = PI * k / 14;
      arc[k] = {std::cos(a) * lip.x, lip.y + 4 * std::sin(a)};
    }
    canvas.draw_polyline(arc, INK, 5);
    canvas.draw_polyline(arc, Color::rgb(0xf18048), 2);
  } else if (blueprint()) {
    Chalk::funnel(canvas, finish, true);
  } else {
    FunnelArt::draw_rim(canvas, finish, true);
  }
  canvas.set_transform(field);
}

void Board::_draw_feedback(Canvas& canvas, const PartRecord& finish) const {
  const bool accepted = run->funnel_feedback == "accepted";
  // Any feedback other than "accepted" or "rejected" draws nothing.
  if (!accepted && run->funnel_feedback != "rejected") return;
  const Color colour = Color::rgb(accepted ? 0x9ee49a : 0xf36a53);
  const Transform field = canvas.transform();
  const Transform b = basis_transform(finish);
  const Vec2 m = to_gfx(Funnel::mouth(finish));
  std::array<Vec2, 19> ring{};
  for (int k = 0; k < 19; ++k) {
    const float a = PI * k / 18;
    ring[k] = {m.x * std::cos(a), m.y + 3 + 4 * std::sin(a)};
  }
  canvas.set_transform(field * b);
  canvas.draw_polyline(ring, INK, 4.8f);
  canvas.draw_polyline(ring, colour, 2.2f);
  // The mark faces the field's centre and stays 11 inside the field.
  const float side = Catalog::position(finish).x <= _extent.x / 2 ? 1.f : -1.f;
  // Placed beyond the end of the mouth and 12 above it in the funnel's frame, then taken to field
  // coordinates, where the clamp below can apply. A funnel at x 100 in a 480 wide field has its
  // mark on the right.
  Vec2 at = b.apply({side * (m.x + 8), m.y - 12});
  at.x = std::clamp(at.x, 11.f, _extent.x - 11);
  at.y = std::clamp(at.y, 11.f, _extent.y - 11);
  // Only a translation is used, so the tick or cross stays upright on a tilted funnel.
  canvas.set_transform(field * Transform::translation(at));
  canvas.draw_circle({0, 0}, 9.5f, INK);
  canvas.draw_circle({0, 0}, 7.8f, colour);
  if (accepted) {
    static constexpr std::array<Vec2, 3> TICK{Vec2{-4, 0}, Vec2{-1, 3}, Vec2{4, -3}};
    canvas.draw_polyline(TICK, INK, 1.9f);
  } else {
    canvas.draw_line({-3, -3}, {3, 3}, INK, 1.9f);
    canvas.draw_line({-3, 3}, {3, -3}, INK, 1.9f);
  }
  canvas.set_transform(field);
}

}  // namespace cranklet::field
