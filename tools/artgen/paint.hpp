#pragma once
// The painting kit of the art generator: shapes as signed distances in a
// sprite's own units, painted per pixel with an antialiased edge, colours
// from gradients and seeded noise, and a little light on bevelled edges.
// Every number comes from arithmetic on fixed seeds, so a picture is the
// same on every run and every machine.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas.hpp"

namespace cranklet::artgen {

struct V {
  double x = 0, y = 0;
  constexpr V operator+(V o) const { return {x + o.x, y + o.y}; }
  constexpr V operator-(V o) const { return {x - o.x, y - o.y}; }
  constexpr V operator*(double k) const { return {x * k, y * k}; }
  constexpr double dot(V o) const { return x * o.x + y * o.y; }
  double length() const { return std::hypot(x, y); }
  V rotated(double a) const { return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)}; }
};

// Straight colour, channels 0..1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  static Rgba hex(std::uint32_t rgb, double alpha = 1);
  Rgba mix(Rgba o, double t) const;
  Rgba lighter(double k) const;  // toward white by k
  Rgba darker(double k) const;   // toward black by k
  Rgba alpha(double a_) const { return {r, g, b, a_}; }
};

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box merged(const Box& o) const;
  Box grown(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// A signed distance (negative inside) and the box that holds the inside.
struct Shape {
  std::function<double(V)> distance;
  Box box;
};

Shape circle(V c, double r);
Shape ellipse(V c, V radii);  // an approximate distance, good for edges
Shape rect(double x0, double y0, double x1, double y1, double radius = 0);
Shape turned_rect(V c, V half, double angle, double radius = 0);
Shape capsule(V a, V b, double r);
Shape polygon(std::vector<V> points);
Shape unite(Shape a, Shape b);
Shape cut(Shape a, Shape b);  // a without b
Shape intersect(Shape a, Shape b);
Shape grown(Shape a, double d);  // negative d shrinks
Shape band(Shape a, double width);  // the outline of a, width wide, centred on its edge
Shape moved(Shape a, V by);

using Shade = std::function<Rgba(V)>;
Shade solid(Rgba c);
// From c0 at p0 to c1 at p1, held at the ends.
Shade linear(V p0, Rgba c0, V p1, Rgba c1);
Shade radial(V c, double r, Rgba inner, Rgba outer);

// Seeded value noise 0..1 and its fractal sum.
double noise(double x, double y, std::uint32_t seed);
double fbm(double x, double y, std::uint32_t seed, int octaves = 4);

// Woods, metals and papers: a base shade with the material's grain.
Shade wood(Rgba light, Rgba dark, double ring_scale, std::uint32_t seed, double angle = 0);
Shade brushed(Shade base, double strength, std::uint32_t seed, double angle = 0);
Shade speckled(Shade base, double strength, double size, std::uint32_t seed);

// Premultiplied float pixels.
class Surface {
 public:
  Surface(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  void blend(int x, int y, Rgba c, double coverage);
  Rgba at(int x, int y) const;  // straight
  void set(int x, int y, Rgba straight);
  gfx::Image image() const;

 private:
  int width_, height_;
  std::vector<double> px_;
};

// Paints into a rectangle of a surface in the sprite's own units: unit point
// (u, v) is pixel (x + u * scale, y + v * scale).
class Pen {
 public:
  Pen(Surface& surface, int x, int y, int width, int height, double scale);
  double scale() const { return scale_; }
  // Units of the rectangle.
  double width() const { return w_ / scale_; }
  double height() const { return h_ / scale_; }

  void fill(const Shape& s, const Shade& c) const;
  void fill(const Shape& s, Rgba c) const { fill(s, solid(c)); }
  // Ink under, colour over: the cartoon outline of the whole set.
  void outlined(const Shape& s, const Shade& c, Rgba ink, double line) const;
  // Lit near the edge: lighter where the edge faces the upper left, darker
  // where it faces away, over a band `width` wide.
  void lit(const Shape& s, const Shade& c, double width, double amount) const;
  // A soft shadow of the shape, blurred by `softness`.
  void shadow(const Shape& s, Rgba c, double softness) const;
  // A pen on a part of this one: the rectangle from unit point (u, v),
  // width x height units, drawn at `zoom` of this pen's scale.
  Pen sub(double u, double v, double width, double height, double zoom) const;

 private:
  Surface* surface_;
  int x_, y_, w_, h_;
  double scale_;
};

}  // namespace cranklet::artgen
