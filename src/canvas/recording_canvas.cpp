/*
 * Turns draw calls into a list of DrawCommand values instead of pixels. Drawing calls go through
 * add, which appends an entry stamped with the current transform and clip; the do_draw functions
 * then fill in the fields their kind uses and leave the rest at their defaults. Starting a frame
 * empties the list. Bound render targets sit on a stack together with the state swapped at begin
 * and end, and their commands land in the same list, between the two markers.
 */
#include "canvas/recording_canvas.hpp"

namespace cranklet::gfx {

// The switch has no default, so compilers that check enum switches can report a kind added without
// a name; a value outside the enum ends at the question mark.
const char* to_string(DrawKind kind) {
  switch (kind) {
    case DrawKind::clear: return "clear";
    case DrawKind::line: return "line";
    case DrawKind::polyline: return "polyline";
    case DrawKind::dashed_polyline: return "dashed_polyline";
    case DrawKind::polygon: return "polygon";
    case DrawKind::colored_polygon: return "colored_polygon";
    case DrawKind::mesh: return "mesh";
    case DrawKind::circle: return "circle";
    case DrawKind::circle_outline: return "circle_outline";
    case DrawKind::arc: return "arc";
    case DrawKind::rect: return "rect";
    case DrawKind::rect_outline: return "rect_outline";
    case DrawKind::rounded_rect: return "rounded_rect";
    case DrawKind::style_box: return "style_box";
    case DrawKind::picture: return "picture";
    case DrawKind::picture_region: return "picture_region";
    case DrawKind::picture_quad: return "picture_quad";
    case DrawKind::picture_circle: return "picture_circle";
    case DrawKind::text: return "text";
    case DrawKind::begin_target: return "begin_target";
    case DrawKind::end_target: return "end_target";
  }
  return "?";
}

// Uses the transform stored with the command, so the result stays right after the canvas has moved
// on. Kinds that set no points, such as rounded_rect and style_box, give an empty list.
std::vector<Vec2> DrawCommand::world_points() const {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (const Vec2& p : points) out.push_back(transform.apply(p));
  return out;
}

RecordingCanvas::RecordingCanvas(Vec2 size) : size_(size) {}

RecordingCanvas::~RecordingCanvas() = default;

std::vector<DrawCommand> RecordingCanvas::of_kind(DrawKind kind) const {
  std::vector<DrawCommand> out;
  for (const auto& c : commands_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

// The reference points into commands_ and is lost when another add makes the vector grow, so a
// caller must finish filling the entry before anything else records.
DrawCommand& RecordingCanvas::add(DrawKind kind) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = kind;
  c.transform = transform();
  c.clip = clip_rect();
  return c;
}

// State is reset before the clear is added, so that entry carries the fresh transform and clip. A
// target still open from the last frame is dropped without an end_target entry. next_id_ is kept,
// so new pictures do not reuse the ids of earlier frames.
void RecordingCanvas::begin_frame(Color color) {
  commands_.clear();
  targets_.clear();
  reset_state();
  add(DrawKind::clear).colors = {color};
}

void RecordingCanvas::begin_frame_over() {
  commands_.clear();
  targets_.clear();
  reset_state();
}

Vec2 RecordingCanvas::size() const {
  if (!targets_.empty()) return targets_.back().picture.size();
  return size_;
}

void RecordingCanvas::do_draw_line(Vec2 from, Vec2 to, Color color, float width, bool antialiased) {
  auto& c = add(DrawKind::line);
  c.points = {from, to};
  c.colors = {color};
  c.width = width;
  c.antialiased = antialiased;
}

void RecordingCanvas::do_draw_polyline(std::span<const Vec2> points, Color color, float width, bool closed,
                                       bool antialiased) {
  auto& c = add(DrawKind::polyline);
  c.points.assign(points.begin(), points.end());
  c.colors = {color};
  c.width = width;
  c.closed = closed;
  c.antialiased = antialiased;
}

void RecordingCanvas::do_draw_dashed_polyline(std::span<const Vec2> points, Color color, float width, float dash,
                                              float gap, bool closed, bool antialiased) {
  auto& c = add(DrawKind::dashed_polyline);
  c.points.assign(points.begin(), points.end());
  c.colors = {color};
  c.width = width;
  c.dash = dash;
  c.gap = gap;
  c.closed = closed;
  c.antialiased = antialiased;
}

// The entry stays in the list even when the polygon is refused; accepted holds the same answer the
// caller gets, which is whether triangulating gave any triangles.
bool RecordingCanvas::do_draw_polygon(std::span<const Vec2> points, Color color, bool antialiased) {
  auto& c = add(DrawKind::polygon);
  c.points.assign(points.begin(), points.end());
  c.colors = {color};
  c.antialiased = antialiased;
  c.accepted = !triangulate(points).empty();
  return c.accepted;
}

bool RecordingCanvas::do_draw_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors,
                                              bool antialiased) {
  auto& c = add(DrawKind::colored_polygon);
  c.points.assign(points.begin(), points.end());
  c.colors.assign(colors.begin(), colors.end());
  c.antialiased = antialiased;
  c.accepted = colors.size() == points.size() && !triangulate(points).empty();
  return c.accepted;
}

void RecordingCanvas::do_draw_mesh(std::span<const Vertex> vertices, std::span<const int> indices,
                                   Picture picture) {
  auto& c = add(DrawKind::mesh);
  c.vertices.assign(vertices.begin(), vertices.end());
  c.indices.assign(indices.begin(), indices.end());
  // Positions and colours are copied out of the vertices as well, so world_points and colour
  // checks work on a mesh as on other shapes.
  for (const auto& v : vertices) {
    c.points.push_back(v.position);
    c.colors.push_back(v.color);
  }
  c.picture = picture;
}

void RecordingCanvas::do_draw_circle(Vec2 center, float radius, Color color, int segments, bool antialiased) {
  auto& c = add(DrawKind::circle);
  c.points = {center};
  // For a filled circle width holds the radius; the outline and arc kinds keep the stroke there
  // and give the radius as half of rect's width.
  c.width = radius;
  c.colors = {color};
  c.segments = segments;
  c.antialiased = antialiased;
}

void RecordingCanvas::do_draw_circle_outline(Vec2 center, float radius, Color color, float width, int segments,
                                             bool antialiased) {
  auto& c = add(DrawKind::circle_outline);
  c.points = {center};
  c.rect = {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
  c.width = width;
  c.colors = {color};
  c.segments = segments;
  c.antialiased = antialiased;
}

void RecordingCanvas::do_draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color,
                                  float width, int point_count, bool antialiased) {
  auto& c = add(DrawKind::arc);
  c.points = {center};
  c.rect = {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
  c.width = width;
  c.start_angle = start_angle;
  c.end_angle = end_angle;
  c.colors = {color};
  c.segments = point_count;
  c.antialiased = antialiased;
}

void RecordingCanvas::do_draw_rect(const Rect& r, Color color) {
  auto& c = add(DrawKind::rect);
  c.rect = r;
  // Corners go round from the top left: top right, bottom right, bottom left. Through world_points
  // they show a turned rectangle, which rect alone cannot.
  c.points = {r.position(), {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  c.colors = {color};
}

void RecordingCanvas::do_draw_rect_outline(const Rect& r, Color color, float width) {
  auto& c = add(DrawKind::rect_outline);
  c.rect = r;
  c.points = {r.position(), {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  c.colors = {color};
  c.width = width;
}

void RecordingCanvas::do_draw_rounded_rect(const Rect& r, float radius, Color color, int corner_segments) {
  auto& c = add(DrawKind::rounded_rect);
  c.rect = r;
  c.width = radius;
  c.colors = {color};
  c.segments = corner_segments;
}

void RecordingCanvas::do_draw_style_box(const Rect& r, const StyleBox& style) {
  auto& c = add(DrawKind::style_box);
  c.rect = r;
  c.style = style;
  c.colors = {style.background, style.border, style.shadow};
}

void RecordingCanvas::do_draw_picture(Picture picture, const Rect& dest, Color modulate) {
  auto& c = add(DrawKind::picture);
  c.picture = picture;
  c.rect = dest;
  c.source = picture.bounds();
  c.colors = {modulate};
}

void RecordingCanvas::do_draw_picture_region(Picture picture, const Rect& source, const Rect& dest,
                                             Color modulate) {
  auto& c = add(DrawKind::picture_region);
  c.picture = picture;
  c.rect = dest;
  c.source = source;
  c.colors = {modulate};
}

void RecordingCanvas::do_draw_picture_quad(Picture picture, const Rect& source, const std::array<Vec2, 4>& dest,
                                           Color modulate) {
  auto& c = add(DrawKind::picture_quad);
  c.picture = picture;
  c.points.assign(dest.begin(), dest.end());
  c.source = source;
  c.colors = {modulate};
}

void RecordingCanvas::do_draw_picture_circle(Picture picture, const Rect& source, const Rect& dest, Color modulate) {
  auto& c = add(DrawKind::picture_circle);
  c.picture = picture;
  c.rect = dest;
  c.source = source;
  c.colors = {modulate};
}

void RecordingCanvas::do_draw_text(std::string_view text, Vec2 at, const Font& font, Color color,
                                   TextOrigin origin) {
  auto& c = add(DrawKind::text);
  c.text = std::string(text);
  c.points = {at};
  c.font = font;
  c.colors = {color};
  c.origin = origin;
  TextMetrics m = measure_text(text, font);
  // The recorded rect starts at the top of the text for both origins: a baseline at y 100 with an
  // ascent of 15 gives 85.
  float top = origin == TextOrigin::top ? at.y : at.y - m.ascent;
  c.rect = {at.x, top, m.width, m.height};
}

// Only the size is kept, not the pixels. Ids come from the counter create_target also uses, so an
// uploaded picture and a target cannot be mixed up.
Picture RecordingCanvas::upload(const Image& image) {
  if (!image.valid()) return {};
  return Picture{next_id_++, image.width, image.height};
}

Picture RecordingCanvas::create_target(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  return Picture{next_id_++, width, height};
}

bool RecordingCanvas::begin_target(Picture target) {
  if (!target) return false;
  // Recorded before the swap, so the marker carries the transform and clip of the outer surface. A
  // null picture returns false with nothing recorded or pushed, and then end_target must not be
  // called, or it would close an outer target.
  auto& c = add(DrawKind::begin_target);
  c.picture = target;
  Target t{target, State{}, {}};
  swap_stack(t.state, t.stack);
  targets_.push_back(std::move(t));
  return true;
}

void RecordingCanvas::end_target() {
  if (targets_.empty()) return;
  Target t = std::move(targets_.back());
  targets_.pop_back();
  // The swap comes before add so that the marker is stamped with the outer state again, matching
  // begin_target. With no target open the function has already returned and records nothing.
  swap_stack(t.state, t.stack);
  add(DrawKind::end_target).picture = t.picture;
}

void RecordingCanvas::clear(Color color) { add(DrawKind::clear).colors = {color}; }

}  // namespace cranklet::gfx
