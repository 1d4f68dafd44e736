/*
 * Fills a string from the system's random source, looping until the full count is reached, and
 * turns bytes into hexadecimal text. A failed draw yields nullopt, never a partly filled string,
 * and hex_id passes that failure on.
 */
#include "platform/random.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/random.h>
#include <unistd.h>

namespace cranklet::random {

std::optional<std::string> bytes(std::size_t count) {
  std::string out(count, '\0');
  std::size_t done = 0;
  while (done < count) {
#ifdef __EMSCRIPTEN__
    // The page's runtime has no getrandom; getentropy draws on the
    // browser's crypto.getRandomValues, at most 256 bytes a call.
    const std::size_t n = std::min<std::size_t>(count - done, 256);
    if (::getentropy(out.data() + done, n) != 0) return std::nullopt;
#else
    const auto n = ::getrandom(out.data() + done, count - done, 0);
    if (n < 0) {
      // A signal interrupted the call before it gave any bytes; `done` has not moved, so the same
      // range is asked for again.
      if (errno == EINTR) continue;
      return std::nullopt;
    }
#endif
    done += static_cast<std::size_t>(n);
  }
  return out;
}

std::optional<std::string> hex_id(std::size_t count) {
  auto b = bytes(count);
  if (!b) return std::nullopt;
  return to_hex(*b);
}

std::string to_hex(std::string_view data) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (const char c : data) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(DIGITS[u >> 4]);
    out.push_back(DIGITS[u & 15]);
  }
  return out;
}

}  // namespace cranklet::random
