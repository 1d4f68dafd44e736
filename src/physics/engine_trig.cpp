// The engine's sine and cosine are ours, on every build.
//
// The engine turns every angle into a rotation with the C library's sinf and
// cosf (or sincosf, where the compiler pairs them). The desktop's and the
// browser's C libraries round these differently on about one float in
// seventy-five, which is enough for a run to take another path. Defining the
// three functions here settles it for the whole program:
// - on the desktop the engine is the system's shared library; the dynamic
//   linker binds its imports to the executable's definitions before the C
//   library's, so the shared engine stays as packaged and still calls these;
// - in the web build everything is linked statically and the C library
//   comes last, so its copies are never pulled in.
// The link options of cranklet_physics (CMakeLists.txt) ask for these
// symbols by name so that this file is always part of the program.
#include "platform/portable_math.hpp"

extern "C" {

float sinf(float x) noexcept { return cranklet::portable::sinf(x); }

float cosf(float x) noexcept { return cranklet::portable::cosf(x); }

void sincosf(float x, float* s, float* c) noexcept {
  double sd, cd;
  cranklet::portable::sincos(static_cast<double>(x), sd, cd);
  *s = static_cast<float>(sd);
  *c = static_cast<float>(cd);
}

}  // extern "C"
