#pragma once
// Fills in the few C++20 library pieces that the web toolchain's standard
// library (Emscripten 3.1.6, libc++ 14) lacks, so the shared code needs no
// web-only branches. Force-included in the web build only.
#ifdef __cplusplus
#include <version>
#ifndef __cpp_lib_bit_cast
#include <bit>
#include <type_traits>
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
