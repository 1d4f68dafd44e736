#pragma once
// The one drawing interface of the game. Painters, controls and screens draw
// through a Canvas in immediate mode; the back ends (window, headless, and a
// recording canvas for tests) sit behind it. Nothing here throws: calls that
// can fail return a flag or an empty handle.
//
// Coordinates: every point given to a draw call is in the canvas's current
// transform. Identity means design units (the 480-wide column of the game
// screens, or the pixels of a render target while one is bound); the canvas
// itself maps design units to device pixels beneath that (see DesignView).
// y grows downward; angles are radians from +x toward +y.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cranklet::gfx {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  float length() const;
  Vec2 normalized() const;  // zero stays zero
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
};

struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  constexpr Vec2 position() const { return {x, y}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y + h; }
  constexpr bool empty() const { return !(w > 0 && h > 0); }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  constexpr Rect grown(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
  Rect intersection(const Rect& o) const;  // empty (w = h = 0) when disjoint
  constexpr bool operator==(const Rect&) const = default;
};

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  // 0xrrggbb, alpha 1.
  static constexpr Color rgb(std::uint32_t v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
  }
  // 0xrrggbbaa, alpha last.
  static constexpr Color rgba(std::uint32_t v) {
    return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
  }
  // "#rrggbb" or "#rrggbbaa" (the '#' may be left out); nothing for any other text.
  static std::optional<Color> parse(std::string_view text);
  // Like parse, for colours written in code; a malformed text gives opaque magenta
  // so the mistake shows on screen.
  static Color hex(std::string_view text);

  // "#rrggbb" when opaque, "#rrggbbaa" otherwise (lower case).
  std::string to_hex() const;

  // A tint multiplies all four channels, so it also fades.
  constexpr Color tinted(Color t) const { return {r * t.r, g * t.g, b * t.b, a * t.a}; }
  // Darkening by k multiplies red, green and blue by 1 - k; alpha stays.
  constexpr Color darkened(float k) const { return {r * (1 - k), g * (1 - k), b * (1 - k), a}; }
  // Lightening by k moves red, green and blue the fraction k toward 1; alpha stays.
  constexpr Color lightened(float k) const { return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a}; }
  // Blending moves every channel, alpha included, the fraction f toward the target.
  constexpr Color blended(Color to, float f) const {
    return {r + (to.r - r) * f, g + (to.g - g) * f, b + (to.b - b) * f, a + (to.a - a) * f};
  }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color faded(float k) const { return {r, g, b, a * k}; }
  // Relative luminance by the Rec. 709 weights, on the stored components.
  constexpr float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

  // Channels clamped and rounded to 0..255.
  std::array<std::uint8_t, 4> to_bytes() const;
  static Color from_bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

  constexpr bool operator==(const Color&) const = default;
};

// lerp(a, b, t) = a + (b - a) t, unclamped.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
// Every channel, alpha included.
constexpr Color lerp(Color a, Color b, float t) { return a.blended(b, t); }
// 3u^2 - 2u^3 with u = (x - a) / (b - a) held within 0..1.
constexpr float smoothstep(float a, float b, float x) {
  float u = (x - a) / (b - a);
  u = u < 0 ? 0 : (u > 1 ? 1 : u);
  return u * u * (3 - 2 * u);
}

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color transparent{0, 0, 0, 0};
}  // namespace colors

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Transform identity() { return {}; }
  static constexpr Transform translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Transform scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static constexpr Transform scaling(float s) { return {s, 0, 0, s, 0, 0}; }
  static Transform rotation(float radians);
  // Position, angle and uniform scale: the usual frame of a part.
  static Transform frame(Vec2 position, float radians, float scale = 1);

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o) applies o first, then this.
  constexpr Transform operator*(const Transform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Nothing when the map is singular.
  std::optional<Transform> inverse() const;
  constexpr float determinant() const { return a * d - b * c; }
  // The mean length factor (square root of |det|): how much widths and radii grow.
  float scale_factor() const;
  // The angle by which +x is turned.
  float rotation_angle() const;
  // True when the map keeps axis-aligned rectangles axis-aligned.
  bool axis_aligned() const;
  constexpr bool operator==(const Transform&) const = default;
};

