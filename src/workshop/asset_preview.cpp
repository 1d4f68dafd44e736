/*
 * Draws a sprite draft and turns pointer input into edits of its JSON. The draft behind info
 * belongs to the caller and is changed in place. Points are stored as shares from 0 to 1 of the
 * sprite, and to_local and to_sprite convert them through sprite_rect, so they do not depend on
 * the control's size. set_mode picks the tool, _press starts an edit, and motion and release carry
 * it on through first, current, drawing and vertex. Pointer edits emit changed; set_mode and
 * clear_current alter the draft without it.
 */
#include "workshop/asset_preview.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet {

namespace {

constexpr gfx::Color BACKGROUND = gfx::Color::rgb(0x101d19);
constexpr gfx::Color CHECK_LIGHT = gfx::Color::rgb(0x8a8f8c);
constexpr gfx::Color CHECK_DARK = gfx::Color::rgb(0x5d6360);
constexpr gfx::Color FRAME_LINE = gfx::Color::rgb(0xb8beb1);
constexpr gfx::Color OUTLINE = gfx::Color::rgb(0x6fe0c8);
constexpr gfx::Color AMBER = gfx::Color::rgb(0xefb363);
constexpr gfx::Color DARK = gfx::Color::rgb(0x14110c);
constexpr gfx::Color HINT = gfx::Color::rgb(0xb8beb1);
constexpr float CHECK = 12;

double number(const Json& v, double fallback) { return json::as_number(v).value_or(fallback); }

// Accepts an array of exactly two numbers. Callers skip anything else, but the entry stays in the
// draft and keeps its index.
std::optional<SpritePoint> point_of(const Json& p) {
  if (!p.is_array() || p.size() != 2) return std::nullopt;
  auto u = json::as_number(p[0]);
  auto v = json::as_number(p[1]);
  if (!u || !v) return std::nullopt;
  return SpritePoint{*u, *v};
}

Json point_json(SpritePoint p) { return Json::array({p[0], p[1]}); }

bool is_collision_tool(const std::string& tool) { return tool == "box" || tool == "polygon"; }

}  // namespace

AssetPreview::AssetPreview() {
  set_custom_minimum_size({MIN_WIDTH, MIN_HEIGHT});
  cursor = ui::Cursor::cross;
  keeps_pointer_drag = true;
  // Buttons it has no use for go on to the page.
  mouse_filter = ui::MouseFilter::pass;
  accessibility_name = "Спрайт";
}

// Repairs while it reads: a missing or non-object collision becomes a box without points. Callers
// must have checked that info points to an object.
Json& AssetPreview::_collision() {
  Json& c = (*info)["collision"];
  if (!c.is_object()) c = Json{{"mode", "box"}, {"points", Json::array()}};
  return c;
}

// May create the collision as well as its points, so even asking for the list can change the
// draft.
Json& AssetPreview::_points() {
  Json& points = _collision()["points"];
  if (!points.is_array()) points = Json::array();
  return points;
}

void AssetPreview::set_mode(const std::string& tool) {
  mode = tool;
  // A drag begun with the old tool must not go on under the new one, where its vertex index would
  // mean nothing.
  drawing = false;
  vertex = -1;
  // The tool is already stored by now, so it is kept even without a draft. Role keys leave the
  // collision alone.
  if (!info || !info->is_object() || info->empty() || !is_collision_tool(tool)) return;
  Json& collision = _collision();
  if (json::string_or(collision, "mode", "") == tool) return;
  if (tool == "box") {
    // The bounding box of what was drawn, or the whole sprite.
    double left = 1, top = 1, right = 0, bottom = 0;
    // The bounds start inside out, so the first point sets all four. Points (0.2, 0.3), (0.8, 0.3)
    // and (0.5, 0.9) give a box from (0.2, 0.3) to (0.8, 0.9).
    bool any = false;
    for (const Json& p : _points())
      if (auto at = point_of(p)) {
        any = true;
        left = std::min(left, (*at)[0]);
        right = std::max(right, (*at)[0]);
        top = std::min(top, (*at)[1]);
        bottom = std::max(bottom, (*at)[1]);
      }
    // One point, or points in a level or upright line, enclose no area: (0.2, 0.5) and (0.7, 0.5)
    // have top equal to bottom, so the whole frame is used.
    if (any && right > left && bottom > top) {
      collision["points"] = PartAsset::box_points_json({left, top}, {right, bottom});
    } else {
      Json frame = Json::array();
      for (const SpritePoint& p : PartAsset::FRAME) frame.push_back(point_json(p));
      collision["points"] = frame;
    }
  }
  // A box's corners become the polygon's points as they are.
  collision["mode"] = tool;
}

