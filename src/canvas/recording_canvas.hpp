#pragma once
// A canvas that draws nothing and records every call it receives: its kind,
// points, colours, texts, widths and the transform and clip in force. Tests of
// painters and controls that are about geometry and colour read it back.
#include <string>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::gfx {

enum class DrawKind {
  clear,
  line,
  polyline,
  dashed_polyline,
  polygon,
  colored_polygon,
  mesh,
  circle,
  circle_outline,
  arc,
  rect,
  rect_outline,
  rounded_rect,
  style_box,
  picture,
  picture_region,
  picture_quad,
  picture_circle,
  text,
  begin_target,
  end_target,
};

const char* to_string(DrawKind kind);

struct DrawCommand {
  DrawKind kind = DrawKind::line;
  std::vector<Vec2> points;   // as passed, in the local coordinates of `transform`
  std::vector<Color> colors;  // one for one-colour calls, per vertex otherwise
  std::string text;
  Font font;
  float width = 0;            // stroke width; radius for circles and arcs
  float dash = 0, gap = 0;    // dashed polylines
  float start_angle = 0, end_angle = 0;
  int segments = 0;           // segment or point count asked for (0: automatic)
  bool closed = false;
  bool antialiased = false;
  bool accepted = true;       // false when the canvas refused the call (bad polygon)
  Rect rect;                  // rect kinds: the rectangle; pictures: the destination
  Rect source;                // picture kinds: the source rectangle
  Picture picture;
  StyleBox style;
  TextOrigin origin = TextOrigin::top;
  std::vector<int> indices;   // meshes
  std::vector<Vertex> vertices;
  Transform transform;
  std::optional<Rect> clip;

  // The points mapped through the transform (identity coordinates).
  std::vector<Vec2> world_points() const;
};

class RecordingCanvas final : public Canvas {
 public:
  explicit RecordingCanvas(Vec2 size = {480, 920});
  ~RecordingCanvas() override;

  const std::vector<DrawCommand>& commands() const { return commands_; }
  // The commands of one kind, in order.
  std::vector<DrawCommand> of_kind(DrawKind kind) const;
  void clear_commands() { commands_.clear(); }
  void set_size(Vec2 size) { size_ = size; }

  void begin_frame(Color clear) override;
  void begin_frame_over() override;
  void end_frame() override {}
  Vec2 size() const override;
  int draw_calls() const override { return int(commands_.size()); }


  Picture create_target(int width, int height) override;
  bool begin_target(Picture target) override;
  void end_target() override;
  void clear(Color color) override;

 protected:
  void do_draw_line(Vec2 from, Vec2 to, Color color, float width, bool antialiased) override;
  void do_draw_polyline(std::span<const Vec2> points, Color color, float width, bool closed, bool antialiased) override;
  void do_draw_dashed_polyline(std::span<const Vec2> points, Color color, float width, float dash, float gap,
                            bool closed, bool antialiased) override;
  bool do_draw_polygon(std::span<const Vec2> points, Color color, bool antialiased) override;
  bool do_draw_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors, bool antialiased) override;
  void do_draw_mesh(std::span<const Vertex> vertices, std::span<const int> indices, Picture picture) override;
  void do_draw_circle(Vec2 center, float radius, Color color, int segments, bool antialiased) override;
  void do_draw_circle_outline(Vec2 center, float radius, Color color, float width, int segments,
                           bool antialiased) override;
  void do_draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color, float width,
                int point_count, bool antialiased) override;
  void do_draw_rect(const Rect& r, Color color) override;
  void do_draw_rect_outline(const Rect& r, Color color, float width) override;
  void do_draw_rounded_rect(const Rect& r, float radius, Color color, int corner_segments) override;
  void do_draw_style_box(const Rect& r, const StyleBox& style) override;
  void do_draw_picture(Picture picture, const Rect& dest, Color modulate) override;
  void do_draw_picture_region(Picture picture, const Rect& source, const Rect& dest, Color modulate) override;
  void do_draw_picture_quad(Picture picture, const Rect& source, const std::array<Vec2, 4>& dest,
                         Color modulate) override;
  void do_draw_picture_circle(Picture picture, const Rect& source, const Rect& dest, Color modulate) override;
  void do_draw_text(std::string_view text, Vec2 at, const Font& font, Color color, TextOrigin origin) override;
  Picture upload(const Image& image) override;
  void free_picture(Picture) override {}

 private:
  DrawCommand& add(DrawKind kind);

  Vec2 size_;
  std::vector<DrawCommand> commands_;
  std::uint32_t next_id_ = 1;
  struct Target {
    Picture picture;
    State state;
    std::vector<State> stack;
  };
  std::vector<Target> targets_;  // bound targets, innermost last
};

}  // namespace cranklet::gfx
