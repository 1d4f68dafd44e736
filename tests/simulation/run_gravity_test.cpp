/*
 * Sets a world's gravity to five vectors and checks the vector and magnitude RunGravity reads
 * back; a zero or NaN field must read as 980 straight down.
 */
#include "simulation/run_gravity.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace cranklet {
namespace {

TEST(RunGravityTest, WorldGravityOrTheStandardFieldsWhenItHasNone) {
  struct Case {
    physics::Vec2 set;
    physics::Vec2 read;
  };
  const Case cases[] = {
      {{0.0, 980.0}, {0.0, 980.0}},
      {{0.0, 490.0}, {0.0, 490.0}},
      {{120.0, 0.0}, {120.0, 0.0}},
      {{0.0, 0.0}, {0.0, 980.0}},
      {{std::nan(""), 0.0}, {0.0, 980.0}},
  };
  for (const Case& c : cases) {
    physics::World world;
    world.set_gravity(c.set);
    // The engine keeps single precision.
    EXPECT_NEAR(RunGravity::of(world).x, c.read.x, 1e-3);
    EXPECT_NEAR(RunGravity::of(world).y, c.read.y, 1e-3);
    // The expected length comes from the expected vector, so {120, 0} must give 120.
    EXPECT_NEAR(RunGravity::magnitude(world), c.read.length(), 1e-3);
  }
}

}  // namespace
}  // namespace cranklet
