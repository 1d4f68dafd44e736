/*
 * Supplies the shared half of drawing: small geometry, colour and pixel types, polygon checks and
 * triangulation, and the Canvas base that a back end completes through upload, free_picture and
 * the do_draw calls. A picture request goes from cache lookup to decoding, then upload, and the
 * result is remembered even when empty. Where a picture's pixels came from is kept under its id,
 * so that greyscale can build a grey twin later. Sprites sit in a bounded cache whose evictions
 * also drop the twin and the source, while path and generated pictures stay. The transform, clip
 * and grey flag form one state that push and pop save and restore.
 */
#include "canvas/canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <set>

#include "canvas/fonts.hpp"
#include "platform/data_root.hpp"
#include "platform/picture_header.hpp"
#include "platform/files.hpp"
#include "platform/base64.hpp"
#include "platform/log.hpp"

namespace cranklet::gfx {

// ---- small types -----------------------------------------------------------

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// A NaN length fails the comparison as well, so it gives the zero vector instead of spreading.
Vec2 Vec2::normalized() const {
  float l = length();
  return l > 0 ? Vec2{x / l, y / l} : Vec2{};
}

Rect Rect::intersection(const Rect& o) const {
  float l = std::max(x, o.x), t = std::max(y, o.y);
  float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Rectangles that only share an edge count as disjoint. For {0,0,10,10} and {10,0,5,5}, l and r
  // are both 10, so the result is {10,0,0,0}.
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Only six or eight digits pass, so v never takes more than 32 bits and the shifting below
  // cannot overflow.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text) {
    int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + std::uint32_t(d);
  }
  return text.size() == 6 ? rgb(v) : rgba(v);
}

Color Color::hex(std::string_view text) { return parse(text).value_or(Color{1, 0, 1, 1}); }

std::array<std::uint8_t, 4> Color::to_bytes() const {
  auto byte = [](float v) {
    // Written as a negated test so that NaN lands here too and becomes 0 rather than reaching
    // lround.
    if (!(v > 0)) return std::uint8_t(0);
    if (v >= 1) return std::uint8_t(255);
    return std::uint8_t(std::lround(v * 255.0f));
  };
  return {byte(r), byte(g), byte(b), byte(a)};
}

Color Color::from_bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string Color::to_hex() const {
  static const char* digits = "0123456789abcdef";
  auto bytes = to_bytes();
  std::string out = "#";
  // Opacity is judged on the rounded byte: an alpha of 0.999 rounds to 255, so the text has six
  // digits and reads back as exactly 1.
  int n = bytes[3] == 255 ? 3 : 4;
  for (int i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

Transform Transform::rotation(float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

Transform Transform::frame(Vec2 position, float radians, float scale) {
  // The rightmost factor acts first: a point is scaled, then turned, then moved, so the position
  // is affected by neither the scale nor the angle.
  return translation(position) * rotation(radians) * scaling(scale);
}

std::optional<Transform> Transform::inverse() const {
  float det = determinant();
  // The negated comparison rejects a NaN determinant along with one near zero. A uniform scale of
  // one millionth or less already counts as singular.
  if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return std::nullopt;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The new offset is the old one sent through the inverted matrix and negated. For scale 2 and
  // offset 10, ia is 0.5 and the offset -5, so 3 maps to 16 and back to 8 - 5 = 3.
  return Transform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Transform::scale_factor() const { return std::sqrt(std::fabs(determinant())); }

float Transform::rotation_angle() const { return std::atan2(b, a); }

bool Transform::axis_aligned() const {
  const float eps = 1e-6f;
  // The second pair accepts quarter turns, where the x and y axes swap places but rectangles stay
  // upright.
  return (std::fabs(b) < eps && std::fabs(c) < eps) || (std::fabs(a) < eps && std::fabs(d) < eps);
}

Image Image::filled(int width, int height, Color c) {
  Image img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  img.rgba.resize(std::size_t(width) * height * 4);
  auto b = c.to_bytes();
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) std::copy(b.begin(), b.end(), img.rgba.begin() + i);
  return img;
}

Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || !valid()) return colors::transparent;
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return Color::from_bytes(p[0], p[1], p[2], p[3]);
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height || !valid()) return;
  auto b = c.to_bytes();
  std::copy(b.begin(), b.end(), rgba.begin() + (std::size_t(y) * width + x) * 4);
}

