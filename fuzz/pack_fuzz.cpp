// Outside pack codes and sprite pictures: reading a code or checking a
// picture never crashes, a code that reads writes back to a text that reads
// to the same pack and writes the same text again, and a picture that passes
// always has the size its header claims within the limits.
//
// The first byte picks what the rest of the input is:
//   0 mod 3  the text of a pack code
//   1 mod 3  the bytes of a PNG file, embedded in a sprite as base64
//   2 mod 3  a sprite's picture text as written (base64 or not)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/packs.hpp"
#include "model/part_asset.hpp"
#include "platform/base64.hpp"

namespace {

using cranklet::Json;
using cranklet::PartAsset;
using cranklet::Packs;
using cranklet::ValidationResult;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "pack_fuzz: %s\n", what);
  std::abort();
}

void check_code(std::string_view text) {
  const ValidationResult read = Packs::decode(text);
  if (!read.ok) {
    require(!read.error.empty(), "a refused code without a message");
    return;
  }
  const std::string written = Packs::encode(read.value);
  require(!written.empty(), "a pack that was read does not write");
  const ValidationResult again = Packs::decode(written);
  if (!again.ok) std::fprintf(stderr, "pack_fuzz: written code refused: %s\n", again.error.c_str());
  require(again.ok, "a written code does not read back");
  require(again.value == read.value, "a written code reads back to another pack");
  require(Packs::encode(again.value) == written, "a pack code is not stable");
}

void check_picture(const std::string& encoded) {
  const auto picture = PartAsset::image(encoded);
  if (picture) {
    require(picture->width >= 1 && picture->width <= PartAsset::MAX_DIMENSION, "width out of range");
    require(picture->height >= 1 && picture->height <= PartAsset::MAX_DIMENSION, "height out of range");
    require(picture->rgba.size() == static_cast<std::size_t>(picture->width) * picture->height * 4,
            "pixel buffer of the wrong size");
  }
  const Json asset = PartAsset::default_for(encoded, 48, 24);
  for (bool collide : {true, false}) {
    const ValidationResult r = PartAsset::validate(asset, collide);
    require(r.ok == picture.has_value(), "validation disagrees with decoding");
    if (r.ok) {
      const ValidationResult again = PartAsset::validate(r.value, collide);
      require(again.ok && again.value == r.value, "a cleaned asset does not clean to itself");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      check_code(rest);
      break;
    case 1:
      check_picture(cranklet::base64::encode(rest));
      break;
    default:
      check_picture(std::string(rest));
      break;
  }
  return 0;
}
