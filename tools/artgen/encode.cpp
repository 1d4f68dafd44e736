// The generator's own file writers. The pictures are the biggest part of
// what a player downloads, so they are packed harder than the program's
// general PNG encoder does it: an opaque picture drops its alpha channel,
// each row takes the filter that leaves it smallest, and zlib deflates at
// its best level with both of its strategies, the smaller kept. WebP files
// are lossless with exact colours and fixed settings, so that the same
// pixels always give the same file.
#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "atlas.hpp"
#include "platform/files.hpp"
#include "platform/picture_header.hpp"

namespace cranklet::artgen {

namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, std::uint32_t(data.size()));
  const std::size_t from = out.size();
  out.append(type, 4);
  out += data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + from), uInt(out.size() - from));
  put32(out, std::uint32_t(crc));
}

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filtered rows, each led by its filter byte: of the five filters the one
// whose output bytes, read as signed, sum to the least (the usual choice).
std::string filtered(const std::vector<std::uint8_t>& rows, int width, int height, int bpp) {
  const std::size_t stride = std::size_t(width) * bpp;
  std::string out;
  out.reserve((stride + 1) * height);
  std::vector<std::uint8_t> zero(stride, 0);
  std::array<std::vector<std::uint8_t>, 5> tried;
  for (auto& t : tried) t.resize(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.data() + y * stride;
    const std::uint8_t* up = y > 0 ? rows.data() + (y - 1) * stride : zero.data();
    std::size_t best = 0;
    unsigned long best_cost = ~0ul;
    for (int f = 0; f < 5; ++f) {
      unsigned long cost = 0;
      for (std::size_t x = 0; x < stride; ++x) {
        const int a = x >= std::size_t(bpp) ? row[x - bpp] : 0, b = up[x], c = x >= std::size_t(bpp) ? up[x - bpp] : 0;
        int predicted = 0;
        switch (f) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = paeth(a, b, c); break;
          default: break;
        }
        const std::uint8_t v = std::uint8_t(row[x] - predicted);
        tried[f][x] = v;
        cost += v < 128 ? v : 256 - v;
      }
      if (cost < best_cost) best_cost = cost, best = std::size_t(f);
    }
    out.push_back(char(best));
    out.append(reinterpret_cast<const char*>(tried[best].data()), stride);
  }
  return out;
}

std::string deflated(const std::string& data, int strategy) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 15, 9, strategy) != Z_OK) return {};
  std::string out(deflateBound(&z, uLong(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return status == Z_STREAM_END ? out : std::string();
}

}  // namespace

std::string encode_png(const gfx::Image& image, int shown_width, int shown_height) {
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() != std::size_t(w) * h * 4) return {};
  bool opaque = true;
  for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  const int bpp = opaque ? 3 : 4;
  std::vector<std::uint8_t> rows;
  if (opaque) {
    rows.reserve(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) rows.insert(rows.end(), &image.rgba[i], &image.rgba[i] + 3);
  } else {
    rows.assign(image.rgba.begin(), image.rgba.end());
  }
  const std::string raw = filtered(rows, w, h, bpp);
  std::string packed = deflated(raw, Z_DEFAULT_STRATEGY);
  const std::string other = deflated(raw, Z_FILTERED);
  if (packed.empty() || (!other.empty() && other.size() < packed.size())) packed = other;
  if (packed.empty()) return {};

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, std::uint32_t(w));
  put32(header, std::uint32_t(h));
  header += char(8);                 // bits per channel
  header += char(opaque ? 2 : 6);    // RGB or RGBA
  header.append(3, '\0');            // deflate, adaptive filters, no interlace
  chunk(out, "IHDR", header);
  if (shown_width > 0 && shown_height > 0 && (shown_width != w || shown_height != h)) {
    out += picture_header::shown_size_chunk(shown_width, shown_height);
  }
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

std::string encode_webp(const gfx::Image& image, int shown_width, int shown_height) {
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() != std::size_t(w) * h * 4) return {};
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return {};
  config.lossless = 1;
  config.exact = 1;     // keep the colour under transparent pixels as painted
  config.method = 6;
  config.quality = 100;  // for lossless: the most effort
  config.thread_level = 0;
  picture.use_argb = 1;
  picture.width = w;
  picture.height = h;
  if (!WebPPictureImportRGBA(&picture, image.rgba.data(), w * 4)) return {};
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPEncode(&config, &picture) != 0;
  std::string out = ok ? std::string(reinterpret_cast<const char*>(writer.mem), writer.size) : std::string();
  WebPMemoryWriterClear(&writer);
  WebPPictureFree(&picture);
  if (out.empty() || shown_width <= 0 || shown_height <= 0 || (shown_width == w && shown_height == h)) return out;
  // The shown size rides in a chunk of its own, which the extended form of
  // the file allows and decoders step over.
  const WebPData bitstream{reinterpret_cast<const std::uint8_t*>(out.data()), out.size()};
  WebPMux* mux = WebPMuxCreate(&bitstream, 1);
  if (mux == nullptr) return {};
  const std::string size = picture_header::shown_size_data(shown_width, shown_height);
  const WebPData chunk{reinterpret_cast<const std::uint8_t*>(size.data()), size.size()};
  WebPData assembled{nullptr, 0};
  const bool muxed = WebPMuxSetChunk(mux, picture_header::SHOWN_SIZE_CHUNK.data(), &chunk, 1) == WEBP_MUX_OK &&
                     WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
  out = muxed ? std::string(reinterpret_cast<const char*>(assembled.bytes), assembled.size) : std::string();
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return out;
}

std::optional<gfx::Image> decode_webp(std::string_view bytes) {
  int w = 0, h = 0;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!WebPGetInfo(data, bytes.size(), &w, &h) || w <= 0 || h <= 0) return std::nullopt;
  gfx::Image image;
  image.width = w;
  image.height = h;
  image.rgba.resize(std::size_t(w) * h * 4);
  if (!WebPDecodeRGBAInto(data, bytes.size(), image.rgba.data(), image.rgba.size(), w * 4)) return std::nullopt;
  return image;
}

bool write_picture(const Painted& painted, const std::string& path, std::string* error) {
  const bool webp = path.size() > 5 && path.compare(path.size() - 5, 5, ".webp") == 0;
  const std::string bytes =
      webp ? encode_webp(painted.image, painted.shown_width, painted.shown_height) : encode_png(painted.image, painted.shown_width, painted.shown_height);
  if (bytes.empty()) {
    if (error) *error = "cannot encode " + path;
    return false;
  }
  const files::Status made = files::make_directories(std::filesystem::path(path).parent_path().string());
  const files::Status written = made ? files::write_atomic(path, bytes) : made;
  if (!written) {
    if (error) *error = written.error;
    return false;
  }
  return true;
}

}  // namespace cranklet::artgen