Image Image::greyscale() const {
  Image out = *this;
  for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    float l = 0.299f * out.rgba[i] + 0.587f * out.rgba[i + 1] + 0.114f * out.rgba[i + 2];
    // The sum is in byte units, hence the raise of 0.16 * 255 = 40.8. White becomes 232, black 41,
    // and an alpha of 255 becomes 191.
    float grey = l * 0.75f + 0.16f * 255.0f;
    auto v = std::uint8_t(std::clamp(std::lround(grey), 0L, 255L));
    out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = v;
    out.rgba[i + 3] = std::uint8_t(std::lround(out.rgba[i + 3] * 0.75f));
  }
  return out;
}

DesignView DesignView::fit(Vec2 design, Vec2 drawable) {
  DesignView v;
  v.design = design;
  // A zero, negative or NaN size falls back to scale 1, which keeps the divisions by scale in
  // to_design and to_window defined.
  if (!(design.x > 0 && design.y > 0) || !(drawable.x > 0 && drawable.y > 0)) {
    v.size = design;
    v.pixels = design;
    v.scale = 1;
    return v;
  }
  v.pixels = drawable;
  // The tighter side decides. A 480x920 design in a 960x920 drawable gets min(2, 1) = 1, and the
  // visible area widens to 960x920.
  v.scale = std::min(drawable.x / design.x, drawable.y / design.y);
  // Expand: the visible area keeps the window's aspect; the design column
  // fills it along the tighter side.
  v.size = {std::max(design.x, drawable.x / v.scale), std::max(design.y, drawable.y / v.scale)};
  return v;
}

Vec2 DesignView::to_design(Vec2 window_point, Vec2 window_points) const {
  // Goes from window points to device pixels and then to design units. On a window 480 points wide
  // with 960 pixels and scale 2, x = 100 becomes pixel 200 and design x 100. Without a window
  // size, points are taken as pixels.
  float px = window_points.x > 0 ? pixels.x / window_points.x : 1;
  float py = window_points.y > 0 ? pixels.y / window_points.y : 1;
  return {window_point.x * px / scale, window_point.y * py / scale};
}

Vec2 DesignView::to_window(Vec2 design_point, Vec2 window_points) const {
  float px = window_points.x > 0 ? pixels.x / window_points.x : 1;
  float py = window_points.y > 0 ? pixels.y / window_points.y : 1;
  return {design_point.x * scale / px, design_point.y * scale / py};
}

int circle_segments(float radius_pixels) {
  if (!(radius_pixels > 0)) return 8;
  // Chord sagitta r(1 - cos(pi/n)) below 0.3 px.
  const float max_error = 0.3f;
  // Capping the ratio at 1 keeps the acos argument from going negative for tiny radii. A radius of
  // 100 gives 0.003, an angle of about 0.0775 and so 41 segments; small circles are lifted to 8.
  float ratio = std::min(1.0f, max_error / radius_pixels);
  int n = int(std::ceil(3.14159265f / std::acos(1 - ratio)));
  return std::clamp(n, 8, 256);
}

// ---- triangulation ---------------------------------------------------------

float signed_area(std::span<const Vec2> p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return float(a / 2);
}

namespace {

// Twice the signed area of triangle a, b, c: zero when the three are collinear, otherwise the sign
// tells on which side of a-b the point c lies. Coordinates are widened before subtracting, so that
// near-collinear points lose less to rounding.
double orient(Vec2 a, Vec2 b, Vec2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// This only compares against the bounding box of a-b, so it answers correctly only for a p already
// known to be collinear with the segment.
bool on_segment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool segments_meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  // A proper crossing needs the ends of each segment strictly on opposite sides of the other. The
  // zero cases below then catch ends that touch and collinear overlaps.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  if (o1 == 0 && on_segment(a, b, c)) return true;
  if (o2 == 0 && on_segment(a, b, d)) return true;
  if (o3 == 0 && on_segment(c, d, a)) return true;
  if (o4 == 0 && on_segment(c, d, b)) return true;
  return false;
}

// Drops repeated consecutive points (and a repeated closing point).
std::vector<int> distinct_indices(std::span<const Vec2> points) {
  // The result indexes the caller's points, which lets triangulate report its triangles in the
  // caller's numbering after duplicates are gone.
  std::vector<int> idx;
  for (int i = 0; i < int(points.size()); ++i) {
    // One infinite or NaN coordinate discards the whole outline; triangulate then sees fewer than
    // three points and returns nothing.
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return {};
    if (!idx.empty() && points[idx.back()] == points[i]) continue;
    idx.push_back(i);
  }
  while (idx.size() > 1 && points[idx.front()] == points[idx.back()]) idx.pop_back();
  return idx;
}

}  // namespace