// Text style: a size in design units plus the style flags. Bold and italic use
// the matching DejaVu Sans faces; underline and strike-through are drawn by the
// font engine.
struct Font {
  float size = 16;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;

  static constexpr Font of(float size) { return {size}; }
  static constexpr Font bold_of(float size) { return {size, true}; }
  constexpr bool operator==(const Font&) const = default;
};

struct TextMetrics {
  float width = 0;    // advance width of the widest line
  float height = 0;   // line count * line height
  float ascent = 0;   // baseline below the top of the first line
  float line_height = 0;
  int lines = 0;
};

enum class TextOrigin { top, baseline };

// Handle of a picture owned by a canvas (a loaded file, a decoded sprite, a
// generated texture or a render target). A default handle is "no picture":
// drawing it draws nothing.
struct Picture {
  std::uint32_t id = 0;
  int width = 0;
  int height = 0;

  constexpr bool valid() const { return id != 0; }
  constexpr explicit operator bool() const { return valid(); }
  constexpr Vec2 size() const { return {float(width), float(height)}; }
  constexpr Rect bounds() const { return {0, 0, float(width), float(height)}; }
  constexpr bool operator==(const Picture&) const = default;
};

// Straight-alpha RGBA pixels, four bytes per pixel in r, g, b, a order, rows top down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool valid() const { return width > 0 && height > 0 && rgba.size() == std::size_t(width) * height * 4; }
  static Image filled(int width, int height, Color c);
  Color pixel(int x, int y) const;  // transparent outside
  void set_pixel(int x, int y, Color c);
  // The grey look of a disabled icon: each colour replaced by its luminance
  // (weights 0.299, 0.587, 0.114) scaled by 0.75 and raised by 0.16, alpha
  // multiplied by 0.75.
  Image greyscale() const;
};

// A vertex of a free mesh: position in the current transform, colour, and
// texture coordinates 0..1 (used when the mesh has a picture).
struct Vertex {
  Vec2 position;
  Color color = colors::white;
  Vec2 uv;
};

// A flat style box: background, borders of their own widths, rounded corners,
// and a drop shadow beneath.
struct StyleBox {
  Color background = colors::white;
  bool draw_center = true;
  Color border = colors::black;
  std::array<float, 4> border_width{0, 0, 0, 0};   // left, top, right, bottom
  std::array<float, 4> corner_radius{0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
  int corner_detail = 8;                           // segments per corner
  float anti_aliasing = 0.8f;                      // fringe width in pixels; 0 for hard edges
  Color shadow = colors::transparent;
  float shadow_size = 0;
  Vec2 shadow_offset;
  // Room kept free inside the box for what it holds: left, top, right,
  // bottom. Drawing ignores it; a panel places its child within it.
  std::array<float, 4> content_margin{0, 0, 0, 0};

  void set_border(float width) { border_width = {width, width, width, width}; }
  void set_content_margin(float m) { content_margin = {m, m, m, m}; }
  // The rectangle inside the content margins (never negative in size).
  Rect content_rect(const Rect& r) const {
    const float w = r.w - content_margin[0] - content_margin[2];
    const float h = r.h - content_margin[1] - content_margin[3];
    return {r.x + content_margin[0], r.y + content_margin[1], w > 0 ? w : 0, h > 0 ? h : 0};
  }
  void set_radius(float radius) { corner_radius = {radius, radius, radius, radius}; }
};

// How the design column fits the window: content scaled to fit, the visible
// area expanded along the longer side (aspect expand), origin top-left.
struct DesignView {
  Vec2 design{480, 920};   // the design column
  Vec2 size{480, 920};     // visible area in design units (never smaller than design)
  float scale = 1;         // device pixels per design unit
  Vec2 pixels{480, 920};   // device pixels drawn (the drawable size, for sharp high-DPI)

