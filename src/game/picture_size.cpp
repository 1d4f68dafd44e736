#include "game/picture_size.hpp"

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/data_root.hpp"

namespace cranklet {

ui::Vec2 packaged_png_size(std::string_view relative) {
  std::ifstream in(data::path(relative), std::ios::binary);
  char head[24] = {};
  if (!in.read(head, sizeof head) || std::string_view(head + 1, 3) != "PNG") return {0, 0};
  const auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
    return float(v);
  };
  return {be32(16), be32(20)};
}

}  // namespace cranklet