bool self_intersecting(std::span<const Vec2> points) {
  std::vector<int> idx = distinct_indices(points);
  std::size_t n = idx.size();
  // With three points all edges are neighbours, so there is no pair to test. False therefore does
  // not mean the outline has area; triangulate checks that separately.
  if (n < 4) return false;
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = points[idx[i]], b = points[idx[(i + 1) % n]];
    for (std::size_t j = i + 1; j < n; ++j) {
      // The second condition is the wrap-around: the first and last edges meet at a, not at b.
      if (j == i + 1 || (i == 0 && j == n - 1)) {
        // Neighbouring edges share a point; they are faulty only when they
        // fold back onto each other.
        Vec2 shared = j == i + 1 ? b : a;
        Vec2 p = j == i + 1 ? a : b;
        Vec2 q = j == i + 1 ? points[idx[(j + 1) % n]] : points[idx[n - 1]];
        // Collinear neighbours are a fault only if both run the same way from the shared point.
        // From (0,0) to (4,0) and back to (1,0) the dot product is 12, a fold; going on to (6,0)
        // it is -8, a plain straight corner.
        if (orient(p, shared, q) == 0 && Vec2::dot(p - shared, q - shared) > 0) return true;
        continue;
      }
      Vec2 c = points[idx[j]], d = points[idx[(j + 1) % n]];
      if (segments_meet(a, b, c, d)) return true;
    }
  }
  return false;
}

