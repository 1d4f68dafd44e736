/*
 * Paints soft-edged vector shapes into a pixel buffer. A Shape pairs a signed distance function,
 * negative inside, with a box that must enclose it, because Pen::fill visits just the pixels
 * around that box. A Shade gives the colour at a point, and both work in drawing units that the
 * Pen scales to pixels. Each fill blends over what is already there, so call order is stacking
 * order. Surface holds colour multiplied by alpha, and image() turns it back into plain 8-bit
 * RGBA.
 */
#include "paint.hpp"

#include <algorithm>

namespace cranklet::artgen {

namespace {

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

std::uint32_t mix_bits(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// A repeatable value in [0, 1) for a grid point: the top 24 bits of the hash over 2^24. Negative
// coordinates wrap to unsigned, which is well defined.
double lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = mix_bits(std::uint32_t(x) * 0x9e3779b1u ^ mix_bits(std::uint32_t(y) * 0x85ebca77u ^ seed));
  return double(h >> 8) / double(1u << 24);
}

}  // namespace

Rgba Rgba::hex(std::uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// t is not clamped, so values outside 0 to 1 overshoot both colours; the gradients below clamp it
// first.
Rgba Rgba::mix(Rgba o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgba Rgba::lighter(double k) const { return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a}; }
Rgba Rgba::darker(double k) const { return {r * (1 - k), g * (1 - k), b * (1 - k), a}; }

Box Box::merged(const Box& o) const {
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Shape circle(V c, double r) {
  return {[c, r](V p) { return (p - c).length() - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

// The edge is exact but distances are scaled by the shorter radius, so they run short along the
// longer axis. With radii 260 and 200, an 8-unit outline is 8 thick at the top and 10.4 at the
// sides.
Shape ellipse(V c, V radii) {
  const double k = std::min(radii.x, radii.y);
  return {[c, radii, k](V p) {
            V q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
            return (q.length() - 1) * k;
          },
          {c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y}};
}

Shape turned_rect(V c, V half, double angle, double radius) {
  Shape s;
  s.distance = [c, half, angle, radius](V p) {
    // Turning the point back by the angle lets the rest treat the rectangle as upright and centred
    // on the origin.
    V l = (p - c).rotated(-angle);
    double qx = std::abs(l.x) - half.x + radius, qy = std::abs(l.y) - half.y + radius;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
  };
  double ca = std::abs(std::cos(angle)), sa = std::abs(std::sin(angle));
  double ex = half.x * ca + half.y * sa, ey = half.x * sa + half.y * ca;
  s.box = {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
  return s;
}

Shape rect(double x0, double y0, double x1, double y1, double radius) {
  return turned_rect({(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, 0, radius);
}

// Measures to the nearest point of the segment; when a equals b, h stays 0 and the result is a
// circle.
Shape capsule(V a, V b, double r) {
  return {[a, b, r](V p) {
            V pa = p - a, ba = b - a;
            double len2 = ba.dot(ba);
            double h = len2 > 0 ? clamp01(pa.dot(ba) / len2) : 0;
            return (pa - ba * h).length() - r;
          },
          {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r}};
}

Shape polygon(std::vector<V> v) {
  // Starts inside out, so the first vertex replaces all four sides. The list must not be empty, as
  // v[0] is read below.
  Box box{1e9, 1e9, -1e9, -1e9};
  for (V p : v) box = box.merged({p.x, p.y, p.x, p.y});
  return {[v = std::move(v)](V p) {
            const std::size_t n = v.size();
            double d = (p - v[0]).dot(p - v[0]);
            double s = 1;
            // j trails i, so the first edge joins the last vertex to the first and closes the
            // outline.
            for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              V e = v[j] - v[i], w = p - v[i];
              double len2 = e.dot(e);
              double h = len2 > 0 ? clamp01(w.dot(e) / len2) : 0;
              V b = w - e * h;
              d = std::min(d, b.dot(b));
              // The sign flips at each edge that a horizontal ray from p crosses, so either
              // winding works. Including one end of the edge and not the other counts a shared
              // vertex once.
              bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          box};
}

// Shrinking a union shrinks each part separately, so parts overlapping by less than twice an
// outline's width show ink across their joint.
Shape unite(Shape a, Shape b) {
  Box box = a.box.merged(b.box);
  return {[a = std::move(a.distance), b = std::move(b.distance)](V p) { return std::min(a(p), b(p)); }, box};
}

Shape cut(Shape a, Shape b) {
  Box box = a.box;
  return {[a = std::move(a.distance), b = std::move(b.distance)](V p) { return std::max(a(p), -b(p)); }, box};
}

// If the boxes are apart the result is inside out, and fill() finds nothing to paint.
Shape intersect(Shape a, Shape b) {
  Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
          std::min(a.box.y1, b.box.y1)};
  return {[a = std::move(a.distance), b = std::move(b.distance)](V p) { return std::max(a(p), b(p)); }, box};
}

// A negative d shrinks the shape; the box then stays as it was, which still encloses it.
Shape grown(Shape a, double d) {
  Box box = a.box.grown(std::max(d, 0.0));
  return {[a = std::move(a.distance), d](V p) { return a(p) - d; }, box};
}

Shape band(Shape a, double width) {
  Box box = a.box.grown(width / 2);
  return {[a = std::move(a.distance), width](V p) { return std::abs(a(p)) - width / 2; }, box};
}

Shape moved(Shape a, V by) {
  Box box{a.box.x0 + by.x, a.box.y0 + by.y, a.box.x1 + by.x, a.box.y1 + by.y};
  return {[a = std::move(a.distance), by](V p) { return a(p - by); }, box};
}

Shade solid(Rgba c) {
  return [c](V) { return c; };
}

Shade linear(V p0, Rgba c0, V p1, Rgba c1) {
  V d = p1 - p0;
  // The floor avoids dividing by zero when both points coincide; the result is then c0 everywhere.
  double len2 = std::max(d.dot(d), 1e-12);
  return [=](V p) { return c0.mix(c1, clamp01((p - p0).dot(d) / len2)); };
}

Shade radial(V c, double r, Rgba inner, Rgba outer) {
  return [=](V p) { return inner.mix(outer, clamp01((p - c).length() / r)); };
}

double noise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  double tx = x - fx, ty = y - fy;
  // Smooths the blend so its slope is zero at grid lines, which hides the cell edges: 0.25 becomes
  // about 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * noise(x, y, seed + std::uint32_t(i) * 1013u);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  // Dividing by the summed amplitudes, 0.875 for three octaves, keeps the result in noise()'s
  // range. octaves must be at least 1.
  return sum / total;
}

Shade wood(Rgba light, Rgba dark, double ring_scale, std::uint32_t seed, double angle) {
  return [=](V p) {
    V q = p.rotated(-angle);
    // Rings run along the board: stretched noise bends stripes across it.
    double warp = fbm(q.x / (ring_scale * 6), q.y / ring_scale, seed, 3) * 3.2;
    double stripes = std::sin((q.y / ring_scale + warp) * 3.14159265358979 * 1.6);
    double t = 0.5 + 0.5 * stripes;
    // Squaring pulls middle values toward the light colour, leaving the dark rings narrower.
    t = t * t;
    double fibre = fbm(q.x / (ring_scale * 2.5), q.y / (ring_scale * 0.18), seed + 77, 2);
    // Before clamping this runs from about -0.055 to 0.845, and mix() would overshoot on the
    // negative part.
    return light.mix(dark, clamp01(0.12 + 0.55 * t + 0.35 * (fibre - 0.5)));
  };
}

Shade brushed(Shade base, double strength, std::uint32_t seed, double angle) {
  return [=](V p) {
    V q = p.rotated(-angle);
    // Detail is 55 times finer across the streaks than along them. n stays within half a unit of
    // zero, so strength 0.12 shifts the colour by 6% at most.
    double n = fbm(q.x * 0.04, q.y * 2.2, seed, 3) - 0.5;
    Rgba c = base(p);
    return n > 0 ? c.lighter(n * strength) : c.darker(-n * strength);
  };
}

Shade speckled(Shade base, double strength, double size, std::uint32_t seed) {
  return [=](V p) {
    double n = fbm(p.x / size, p.y / size, seed, 3) - 0.5;
    Rgba c = base(p);
    return n > 0 ? c.lighter(n * strength) : c.darker(-n * strength);
  };
}

Surface::Surface(int width, int height) : width_(width), height_(height), px_(std::size_t(width) * height * 4, 0.0) {}

// Composites c over the pixel. c comes with plain colour and is multiplied by its effective alpha
// here; points off the surface are ignored.
void Surface::blend(int x, int y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  double a = clamp01(c.a * coverage);
  if (a <= 0) return;
  double* p = &px_[(std::size_t(y) * width_ + x) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

// Coordinates outside are pulled to the nearest border pixel. The colour is divided by alpha
// again, with empty pixels returned early to avoid dividing by zero.
Rgba Surface::at(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const double* p = &px_[(std::size_t(y) * width_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Surface::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  double* p = &px_[(std::size_t(y) * width_ + x) * 4];
  p[0] = c.r * c.a;
  p[1] = c.g * c.a;
  p[2] = c.b * c.a;
  p[3] = c.a;
}

gfx::Image Surface::image() const {
  gfx::Image img;
  img.width = width_;
  img.height = height_;
  img.rgba.resize(std::size_t(width_) * height_ * 4);
  auto byte = [](double v) { return std::uint8_t(std::lround(clamp01(v) * 255.0)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgba c = at(x, y);
      std::uint8_t* o = &img.rgba[(std::size_t(y) * width_ + x) * 4];
      o[3] = byte(c.a);
      // An alpha that rounds to 0 also clears the colour, so invisible pixels carry no leftover
      // tint.
      if (o[3] == 0) {
        o[0] = o[1] = o[2] = 0;
      } else {
        o[0] = byte(c.r);
        o[1] = byte(c.g);
        o[2] = byte(c.b);
      }
    }
  }
  return img;
}

Pen::Pen(Surface& surface, int x, int y, int width, int height, double scale)
    : surface_(&surface), x_(x), y_(y), w_(width), h_(height), scale_(scale) {}

// The offset and size are in this pen's units and snap to whole pixels. The new pen clips to its
// own rectangle, not to its parent's.
Pen Pen::sub(double u, double v, double width, double height, double zoom) const {
  return Pen(*surface_, x_ + int(std::lround(u * scale_)), y_ + int(std::lround(v * scale_)),
             int(std::lround(width * scale_)), int(std::lround(height * scale_)), scale_ * zoom);
}

void Pen::fill(const Shape& s, const Shade& c) const {
  const int px0 = std::max(0, int(std::floor(s.box.x0 * scale_)) - 1);
  const int py0 = std::max(0, int(std::floor(s.box.y0 * scale_)) - 1);
  const int px1 = std::min(w_, int(std::ceil(s.box.x1 * scale_)) + 1);
  const int py1 = std::min(h_, int(std::ceil(s.box.y1 * scale_)) + 1);
  for (int py = py0; py < py1; ++py) {
    for (int px = px0; px < px1; ++px) {
      V p{(px + 0.5) / scale_, (py + 0.5) / scale_};
      // Distance in pixels becomes coverage: full from half a pixel inside, 0.5 on the edge, none
      // from half a pixel outside. At scale 2, a point 0.1 units inside gets 0.7.
      double coverage = clamp01(0.5 - s.distance(p) * scale_);
      if (coverage > 0) surface_->blend(x_ + px, y_ + py, c(p), coverage);
    }
  }
}

// The ink lies wholly inside s, so an outline never makes a shape larger.
void Pen::outlined(const Shape& s, const Shade& c, Rgba ink, double line) const {
  fill(s, ink);
  fill(grown(s, -line), c);
}

void Pen::lit(const Shape& s, const Shade& c, double width, double amount) const {
  const V light = V{-0.6, -0.8};
  const double e = 0.5 / scale_;
  auto shade = [&s, c, width, amount, light, e](V p) {
    Rgba base = c(p);
    double d = s.distance(p);
    if (d < -width) return base;
    // Differences of the distance one pixel apart give the outward direction of the nearest edge,
    // which is compared with light from the upper left.
    V n{s.distance({p.x + e, p.y}) - s.distance({p.x - e, p.y}), s.distance({p.x, p.y + e}) - s.distance({p.x, p.y - e})};
    double len = n.length();
    if (len <= 0) return base;
    double facing = n.dot(light) / len;
    // 1 at the edge, falling to 0 at width inside, where it meets the plain colour without a step.
    double t = 1 - clamp01(-d / width);
    t = t * t * (3 - 2 * t);
    return facing > 0 ? base.lighter(facing * t * amount) : base.darker(-facing * t * amount * 0.8);
  };
  fill(s, Shade(shade));
}

void Pen::shadow(const Shape& s, Rgba c, double softness) const {
  // Widened because the fade runs from softness inside the edge to softness outside it, with half
  // the alpha on the edge itself.
  Shape wide = grown(s, softness);
  auto shade = [&s, c, softness](V p) {
    double d = s.distance(p);
    double t = clamp01(0.5 - d / (2 * softness));
    return c.alpha(c.a * t * t * (3 - 2 * t));
  };
  fill(wide, Shade(shade));
}

}  // namespace cranklet::artgen
