// The engine builds its rotations with our sine and cosine, not the C
// library's: the desktop's shared engine binds them to the program's.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/portable_math.hpp"

namespace {

using Trig = float (*)(float);

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(EngineTrig, RotationsUseThePortableSineAndCosineWhereTheCLibraryDiffers) {
  void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(libm, nullptr);
  const auto c_sin = reinterpret_cast<Trig>(dlsym(libm, "sinf"));
  const auto c_cos = reinterpret_cast<Trig>(dlsym(libm, "cosf"));
  ASSERT_TRUE(c_sin && c_cos);
  // Angles where the C library rounds the other way.
  std::vector<float> angles;
  for (int i = 1; i < 40000 && angles.size() < 50; ++i) {
    const float a = static_cast<float>(i) * 0.000917f;
    if (bits(c_sin(a)) != bits(cranklet::portable::sinf(a)) || bits(c_cos(a)) != bits(cranklet::portable::cosf(a))) {
      angles.push_back(a);
    }
  }
  ASSERT_FALSE(angles.empty());

  b2World world(b2Vec2(0.0f, 10.0f));
  for (float a : angles) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.angle = a;  // the body's rotation is made inside the engine's library
    b2Body* body = world.CreateBody(&def);
    EXPECT_EQ(bits(body->GetTransform().q.s), bits(cranklet::portable::sinf(a))) << a;
    EXPECT_EQ(bits(body->GetTransform().q.c), bits(cranklet::portable::cosf(a))) << a;
    body->SetTransform(b2Vec2(1.0f, 2.0f), -a);
    EXPECT_EQ(bits(body->GetTransform().q.s), bits(cranklet::portable::sinf(-a))) << a;
    EXPECT_EQ(bits(body->GetTransform().q.c), bits(cranklet::portable::cosf(-a))) << a;
  }
}

}  // namespace
