#include "platform/picture_header.hpp"

#include <fstream>

namespace cranklet::picture_header {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

// The PNG chunk checksum (CRC-32 of ISO 3309), bit by bit: it runs over
// eight bytes once per written file.
std::uint32_t crc32_of(std::string_view bytes) {
  std::uint32_t c = 0xffffffffu;
  for (char ch : bytes) {
    c ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

// Big enough for the header chunk and the shown-size chunk after it; other
// chunks between them are stepped over as long as the bytes reach.
constexpr std::size_t HEAD_BYTES = 4096;
constexpr int MAX_SIDE = 1 << 16;

}  // namespace

std::optional<Size> of_png(std::string_view bytes) {
  static constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 33 || bytes.substr(0, 8) != SIGNATURE || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  Size size;
  const std::uint32_t w = be32(bytes, 16), h = be32(bytes, 20);
  if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return std::nullopt;
  size.width = size.shown_width = int(w);
  size.height = size.shown_height = int(h);
  std::size_t at = 8;
  while (bytes.size() - at >= 12) {
    const std::uint32_t length = be32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (type == "IDAT" || type == "IEND") break;
    if (length > bytes.size() - at - 12) break;
    if (type == SHOWN_SIZE_CHUNK && length == 8) {
      const std::uint32_t sw = be32(bytes, at + 8), sh = be32(bytes, at + 12);
      if (sw > 0 && sh > 0 && sw <= MAX_SIDE && sh <= MAX_SIDE) {
        size.shown_width = int(sw);
        size.shown_height = int(sh);
      }
      break;
    }
    at += std::size_t(length) + 12;
  }
  return size;
}

std::optional<Size> of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(HEAD_BYTES, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(std::size_t(in.gcount()));
  return of_png(head);
}

std::string shown_size_chunk(int width, int height) {
  std::string out;
  put32(out, 8);
  std::string body(SHOWN_SIZE_CHUNK);
  put32(body, std::uint32_t(width));
  put32(body, std::uint32_t(height));
  out += body;
  put32(out, crc32_of(body));
  return out;
}

}  // namespace cranklet::picture_header
