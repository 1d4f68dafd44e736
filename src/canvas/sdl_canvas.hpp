#pragma once
// The canvas that draws with an SDL renderer: the window back end (an
// accelerated renderer where the system has one, the software renderer
// otherwise) and, through HeadlessCanvas, the software renderer drawing into
// a surface for tests and tools.
//
// Shapes are tessellated on the CPU (antialiased by a one-pixel alpha fringe,
// so no shader stage and no multisampling is needed) into one vertex batch,
// and the batch goes out through SDL_RenderGeometry whenever the texture or
// the clip changes, a render target is bound or the frame ends.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "canvas/canvas.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace cranklet::gfx {

class SdlCanvas : public Canvas {
 public:
  // Draws with the renderer (not owned; destroy the canvas first, since it
  // frees its textures through it). The view maps design units to the
  // renderer's output pixels; present says whether end_frame shows the frame
  // (false where the app loop presents).
  SdlCanvas(SDL_Renderer* renderer, DesignView view, bool present = true);
  ~SdlCanvas() override;

  // A renderer for a window: accelerated where possible, else software.
  // accelerated (when given) tells which one it is. Null on failure.
  static SDL_Renderer* create_renderer(SDL_Window* window, bool vsync, bool* accelerated = nullptr);

  SDL_Renderer* renderer() const { return renderer_; }
  // After a window resize or a change of display: the new fit.
  void set_view(const DesignView& view);
  const DesignView& view() const { return view_; }

  void begin_frame(Color clear) override;
  void begin_frame_over() override;
  void end_frame() override;
  Vec2 size() const override;
  int draw_calls() const override { return draw_calls_; }

  Picture create_target(int width, int height) override;
  bool begin_target(Picture target) override;
  void end_target() override;
  void clear(Color color) override;
  Image read_target(Picture target) override;

  // Edges with a one-pixel alpha fringe (antialiasing). On by default except
  // on the software renderer, where it is slow and, since that renderer
  // snaps vertices to whole pixels, coarse; tests switch it on to check the
  // fringe geometry there too.
  void set_smooth_edges(bool on) { smooth_ = on; }
  bool smooth_edges() const { return smooth_; }
  // Sends the pending batch to the renderer.
  void flush();
  // The SDL texture behind a picture (null for none), for code that hands
  // pictures to other SDL users.
  SDL_Texture* texture(Picture picture) const;
  // Shaped text textures held now (bounded; least recently used go first).
  std::size_t cached_texts() const { return text_cache_.size(); }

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
  void free_picture(Picture picture) override;
  void clip_changed() override;
  // Frees every texture while the renderer still exists.
  void release_all();

 private:
  struct Batch;
  struct TextEntry {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  struct Target {
    Picture picture;
    State state;
    std::vector<State> stack;
  };

  // The full map from the caller's coordinates to device pixels.
  Transform to_pixels() const;
  float pixel_scale() const { return to_pixels().scale_factor(); }
  Vec2 target_pixels() const;
  void sync_clip();
  void fill_outline(std::vector<Vec2>& pixels, std::span<const Color> colors, bool antialiased);
  void stroke(std::span<const Vec2> local, Color color, float width, bool closed, bool antialiased);
  void textured_quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners_px, const std::array<Vec2, 4>& uv,
                     Color modulate);
  const TextEntry* text_texture(std::string_view line, const Font& font, int pixel_size);
  void evict_texts();

  SDL_Renderer* renderer_;
  DesignView view_;
  bool present_;
  int draw_calls_ = 0;
  std::unique_ptr<Batch> batch_;
  std::unordered_map<std::uint32_t, SDL_Texture*> textures_;
  std::uint32_t next_id_ = 1;
  std::vector<Target> targets_;
  // Shaped text, most recently used first.
  std::list<TextEntry> text_cache_;
  std::unordered_map<std::string, std::list<TextEntry>::iterator> text_index_;
  std::size_t text_pixels_ = 0;
  bool premultiplied_targets_ = false;
  float pixel_offset_ = 0;
  bool smooth_ = true;  // alpha fringes on edges
};

// The software renderer drawing into a surface of its own: no display needed
// (works with SDL_VIDEODRIVER=dummy). Pixels can be read back and saved.
class HeadlessCanvas final : public SdlCanvas {
 public:
  // width x height device pixels; scale device pixels per design unit.
  static std::unique_ptr<HeadlessCanvas> create(int width, int height, float scale = 1);
  ~HeadlessCanvas() override;

  int pixel_width() const;
  int pixel_height() const;
  // The drawn frame so far (the batch is flushed first).
  Image snapshot();
  Color pixel(int x, int y);
  bool save_png(const std::string& path);

 private:
  HeadlessCanvas(SDL_Surface* surface, SDL_Renderer* renderer, DesignView view);
  SDL_Surface* surface_;
};

// Writes an image as PNG; false when it cannot be written.
bool save_png(const Image& image, const std::string& path);

}  // namespace cranklet::gfx
