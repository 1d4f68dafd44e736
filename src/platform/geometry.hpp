#pragma once
// Plane geometry shared by every layer: field units, y growing downward.
// Pure C++ with no engine types, so the data model and the simulation can
// use it headless.
#include <cmath>

namespace cranklet::geometry {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(double k) const { return {x / k, y / k}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(double k) { x *= k; y *= k; return *this; }
  constexpr Vec2& operator/=(double k) { x /= k; y /= k; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
  // z of the 3D cross product: positive when o lies clockwise of this on
  // screen (y down), counter-clockwise in y-up maths.
  constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
  constexpr double length_squared() const { return x * x + y * y; }
  double length() const { return std::hypot(x, y); }
  // The unit vector of the same direction; the zero vector stays zero.
  Vec2 normalized() const {
    const double l = length();
    return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
  }
  // Turned by `radians` (positive turns +x toward +y, clockwise on screen).
  Vec2 rotated(double radians) const {
    const double c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
  }
  // The vector turned a quarter toward +y: (x, y) -> (-y, x).
  constexpr Vec2 perpendicular() const { return {-y, x}; }
};

constexpr Vec2 operator*(double k, Vec2 v) { return v * k; }

constexpr double dot(Vec2 a, Vec2 b) { return a.dot(b); }
constexpr double cross(Vec2 a, Vec2 b) { return a.cross(b); }
inline double distance(Vec2 a, Vec2 b) { return (a - b).length(); }
constexpr Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }

}  // namespace cranklet::geometry