std::vector<int> triangulate(std::span<const Vec2> points) {
  std::vector<int> idx = distinct_indices(points);
  if (idx.size() < 3) return {};
  std::vector<Vec2> pts;
  pts.reserve(idx.size());
  for (int i : idx) pts.push_back(points[i]);
  float area = signed_area(pts);
  if (!(std::fabs(area) > 1e-9f)) return {};
  if (self_intersecting(pts)) return {};
  const double sign = area > 0 ? 1 : -1;  // positive: counter-clockwise in math axes

  // The ring holds positions in pts, not in the caller's list, so every output index has to pass
  // through idx. Corners leave the ring as their triangles are cut off.
  std::vector<int> ring(pts.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
  std::vector<int> out;
  out.reserve((pts.size() - 2) * 3);

  // A corner is an ear when it is convex for this winding and no other ring point lies in its
  // triangle. Multiplying by sign lets the same tests serve both windings.
  auto is_ear = [&](std::size_t i) {
    std::size_t n = ring.size();
    int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
    Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
    double o = orient(a, b, c) * sign;
    if (o <= 0) return false;  // reflex or flat corner
    for (std::size_t k = 0; k < n; ++k) {
      int ip = ring[k];
      if (ip == ia || ip == ib || ip == ic) continue;
      Vec2 p = pts[ip];
      if (p == a || p == b || p == c) continue;
      double o1 = orient(a, b, p) * sign, o2 = orient(b, c, p) * sign, o3 = orient(c, a, p) * sign;
      // Points on the triangle's border count as inside, so a cut does not run through another
      // vertex of the ring.
      if (o1 >= 0 && o2 >= 0 && o3 >= 0) return false;
    }
    return true;
  };

  std::size_t guard = 0;
  std::size_t i = 0;
  while (ring.size() > 3) {
    std::size_t n = ring.size();
    if (is_ear(i % n)) {
      std::size_t k = i % n;
      // The triangle goes out as previous, current, next. The square 0, 1, 2, 3 first yields 3, 0,
      // 1, and the ring left over yields 1, 2, 3.
      out.push_back(idx[ring[(k + n - 1) % n]]);
      out.push_back(idx[ring[k]]);
      out.push_back(idx[ring[(k + 1) % n]]);
      ring.erase(ring.begin() + std::ptrdiff_t(k));
      guard = 0;
      // Cutting the ear changed the angle at the previous corner, so that one is tried next.
      if (k > 0) i = k - 1;
      continue;
    }
    ++i;
    // The guard counts failures since the last removal. Past 2n each corner has been tried at
    // least twice on an unchanged ring, so more turns would loop forever.
    if (++guard > 2 * n) {
      // Only collinear remnants are left: drop a flat corner and go on.
      bool dropped = false;
      for (std::size_t k = 0; k < n; ++k) {
        Vec2 a = pts[ring[(k + n - 1) % n]], b = pts[ring[k]], c = pts[ring[(k + 1) % n]];
        if (orient(a, b, c) == 0) {
          ring.erase(ring.begin() + std::ptrdiff_t(k));
          dropped = true;
          break;
        }
      }
      // With neither an ear nor a flat corner left, the triangles already gathered are thrown
      // away: the caller gets a whole triangulation or an empty one.
      if (!dropped) return {};
      guard = 0;
    }
  }
  if (orient(pts[ring[0]], pts[ring[1]], pts[ring[2]]) != 0) {
    out.push_back(idx[ring[0]]);
    out.push_back(idx[ring[1]]);
    out.push_back(idx[ring[2]]);
  }
  return out;
}

// ---- Canvas ----------------------------------------------------------------

namespace {

// Two independent 64-bit hashes and the length: a sprite text (up to
// megabytes) is kept as 24 bytes, and two texts that differ never share one.
struct TextDigest {
  std::uint64_t fnv = 0;
  std::uint64_t mix = 0;
  std::uint64_t length = 0;

  static TextDigest of(std::string_view text) {
    TextDigest d{14695981039346656037ull, 0x9e3779b97f4a7c15ull, text.size()};
    for (unsigned char c : text) {
      d.fnv = (d.fnv ^ c) * 1099511628211ull;
      d.mix = (d.mix + c + 1) * 0xff51afd7ed558ccdull;
      // Multiplication carries differences only toward the higher bits; folding the high bits back
      // down lets them influence the low ones.
      d.mix ^= d.mix >> 29;
    }
    return d;
  }
  bool operator<(const TextDigest& o) const {
    if (fnv != o.fnv) return fnv < o.fnv;
    if (mix != o.mix) return mix < o.mix;
    return length < o.length;
  }
};

}  // namespace

// Decoded sprites by a digest of their text, least recently used first out.
// The workshop makes a new text on every sprite edit, so without a bound each
// edit would keep a texture and a copy of its bytes for good. An evicted
// sprite simply decodes again when it is asked for.
struct SpriteCache {
  struct Entry {
    // Kept in the entry as well, so that evicting from the tail of the list can find its index
    // record.
    TextDigest key;
    Picture picture;      // empty: the text did not decode (remembered too)
    std::size_t cost = 0; // texture bytes plus the kept encoded bytes
  };
  std::list<Entry> order;  // most recent first
  // List iterators survive both splicing and insertion, so moving an entry to the front needs no
  // change here.
  std::map<TextDigest, std::list<Entry>::iterator> index;
  std::size_t bytes = 0;
};

struct Canvas::Caches {
  std::map<std::string, Picture> by_path;
  SpriteCache by_key;
  std::map<std::string, Picture> generated;
  std::set<std::string> reported;
  // How to get a picture's pixels again, for its greyscale copy.
  struct Source {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<Image> image;
  };
  std::map<std::uint32_t, Source> sources;
  // Keyed by the id of the coloured picture. An empty value records that no grey twin could be
  // made.
  std::map<std::uint32_t, Picture> grey;
};

Canvas::Canvas() : Canvas(Fonts::shared()) {}

Canvas::Canvas(std::shared_ptr<Fonts> fonts) : fonts_(std::move(fonts)), caches_(std::make_unique<Caches>()) {
  if (!fonts_) fonts_ = Fonts::shared();
}

// Defined here because Caches is incomplete in the header and unique_ptr needs the full type to
// delete it. Cached handles are not passed to free_picture, since a back end's override can no
// longer be reached from a base destructor.
Canvas::~Canvas() = default;

void Canvas::push() {
  stack_.push_back(state_);
}

void Canvas::pop() {
  if (stack_.empty()) return;
  // Compared before the state is overwritten, while the back end is told only after it, so that
  // clip_changed reads the restored clip.
  bool clip_moved = stack_.back().clip != state_.clip;
  state_ = stack_.back();
  stack_.pop_back();
  if (clip_moved) clip_changed();
}

void Canvas::clip(const Rect& r) {
  const Transform& t = state_.transform;
  // All four corners are mapped because a turn can make any of them the extreme. A 10x10 rectangle
  // turned by 45 degrees gives a box about 14.14 on each side.
  Vec2 corners[4] = {t.apply({r.x, r.y}), t.apply({r.right(), r.y}), t.apply({r.right(), r.bottom()}),
                     t.apply({r.x, r.bottom()})};
  float l = corners[0].x, u = corners[0].y, rr = l, b = u;
  for (const Vec2& c : corners) {
    l = std::min(l, c.x);
    rr = std::max(rr, c.x);
    u = std::min(u, c.y);
    b = std::max(b, c.y);
  }
  Rect box{l, u, rr - l, b - u};
  if (box.w < 0 || box.h < 0 || !std::isfinite(box.w) || !std::isfinite(box.h)) box = {l, u, 0, 0};
  // Intersecting with the clip in force means a nested call can shrink the area but not widen it.
  state_.clip = state_.clip ? state_.clip->intersection(box) : box;
  clip_changed();
}

TextMetrics Canvas::measure_text(std::string_view text, const Font& font) const { return fonts_->measure(text, font); }

float Canvas::line_height(const Font& font) const { return fonts_->line_height(font); }

float Canvas::ascent(const Font& font) const { return fonts_->ascent(font); }
float Canvas::descent(const Font& font) const { return fonts_->descent(font); }

std::vector<std::string> Canvas::wrap_text(std::string_view text, const Font& font, float width) const {
  return fonts_->wrap(text, font, width);
}

void Canvas::report(const std::string& message) {
  // The full message text is what marks a report as already made, so messages naming different
  // paths each get through once.
  if (!caches_->reported.insert(message).second) return;
  if (reporter_) {
    reporter_(message);
  } else {
    log_warning(message);
  }
}

namespace {

// At this limit a decoded picture takes 4096 * 4096 * 4 bytes, which is 64 MiB.
constexpr std::uint32_t kMaxDecodedSide = 4096;

// Takes ownership of the surface and frees it on each path. A null from a failed decode may be
// passed straight in.
std::optional<Image> image_from_surface(SDL_Surface* loaded) {
  if (!loaded) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes r, g, b, a
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  Image img;
  img.width = s->w;
  img.height = s->h;
  img.rgba.resize(std::size_t(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // A surface row can be padded beyond its pixels, so rows are found by pitch and copied one at
    // a time into the tightly packed image.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch;
    std::copy(row, row + std::size_t(s->w) * 4, img.rgba.begin() + std::ptrdiff_t(std::size_t(y) * s->w * 4));
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  if (!img.valid()) return std::nullopt;
  return img;
}

}  // namespace

std::optional<Image> Canvas::decode(std::span<const std::uint8_t> bytes) {
  // Bytes in memory come from outside (custom sprites): only PNG is read,
  // and its header is checked first so that a tiny file cannot claim a huge
  // picture and exhaust memory while it decodes.
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A PNG needs 33 bytes for its signature and header chunk, which also keeps the reads at 16 to
  // 23 in bounds. The upper limit is there because SDL takes the length as an int.
  if (bytes.size() < 33 || bytes.size() > std::size_t(INT32_MAX)) return std::nullopt;
  if (!std::equal(signature, signature + 8, bytes.begin())) return std::nullopt;
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
  };
  // Width and height follow the 8-byte signature, the chunk's length and its type, each 4 bytes,
  // and are stored high byte first: 0, 0, 1, 0 is 256.
  std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxDecodedSide || h > kMaxDecodedSide) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return std::nullopt;
  // The 1 makes SDL_image close rw itself, whether or not the decode succeeds.
  return image_from_surface(IMG_LoadTyped_RW(rw, 1, "PNG"));
}

Image Canvas::read_target(Picture) { return {}; }

std::optional<Image> Canvas::load_image(const std::string& path) { return decode_file(data::path(path)); }

// Expects a path already resolved: load_image and load_picture apply data::path first, and
// greyscale passes back the resolved path kept in the source record.
std::optional<Image> Canvas::decode_file(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return image_from_surface(IMG_Load(path.c_str()));
}

Picture Canvas::load_picture(const std::string& name) {
  auto found = caches_->by_path.find(name);
  if (found != caches_->by_path.end()) return found->second;
  const std::string path = data::path(name);
  Picture pic;
  if (auto img = decode_file(path)) {
    pic = upload(*img);
    if (pic) caches_->sources[pic.id].path = path;
    // A picture stored at its painted size is laid out at the size it names.
    const auto header = picture_header::of_file(path);
    // The shown size is adopted only when the header agrees with the decoded pixels. From then on
    // the handle's width and height are layout sizes and may differ from the texture's.
    if (pic && header && header->width == img->width && header->height == img->height) {
      pic.width = header->shown_width;
      pic.height = header->shown_height;
    }
  }
  if (!pic) report("picture not loaded: " + path);
  caches_->by_path[name] = pic;  // a failure is remembered too, so it is tried and reported once
  return pic;
}

Picture Canvas::load_optional_picture(const std::string& name) {
  if (auto found = caches_->by_path.find(name); found != caches_->by_path.end()) return found->second;
  // Absence is not remembered, so a file that appears later is picked up by the next call. An
  // earlier failure in load_picture, however, is answered from the cache above.
  if (!files::exists(data::path(name))) return {};
  return load_picture(name);
}

// Null means the text was never seen or has been evicted; a pointer to an empty picture means it
// is known not to decode. The pointer lasts only until that entry is evicted, so callers copy the
// handle at once.
Picture* Canvas::cached_sprite(std::string_view key) {
  auto& cache = caches_->by_key;
  auto found = cache.index.find(TextDigest::of(key));
  if (found == cache.index.end()) return nullptr;
  cache.order.splice(cache.order.begin(), cache.order, found->second);
  return &found->second->picture;
}

void Canvas::remember_sprite(std::string_view key, Picture picture, std::size_t encoded_bytes) {
  auto& cache = caches_->by_key;
  const TextDigest digest = TextDigest::of(key);
  if (cache.index.contains(digest)) return;
  // A 64x64 sprite from 3000 encoded bytes costs 16384 + 3000 + 64 = 19448. A text that failed
  // still costs 64, so failures count toward the budget too.
  const std::size_t cost = std::size_t(picture.width) * std::size_t(picture.height) * 4 + encoded_bytes + 64;
  cache.order.push_front({digest, picture, cost});
  cache.index[digest] = cache.order.begin();
  cache.bytes += cost;
  // The newest entry always stays, even when it alone is over the budget.
  while (cache.order.size() > 1 && (cache.order.size() > SPRITE_CACHE_COUNT || cache.bytes > SPRITE_CACHE_BYTES)) {
    SpriteCache::Entry& old = cache.order.back();
    // The grey twin and source record go together with the picture, as both are keyed by its id.
    // Handles given out earlier are dead after this, so a sprite should be asked for again by its
    // text rather than held.
    if (old.picture) {
      auto grey = caches_->grey.find(old.picture.id);
      if (grey != caches_->grey.end()) {
        if (grey->second) free_picture(grey->second);
        caches_->grey.erase(grey);
      }
      caches_->sources.erase(old.picture.id);
      free_picture(old.picture);
    }
    cache.bytes -= old.cost;
    // old refers into the list, so its cost and key must be used before pop_back destroys the
    // entry.
    cache.index.erase(old.key);
    cache.order.pop_back();
  }
}

Canvas::SpriteCacheUse Canvas::sprite_cache_use() const {
  return {caches_->by_key.order.size(), caches_->by_key.bytes};
}

Picture Canvas::load_picture_bytes(const std::string& key, std::span<const std::uint8_t> bytes) {
  if (Picture* found = cached_sprite(key)) return *found;
  Picture pic;
  if (auto img = decode(bytes)) {
    pic = upload(*img);
    if (pic) caches_->sources[pic.id].bytes.assign(bytes.begin(), bytes.end());
  }
  if (!pic) {
    std::string shown = key.size() > 24 ? key.substr(0, 24) + "..." : key;
    report("picture does not decode: " + shown);
  }
  remember_sprite(key, pic, pic ? bytes.size() : 0);
  return pic;
}

Picture Canvas::load_sprite(const std::string& base64_png) {
  if (Picture* found = cached_sprite(base64_png)) return *found;
  std::optional<std::string> bytes = base64::decode(base64_png);
  if (!bytes) {
    std::string shown = base64_png.size() > 24 ? base64_png.substr(0, 24) + "..." : base64_png;
    report("sprite is not base64: " + shown);
    // Remembering the failure under the text spares another base64 pass on each later request.
    remember_sprite(base64_png, Picture{}, 0);
    return {};
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  // The base64 text, not the decoded bytes, serves as the key, so the lookup at the top of this
  // method finds the entry next time.
  return load_picture_bytes(base64_png, std::span<const std::uint8_t>(data, bytes->size()));
}

Picture Canvas::create_picture(const Image& image) {
  if (!image.valid()) return {};
  Picture pic = upload(image);
  // A second copy of the pixels stays in memory for greyscale until the picture is released.
  if (pic) caches_->sources[pic.id].image = std::make_shared<Image>(image);
  return pic;
}

Picture Canvas::generated_picture(const std::string& key, const std::function<Image()>& make) {
  auto found = caches_->generated.find(key);
  if (found != caches_->generated.end()) return found->second;
  Picture pic = make ? create_picture(make()) : Picture{};
  // An empty result is stored as well, so a generator that fails is not run again for the same
  // key.
  caches_->generated[key] = pic;
  return pic;
}

Picture Canvas::greyscale(Picture picture) {
  if (!picture) return {};
  auto found = caches_->grey.find(picture.id);
  if (found != caches_->grey.end()) return found->second;
  std::optional<Image> img;
  auto src = caches_->sources.find(picture.id);
  if (src != caches_->sources.end()) {
    if (src->second.image) {
      img = *src->second.image;
    } else if (!src->second.path.empty()) {
      img = decode_file(src->second.path);
    } else if (!src->second.bytes.empty()) {
      img = decode(src->second.bytes);
    }
  }
  Picture grey;
  if (img) {
    grey = upload(img->greyscale());
    // The same size as the picture it stands for, stored size or not.
    if (grey) grey.width = picture.width, grey.height = picture.height;
  }
  // Stored even when empty, so a picture without a source, or one whose decode fails, is not
  // retried on every grey draw; _paper then falls back to the original.
  caches_->grey[picture.id] = grey;
  return grey;
}

void Canvas::release(Picture picture) {
  if (!picture) return;
  // Cached pictures stay: callers share them.
  for (const auto* cache : {&caches_->by_path, &caches_->generated}) {
    for (const auto& [key, pic] : *cache) {
      if (pic == picture) return;
    }
  }
  for (const auto& entry : caches_->by_key.order) {
    if (entry.picture == picture) return;
  }
  // A grey twin cannot be released by itself: it belongs to its coloured picture and is freed
  // along with it below.
  for (const auto& [id, grey] : caches_->grey) {
    if (grey == picture) return;
  }
  auto grey = caches_->grey.find(picture.id);
  if (grey != caches_->grey.end()) {
    if (grey->second) free_picture(grey->second);
    caches_->grey.erase(grey);
  }
  caches_->sources.erase(picture.id);
  free_picture(picture);
}

}  // namespace cranklet::gfx

namespace cranklet::gfx {

Color Canvas::grey_color(Color c) {
  // The same formula as Image::greyscale, in 0..1 instead of bytes: white gives 0.91, black 0.16
  // and pure red about 0.384.
  const float l = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * 0.75f + 0.16f;
  const float v = std::clamp(l, 0.0f, 1.0f);
  return {v, v, v, c.a * 0.75f};
}

// The grey twin already carries the scaling and the fade, so only luminance is taken here. Using
// grey_color as well would fade twice, leaving an opaque picture at 0.75 * 0.75 = 0.5625 alpha.
Color Canvas::_tone(Color c) const {
  if (!state_.grey) return c;
  const float l = std::clamp(0.299f * c.r + 0.587f * c.g + 0.114f * c.b, 0.0f, 1.0f);
  return {l, l, l, c.a};
}

StyleBox Canvas::_grey_style(const StyleBox& style) const {
  StyleBox out = style;
  out.background = grey_color(style.background);
  out.border = grey_color(style.border);
  out.shadow = grey_color(style.shadow);
  return out;
}

bool Canvas::_grey_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors, bool antialiased) {
  std::vector<Color> grey(colors.begin(), colors.end());
  for (Color& c : grey) c = grey_color(c);
  return do_draw_colored_polygon(points, grey, antialiased);
}

void Canvas::_grey_mesh(std::span<const Vertex> vertices, std::span<const int> indices, Picture picture) {
  std::vector<Vertex> grey(vertices.begin(), vertices.end());
  // Textured vertices tint a picture that _paper greys, so they only lose their hue; without a
  // picture the vertex colour is the whole look and gets the full grey.
  for (Vertex& v : grey) v.color = picture ? _tone(v.color) : grey_color(v.color);
  do_draw_mesh(grey, indices, _paper(picture));
}

}  // namespace cranklet::gfx