void AssetPreview::clear_current() {
  drawing = false;
  vertex = -1;
  if (!info || !info->is_object() || info->empty()) return;
  if (mode == "polygon") {
    _collision()["points"] = Json::array();
  } else if (mode == "box") {
    Json frame = Json::array();
    for (const SpritePoint& p : PartAsset::FRAME) frame.push_back(point_json(p));
    _collision()["points"] = frame;
  } else if (PartAsset::is_role(mode)) {
    Json& anchors = (*info)["anchors"];
    // Indexing above leaves a null entry when the draft has no anchors, and erasing by key needs
    // an object.
    if (anchors.is_object()) anchors.erase(mode);
  }
}

// Fits the picture into the control less 32 by 34 units and centres it, enlarging small ones too.
// A 100 by 50 sprite in a 290 by 240 control has a factor of min(2.58, 4.12), so it is 258 by 129
// and stands at (16, 55.5).
ui::Rect AssetPreview::sprite_rect() const {
  if (!texture || texture->x <= 0 || texture->y <= 0) return {};
  const float room_w = std::max(1.0f, size().x - 32);
  const float room_h = std::max(1.0f, size().y - 34);
  const float factor = std::min(room_w / texture->x, room_h / texture->y);
  // At least one unit each way, even for a very long, thin picture, so to_sprite has a side to
  // divide by.
  const float w = std::max(1.0f, texture->x * factor);
  const float h = std::max(1.0f, texture->y * factor);
  return {(size().x - w) / 2, (size().y - h) / 2, w, h};
}

// Clamping lets a drag run past the picture and still end on its edge: with the picture at x 16
// and 258 wide, a local x of 400 gives 1.49, held to 1.
SpritePoint AssetPreview::to_sprite(ui::Vec2 local) const {
  const ui::Rect r = sprite_rect();
  if (r.empty()) return {0, 0};
  return {std::clamp(double(local.x - r.x) / r.w, 0.0, 1.0), std::clamp(double(local.y - r.y) / r.h, 0.0, 1.0)};
}

ui::Vec2 AssetPreview::to_local(SpritePoint p) const {
  const ui::Rect r = sprite_rect();
  return {r.x + float(p[0]) * r.w, r.y + float(p[1]) * r.h};
}

void AssetPreview::draw(gfx::Canvas& canvas) {
  canvas.draw_rect({0, 0, size().x, size().y}, BACKGROUND);
  const std::string* png = nullptr;
  if (info && info->is_object())
    if (const Json* p = json::find(*info, "png"); p && p->is_string()) png = &p->get_ref<const std::string&>();
  const ui::Rect r = sprite_rect();
  if (!png || r.empty()) {
    const gfx::Font font = gfx::Font::of(15);
    const std::string text = "Загрузите PNG";
    const gfx::TextMetrics m = canvas.measure_text(text, font);
    canvas.draw_text(text, {(size().x - m.width) / 2, (size().y - m.height) / 2}, font, HINT);
    return;
  }

  // The checkerboard, cut at the sprite's edges.
  for (float y = 0; y < r.h; y += CHECK)
    for (float x = 0; x < r.w; x += CHECK) {
      // Column plus row decides the shade: x 12, y 24 is column 1, row 2, and the odd sum 3 makes
      // it dark.
      const bool light = (int(x / CHECK) + int(y / CHECK)) % 2 == 0;
      canvas.draw_rect({r.x + x, r.y + y, std::min(CHECK, r.w - x), std::min(CHECK, r.h - y)},
                       light ? CHECK_LIGHT : CHECK_DARK);
    }
  canvas.draw_picture(canvas.load_sprite(*png), r);
  canvas.draw_rect_outline(r, FRAME_LINE, 1);

  // The resize edges.
  const Json* resize = json::find(*info, "resize");
  const std::string resize_mode = resize ? json::string_or(*resize, "mode", "fixed") : "fixed";
  if (resize && (resize_mode == "x" || resize_mode == "y")) {
    // Both caps are percentages, each measured from its own edge: 20 and 30 put the lines at 0.2
    // and 0.7 of the side.
    const double a = number(resize->value("cap_a", Json(0)), 0) / 100.0;
    const double b = 1.0 - number(resize->value("cap_b", Json(0)), 0) / 100.0;
    for (double share : {a, b}) {
      std::vector<ui::Vec2> line;
      if (resize_mode == "x") {
        const float x = r.x + float(share) * r.w;
        line = {{x, r.y}, {x, r.bottom()}};
      } else {
        const float y = r.y + float(share) * r.h;
        line = {{r.x, y}, {r.right(), y}};
      }
      canvas.draw_dashed_polyline(line, AMBER, 1.5f, 5, 5);
    }
  }

  // The outline, or the box being dragged.
  std::vector<ui::Vec2> outline;
  // A dragged box is not in the draft until release, so it is drawn from the drag's two corners. A
  // dragged polygon point is already in the draft.
  if (drawing && mode == "box") {
    for (const SpritePoint& p : PartAsset::box_points(first, current)) outline.push_back(to_local(p));
  } else if (const Json* collision = json::find(*info, "collision")) {
    if (const Json* points = json::find(*collision, "points"); points && points->is_array())
      for (const Json& p : *points)
        if (auto at = point_of(p)) outline.push_back(to_local(*at));
  }
  // Two points make an open line and only three or more are closed; a single point shows just its
  // dot.
  if (outline.size() >= 2) canvas.draw_polyline(outline, OUTLINE, 2.2f, outline.size() >= 3);
  for (const ui::Vec2& p : outline) canvas.draw_circle(p, 3.5f, OUTLINE);

  // The role points with their labels.
  if (const Json* anchors = json::find(*info, "anchors"); anchors && anchors->is_object()) {
    const gfx::Font font = gfx::Font::of(13);
    for (const AssetChoice& role : PartAsset::ROLES) {
      const Json* p = json::find(*anchors, role.id);
      auto at = p ? point_of(*p) : std::nullopt;
      if (!at) continue;
      const ui::Vec2 c = to_local(*at);
      canvas.draw_circle(c, 6, DARK);
      canvas.draw_circle(c, 4, AMBER);
      canvas.draw_text(PartAsset::role_label(role.id, language), {c.x + 8, c.y - 7}, font, AMBER,
                       gfx::TextOrigin::baseline);
    }
  }
}