  // drawable is the renderer's output size in pixels (larger than the window's
  // points on high-DPI screens); drawing at that size keeps edges sharp.
  static DesignView fit(Vec2 design, Vec2 drawable);
  // A window point (pointer position, in the window's points) to design units.
  Vec2 to_design(Vec2 window_point, Vec2 window_points) const;
  // The other way: a design point to the window's points.
  Vec2 to_window(Vec2 design_point, Vec2 window_points) const;
  Transform to_pixels() const { return Transform::scaling(scale); }
};

// Segment count for a full circle of the given radius in device pixels:
// enough that the chord error stays below a third of a pixel.
int circle_segments(float radius_pixels);

// Shoelace area of a closed outline, summed in doubles. With y down it is
// positive for an outline that runs clockwise on screen.
float signed_area(std::span<const Vec2> points);

// Ear-clipping triangulation of a simple polygon (either winding). The result
// holds index triples into points; empty when the outline has fewer than three
// distinct points, no area, or crosses itself.
std::vector<int> triangulate(std::span<const Vec2> points);
// True when two non-adjacent edges of the closed outline cross or touch.
bool self_intersecting(std::span<const Vec2> points);

class Fonts;

class Canvas {
 public:
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // ---- frame ------------------------------------------------------------
  // Starts a frame: clears the current target to the colour and resets the
  // transform and clip stacks.
  virtual void begin_frame(Color clear) = 0;
  // Starts a frame over what the screen already holds (when the app loop has
  // cleared it): as begin_frame without the clear.
  virtual void begin_frame_over() = 0;
  // Ends the frame: sends what is pending (the window back end also presents
  // it, unless the app loop does).
  virtual void end_frame() = 0;
  // The visible area in design units (or the bound render target's size).
  virtual Vec2 size() const = 0;
  // Draw calls sent to the renderer since begin_frame (or the recorded count).
  virtual int draw_calls() const = 0;

  // ---- transform and clip -----------------------------------------------
  // push saves the transform, the clip and the grey filter; pop restores them.
  void push();
  void pop();
  const Transform& transform() const { return state_.transform; }
  void set_transform(const Transform& t) { state_.transform = t; }
  void reset_transform() { state_.transform = Transform::identity(); }
  // Each composes onto the current transform (applied before it).
  void translate(Vec2 t) { state_.transform = state_.transform * Transform::translation(t); }
  void rotate(float radians) { state_.transform = state_.transform * Transform::rotation(radians); }
  void scale(Vec2 s) { state_.transform = state_.transform * Transform::scaling(s); }
  void scale(float s) { scale(Vec2{s, s}); }
  void apply(const Transform& t) { state_.transform = state_.transform * t; }
  // Narrows the clip to the rectangle (in the current transform; a turned
  // rectangle clips to its bounding box). Undone by pop.
  void clip(const Rect& r);
  // The clip in identity coordinates (design units), nothing when unclipped.
  std::optional<Rect> clip_rect() const { return state_.clip; }

  // ---- grey look ----------------------------------------------------------
  // While on, every colour drawn (vertex, text, style box) becomes its
  // luminance x 0.75 + 0.16 with alpha x 0.75, and pictures are drawn by
  // their greyscale twins: a disabled icon greys out whole, whatever it is
  // made of, without a shader. Undone by pop.
  void set_grey(bool on) { state_.grey = on; }
  bool grey() const { return state_.grey; }
  static Color grey_color(Color c);

