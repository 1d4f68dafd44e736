// Level texts on arbitrary bytes: parse and validate never crash or trip a
// sanitizer, and what passes is stable: its text reads back to the same
// text, the document in memory validates to itself, and its player view
// passes too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/level_data.hpp"

namespace {

using namespace cranklet;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "level_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LevelResult read = LevelData::parse(text);
  if (!read.ok) {
    require(!read.error.empty(), "a refusal without a message");
    return 0;
  }
  const std::string dumped = LevelData::dump(read.level);
  require(!dumped.empty(), "a valid level without text");

  const LevelResult again = LevelData::parse(dumped);
  require(again.ok, "the text of a valid level is refused");
  require(LevelData::dump(again.level) == dumped, "the text of a valid level is not stable");

  const LevelResult in_memory = LevelData::validate(read.level);
  require(in_memory.ok, "a cleaned level is refused in memory");
  require(LevelData::dump(in_memory.level) == dumped, "a cleaned level is cleaned again differently");

  const LevelResult view = LevelData::validate(LevelData::for_player(read.level));
  require(view.ok, "the player's view of a valid level is refused");
  return 0;
}