// Expects a checked draft and a press inside the sprite. A role point is set at once, a box only
// begins here, and a polygon press either grabs a point or adds one.
void AssetPreview::_press(ui::Vec2 local) {
  const SpritePoint at = to_sprite(local);
  if (PartAsset::is_role(mode)) {
    Json& anchors = (*info)["anchors"];
    if (!anchors.is_object()) anchors = Json::object();
    anchors[mode] = point_json(at);
    changed.emit();
  } else if (mode == "box") {
    drawing = true;
    first = current = at;
  } else if (mode == "polygon") {
    Json& points = _points();
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto p = point_of(points[i]);
      if (!p) continue;
      const ui::Vec2 d = to_local(*p) - local;
      // Measured in local units, so the reach is the same at any picture scale. The first point in
      // reach wins, not the nearest.
      if (std::sqrt(ui::length_squared(d)) <= GRAB_REACH) {
        vertex = int(i);
        drawing = true;
        current = at;
        return;
      }
    }
    // A new point goes to the end, between the last and the first, and is not grabbed by this
    // press. At the limit, existing points can still be moved.
    if (points.size() < MAX_POINTS) {
      points.push_back(point_json(at));
      changed.emit();
    }
  }
}

void AssetPreview::on_gui_input(ui::InputEvent& e) {
  if (!texture || !info || !info->is_object() || info->empty()) return;
  if (e.is_press(ui::MouseButton::left)) {
    e.handled = true;
    // A left press beside the sprite is still marked handled, but starts nothing.
    if (sprite_rect().contains(e.local)) _press(e.local);
    return;
  }
  if (e.kind == ui::EventKind::mouse_motion && drawing) {
    e.handled = true;
    current = to_sprite(e.local);
    if (mode == "polygon" && vertex >= 0) {
      Json& points = _points();
      // A right press during the drag may have removed the grabbed point, so the index is checked
      // on each motion.
      if (std::size_t(vertex) < points.size()) {
        points[std::size_t(vertex)] = point_json(current);
        changed.emit();
      }
    }
    return;
  }
  if (e.is_release(ui::MouseButton::left)) {
    e.handled = true;
    if (drawing && mode == "box" && !e.canceled) {
      current = to_sprite(e.local);
      // On a sprite 258 wide, 0.009 is about 2.3 units: a plain click or a thin sliver leaves the
      // old box in place.
      if (std::abs(current[0] - first[0]) > MIN_BOX_SPAN && std::abs(current[1] - first[1]) > MIN_BOX_SPAN) {
        _collision()["points"] = PartAsset::box_points_json(first, current);
        changed.emit();
      }
    }
    // Ends the drag on a canceled release too. A canceled box is dropped, while polygon moves
    // already written stay.
    drawing = false;
    vertex = -1;
    return;
  }
  if (e.kind == ui::EventKind::mouse_button && e.button == ui::MouseButton::left) {
    e.handled = true;
    return;
  }
  if (e.is_press(ui::MouseButton::right) && mode == "polygon") {
    e.handled = true;
    Json& points = _points();
    if (!points.empty()) {
      // Takes off the newest point in list order, wherever in the control the press lands.
      points.erase(points.size() - 1);
      changed.emit();
    }
  }
}

}  // namespace cranklet