  // ---- shapes -----------------------------------------------------------
  void draw_line(Vec2 from, Vec2 to, Color color, float width = 1, bool antialiased = true) {
    do_draw_line(from, to, _ink(color), width, antialiased);
  }
  void draw_polyline(std::span<const Vec2> points, Color color, float width = 1, bool closed = false, bool antialiased = true) {
    do_draw_polyline(points, _ink(color), width, closed, antialiased);
  }
  // Dashes of `dash` length separated by `gap`, measured along the path; the
  // pattern runs on across the corners.
  void draw_dashed_polyline(std::span<const Vec2> points, Color color, float width, float dash, float gap, bool closed = false, bool antialiased = true) {
    do_draw_dashed_polyline(points, _ink(color), width, dash, gap, closed, antialiased);
  }
  // Filled simple polygon, convex or concave. Returns false and draws nothing
  // for a self-intersecting or degenerate outline.
  bool draw_polygon(std::span<const Vec2> points, Color color, bool antialiased = true) {
    return do_draw_polygon(points, _ink(color), antialiased);
  }
  // As draw_polygon with one colour per vertex, blended across the faces
  // (colors must be as many as points, else nothing is drawn).
  bool draw_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors, bool antialiased = true) {
    if (state_.grey) return _grey_colored_polygon(points, colors, antialiased);
    return do_draw_colored_polygon(points, colors, antialiased);
  }
  // Free triangle mesh (three indices per triangle), optionally textured.
  void draw_mesh(std::span<const Vertex> vertices, std::span<const int> indices, Picture picture = {}) {
    if (state_.grey) return _grey_mesh(vertices, indices, picture);
    do_draw_mesh(vertices, indices, picture);
  }
  // Segments 0 picks a count from the radius on screen.
  void draw_circle(Vec2 center, float radius, Color color, int segments = 0, bool antialiased = true) {
    do_draw_circle(center, radius, _ink(color), segments, antialiased);
  }
  void draw_circle_outline(Vec2 center, float radius, Color color, float width = 1, int segments = 0, bool antialiased = true) {
    do_draw_circle_outline(center, radius, _ink(color), width, segments, antialiased);
  }
  // Arc from start to end angle through point_count points (0: from the radius).
  void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color, float width = 1, int point_count = 0, bool antialiased = true) {
    do_draw_arc(center, radius, start_angle, end_angle, _ink(color), width, point_count, antialiased);
  }
  void draw_rect(const Rect& r, Color color) {
    do_draw_rect(r, _ink(color));
  }
  void draw_rect_outline(const Rect& r, Color color, float width = 1) {
    do_draw_rect_outline(r, _ink(color), width);
  }
  void draw_rounded_rect(const Rect& r, float radius, Color color, int corner_segments = 8) {
    do_draw_rounded_rect(r, radius, _ink(color), corner_segments);
  }
  void draw_style_box(const Rect& r, const StyleBox& style) {
    if (state_.grey) return do_draw_style_box(r, _grey_style(style));
    do_draw_style_box(r, style);
  }

  // ---- pictures ---------------------------------------------------------
  void draw_picture(Picture picture, const Rect& dest, Color modulate = colors::white) {
    do_draw_picture(_paper(picture), dest, _tone(modulate));
  }
  // A source rectangle in the picture's pixels to a destination rectangle;
  // nothing outside the source is sampled.
  void draw_picture_region(Picture picture, const Rect& source, const Rect& dest, Color modulate = colors::white) {
    do_draw_picture_region(_paper(picture), source, dest, _tone(modulate));
  }
  // Source rectangle onto a quad (top-left, top-right, bottom-right, bottom-left).
  void draw_picture_quad(Picture picture, const Rect& source, const std::array<Vec2, 4>& dest, Color modulate = colors::white) {
    do_draw_picture_quad(_paper(picture), source, dest, _tone(modulate));
  }
  // The round avatar mask: the source rectangle mapped onto dest and shown
  // only inside the ellipse inscribed in dest, with a soft edge from 0.485 to
  // 0.5 of dest's size away from its centre; outside it stays untouched.
  void draw_picture_circle(Picture picture, const Rect& source, const Rect& dest, Color modulate = colors::white) {
    do_draw_picture_circle(_paper(picture), source, dest, _tone(modulate));
  }

  // ---- text -------------------------------------------------------------
  // Draws one line (a '\n' starts another line below). With TextOrigin::top
  // `at` is the top-left of the first line box, with baseline the left end of
  // its baseline.
  void draw_text(std::string_view text, Vec2 at, const Font& font, Color color, TextOrigin origin = TextOrigin::top) {
    do_draw_text(text, at, font, _ink(color), origin);
  }
  // Measuring needs no renderer; every canvas answers with the same fonts.
  TextMetrics measure_text(std::string_view text, const Font& font) const;
  float line_height(const Font& font) const;
  float ascent(const Font& font) const;
  // Below the baseline, a positive distance.
  float descent(const Font& font) const;
  // Lines of the text broken at word boundaries to fit the width (a word
  // longer than a line is broken between characters; '\n' always breaks).
  std::vector<std::string> wrap_text(std::string_view text, const Font& font, float width) const;
  Fonts& fonts() const { return *fonts_; }

  // ---- picture loading and caches ---------------------------------------
  // A PNG or WebP file, cached by path; a relative path is below the
  // packaged data (platform/data_root.hpp). A missing or undecodable file
  // gives an empty handle and is reported once.
  Picture load_picture(const std::string& path);
  // A picture the game can do without (a pet's sprite, the community
  // picture): when the file is absent, an empty handle and no report. One
  // that exists but does not decode is still reported.
  Picture load_optional_picture(const std::string& path);
  // An encoded picture (PNG) in memory, cached by the key: for a custom
  // sprite its base64 text, so each distinct text decodes once. Bytes that do
  // not decode give an empty handle (reported once per key).
  Picture load_picture_bytes(const std::string& key, std::span<const std::uint8_t> bytes);
  // A custom part sprite: base64 PNG text, decoded once per distinct text.
  // Text that is not strict base64, or bytes that are not a PNG, give an
  // empty handle (reported once).
  Picture load_sprite(const std::string& base64_png);
  // Decoded sprites are kept least recently used first out: past this many,
  // or past this many bytes (texture plus kept encoded bytes), the oldest go.
  static constexpr std::size_t SPRITE_CACHE_COUNT = 48;
  static constexpr std::size_t SPRITE_CACHE_BYTES = std::size_t(96) << 20;
  struct SpriteCacheUse {
    std::size_t count = 0;
    std::size_t bytes = 0;
  };
  SpriteCacheUse sprite_cache_use() const;
  // Pixels made here (procedural textures). Each call makes a new picture;
  // an invalid image gives an empty handle.
  Picture create_picture(const Image& image);
  // A picture made once per key by the generator and then kept.
  Picture generated_picture(const std::string& key, const std::function<Image()>& make);
  // The grey look of a disabled icon (Image::greyscale), made once per picture.
  Picture greyscale(Picture picture);
  // Frees a picture made by create_picture or create_target (cached pictures
  // live as long as the canvas).
  void release(Picture picture);
  // Where reports of missing or broken pictures go (default: the game's log).
  void set_reporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

  // ---- render targets ---------------------------------------------------
  // An off-screen target of any size (pixels), transparent at first.
  virtual Picture create_target(int width, int height) = 0;
  // Drawing goes into the target until end_target; the transform and clip
  // start fresh (identity = the target's pixels) and are restored after.
  virtual bool begin_target(Picture target) = 0;
  virtual void end_target() = 0;
  // Clears the bound target (or the screen) to a colour.
  virtual void clear(Color color) = 0;
  // What a render target holds now, as straight-alpha pixels (the pending
  // drawing is sent first); an invalid image when the picture is no target
  // of this canvas or the back end cannot read pixels back.
  virtual Image read_target(Picture target);

  // A picture file decoded into pixels (a relative path is below the
  // packaged data), for code that works on the pixels themselves; nothing
  // when it is missing or does not decode. Nothing is uploaded or cached.
  static std::optional<Image> load_image(const std::string& path);

 protected:
  // The drawing calls of a back end (the public ones above forward here).
  virtual void do_draw_line(Vec2 from, Vec2 to, Color color, float width, bool antialiased) = 0;
  virtual void do_draw_polyline(std::span<const Vec2> points, Color color, float width, bool closed, bool antialiased) = 0;
  virtual void do_draw_dashed_polyline(std::span<const Vec2> points, Color color, float width, float dash, float gap, bool closed, bool antialiased) = 0;
  virtual bool do_draw_polygon(std::span<const Vec2> points, Color color, bool antialiased) = 0;
  virtual bool do_draw_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors, bool antialiased) = 0;
  virtual void do_draw_mesh(std::span<const Vertex> vertices, std::span<const int> indices, Picture picture) = 0;
  virtual void do_draw_circle(Vec2 center, float radius, Color color, int segments, bool antialiased) = 0;
  virtual void do_draw_circle_outline(Vec2 center, float radius, Color color, float width, int segments, bool antialiased) = 0;
  virtual void do_draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color, float width, int point_count, bool antialiased) = 0;
  virtual void do_draw_rect(const Rect& r, Color color) = 0;
  virtual void do_draw_rect_outline(const Rect& r, Color color, float width) = 0;
  virtual void do_draw_rounded_rect(const Rect& r, float radius, Color color, int corner_segments) = 0;
  virtual void do_draw_style_box(const Rect& r, const StyleBox& style) = 0;
  virtual void do_draw_picture(Picture picture, const Rect& dest, Color modulate) = 0;
  virtual void do_draw_picture_region(Picture picture, const Rect& source, const Rect& dest, Color modulate) = 0;
  virtual void do_draw_picture_quad(Picture picture, const Rect& source, const std::array<Vec2, 4>& dest, Color modulate) = 0;
  virtual void do_draw_picture_circle(Picture picture, const Rect& source, const Rect& dest, Color modulate) = 0;
  virtual void do_draw_text(std::string_view text, Vec2 at, const Font& font, Color color, TextOrigin origin) = 0;

  Canvas();
  explicit Canvas(std::shared_ptr<Fonts> fonts);

  struct State {
    Transform transform;
    std::optional<Rect> clip;  // in identity coordinates
    bool grey = false;
  };
  State& state() { return state_; }
  const State& state() const { return state_; }
  void reset_state() {
    state_ = State{};
    stack_.clear();
  }
  // Swaps the whole transform/clip stack (render targets keep their own).
  void swap_stack(State& state, std::vector<State>& stack) {
    std::swap(state_, state);
    std::swap(stack_, stack);
  }
  // Called when the clip changes, so a back end can apply it.
  virtual void clip_changed() {}
  // Decoded image to picture; each back end keeps its own kind of handle.
  virtual Picture upload(const Image& image) = 0;
  virtual void free_picture(Picture picture) = 0;
  void report(const std::string& message);
  // Decodes PNG bytes (at most 4096 pixels a side) into RGBA; nothing when
  // they are not such a PNG. Files may also be WebP.
  static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
  static std::optional<Image> decode_file(const std::string& path);

 private:
  Color _ink(Color c) const { return state_.grey ? grey_color(c) : c; }
  // A picture's own pixels carry the grey; its modulate only loses its hue.
  Color _tone(Color c) const;
  // A picture without kept pixels (a render target) stays as it is.
  Picture _paper(Picture p) {
    if (!state_.grey || !p) return p;
    const Picture g = greyscale(p);
    return g ? g : p;
  }
  StyleBox _grey_style(const StyleBox& style) const;
  bool _grey_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors, bool antialiased);
  void _grey_mesh(std::span<const Vertex> vertices, std::span<const int> indices, Picture picture);

  struct Caches;
  Picture* cached_sprite(std::string_view key);
  void remember_sprite(std::string_view key, Picture picture, std::size_t encoded_bytes);
  State state_;
  std::vector<State> stack_;
  std::shared_ptr<Fonts> fonts_;
  std::unique_ptr<Caches> caches_;
  std::function<void(const std::string&)> reporter_;
};

}  // namespace cranklet::gfx
