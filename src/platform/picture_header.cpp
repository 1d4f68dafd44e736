/*
 * Reads a picture's stored and shown sizes from its leading chunks and builds the private chunk
 * that carries a shown size. A file starting with RIFF goes to the WebP walk, which seeks from
 * chunk to chunk; other input is parsed as PNG from one fixed-size prefix. Both walks start with
 * the shown size equal to the stored one and replace it only when the private chunk holds values
 * in range. WebP in memory and on disk share one walk through a read callback.
 */
#include "platform/picture_header.hpp"

#include <fstream>

namespace cranklet::picture_header {

namespace {

// The caller must make sure four bytes exist at `at`, since indexing a string_view is unchecked.
// The cast keeps bytes from 0x80 up from being sign-extended over the higher bits.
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
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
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
  // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, CRC 4. That
  // puts the width at 16 and the height at 20.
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
    // A chunk cut off by the end of the bytes ends the search, and the stored size stands. This
    // also keeps `at` within the bytes, so the unsigned subtraction in the loop condition cannot
    // wrap.
    if (length > bytes.size() - at - 12) break;
    if (type == SHOWN_SIZE_CHUNK && length == 8) {
      const std::uint32_t sw = be32(bytes, at + 8), sh = be32(bytes, at + 12);
      if (sw > 0 && sh > 0 && sw <= MAX_SIDE && sh <= MAX_SIDE) {
        size.shown_width = int(sw);
        size.shown_height = int(sh);
      }
      break;
    }
    // 12 covers length, type and CRC: IHDR with its 13 data bytes moves `at` from 8 to 33.
    at += std::size_t(length) + 12;
  }
  return size;
}

namespace {

std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
  return v;
}

// A WebP file walked chunk by chunk through `read(offset, count)`, which
// gives fewer bytes at the end of the file. The stored size comes from the
// first chunk (the extended header, or a lossless or lossy bitstream).
template <typename Read>
std::optional<Size> walk_webp(Read read) {
  const std::string riff = read(0, 12);
  if (riff.size() < 12 || riff.substr(0, 4) != "RIFF" || riff.substr(8, 4) != "WEBP") return std::nullopt;
  // The RIFF length leaves out the first 8 bytes; 64 bits keep the sum from wrapping.
  const std::uint64_t end = std::uint64_t(le(riff, 4, 4)) + 8;
  Size size;
  std::uint64_t at = 12;
  bool first = true;
  while (at + 8 <= end) {
    const std::string head = read(at, 8 + 10);
    if (head.size() < 8) break;
    const std::string_view type = std::string_view(head).substr(0, 4);
    const std::uint32_t length = le(head, 4, 4);
    const std::string_view body = std::string_view(head).substr(8);
    if (first) {
      if (type == "VP8X" && body.size() >= 10) {
        // Extended sizes are 24-bit and stored less one: bytes 63 00 00 give 99 + 1 = 100.
        size.width = int(le(body, 4, 3) + 1);
        size.height = int(le(body, 7, 3) + 1);
      } else if (type == "VP8L" && body.size() >= 5 && static_cast<unsigned char>(body[0]) == 0x2f) {
        const std::uint32_t bits = le(body, 1, 4);
        size.width = int((bits & 0x3fff) + 1);
        size.height = int(((bits >> 14) & 0x3fff) + 1);
      } else if (type == "VP8 " && body.size() >= 10 && body.substr(3, 3) == "\x9d\x01\x2a") {
        // The low 14 bits are the size; the top two are a scaling hint.
        size.width = int(le(body, 6, 2) & 0x3fff);
        size.height = int(le(body, 8, 2) & 0x3fff);
      } else {
        return std::nullopt;
      }
      size.shown_width = size.width;
      size.shown_height = size.height;
      first = false;
    } else if (type == SHOWN_SIZE_CHUNK && length == 8 && body.size() >= 8) {
      const std::uint32_t sw = be32(body, 0), sh = be32(body, 4);
      if (sw > 0 && sh > 0 && sw <= MAX_SIDE && sh <= MAX_SIDE) {
        size.shown_width = int(sw);
        size.shown_height = int(sh);
      }
      break;
    }
    // Chunks are padded to an even length: 5 data bytes advance by 8 + 5 + 1 = 14.
    at += 8 + std::uint64_t(length) + (length & 1u);
  }
  if (first || size.width <= 0 || size.height <= 0) return std::nullopt;
  return size;
}

}  // namespace

std::optional<Size> of_webp(std::string_view bytes) {
  return walk_webp([bytes](std::uint64_t at, std::size_t count) {
    // substr throws for an offset past the end; an empty read ends the walk instead.
    if (at >= bytes.size()) return std::string();
    return std::string(bytes.substr(std::size_t(at), count));
  });
}

std::optional<Size> of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(HEAD_BYTES, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(std::size_t(in.gcount()));
  if (head.size() >= 12 && head.compare(0, 4, "RIFF") == 0) {
    return walk_webp([&in](std::uint64_t at, std::size_t count) {
      // A short read near the end sets the fail bit, which would make the next seek fail too.
      in.clear();
      in.seekg(std::streamoff(at));
      std::string part(count, '\0');
      in.read(part.data(), std::streamsize(count));
      part.resize(std::size_t(in.gcount()));
      return part;
    });
  }
  return of_png(head);
}

std::string shown_size_data(int width, int height) {
  std::string out;
  put32(out, std::uint32_t(width));
  put32(out, std::uint32_t(height));
  return out;
}

std::string shown_size_chunk(int width, int height) {
  std::string out;
  put32(out, 8);
  // The checksum covers the type and the data but not the length, so these two are joined first.
  const std::string body = std::string(SHOWN_SIZE_CHUNK) + shown_size_data(width, height);
  out += body;
  put32(out, crc32_of(body));
  return out;
}

}  // namespace cranklet::picture_header
