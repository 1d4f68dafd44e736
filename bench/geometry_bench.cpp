// The geometry kit on the outlines it meets: obstacle outlines and custom
// collision polygons cut into convex pieces at level load and while a part
// is dragged, hulls of sprite points, and point tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/geometry.hpp"

namespace {

using cranklet::geometry::Vec2;
namespace geometry = cranklet::geometry;

const std::vector<Vec2> kWrench{{-45, -10}, {-36, -14}, {-35, -6}, {-27, -5}, {-24, -10}, {-29, -14}, {-19, -13},
                                {-12, -5},  {27, -5},   {33, -10}, {42, -10}, {45, -3},   {45, 4},    {40, 10},
                                {32, 10},   {26, 5},    {-12, 5},  {-19, 14}, {-33, 14},  {-42, 8},   {-45, 1}};

// A star-shaped outline of n points with radii between 20 and 60.
std::vector<Vec2> ragged(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> radius(20.0, 60.0);
  std::vector<Vec2> o;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * std::numbers::pi * i / n;
    const double r = radius(rng);
    o.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return o;
}

void BM_DecomposeWrench(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(geometry::decompose_convex(kWrench));
}
BENCHMARK(BM_DecomposeWrench);

void BM_DecomposeRagged(benchmark::State& state) {
  const auto outline = ragged(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(geometry::decompose_convex(outline));
}
BENCHMARK(BM_DecomposeRagged)->Arg(16)->Arg(64)->Arg(256);

void BM_ConvexHull(benchmark::State& state) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  std::vector<Vec2> points;
  for (int i = 0; i < state.range(0); ++i) points.push_back({coord(rng), coord(rng)});
  for (auto _ : state) benchmark::DoNotOptimize(geometry::convex_hull(points));
}
BENCHMARK(BM_ConvexHull)->Arg(16)->Arg(1024);

void BM_PointInPolygon(benchmark::State& state) {
  Vec2 p{0.5, 0.25};
  for (auto _ : state) {
    benchmark::DoNotOptimize(geometry::point_in_polygon(kWrench, p));
    p.x += 1e-9;
  }
}
BENCHMARK(BM_PointInPolygon);

}  // namespace
