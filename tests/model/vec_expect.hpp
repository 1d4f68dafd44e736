#pragma once
// Point comparisons for the geometry tests.
#include <gtest/gtest.h>

#include "platform/geometry.hpp"

namespace cranklet::test {

// Both coordinates within `tol` of each other.
inline void expect_near(geometry::Vec2 a, geometry::Vec2 b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace cranklet::test
