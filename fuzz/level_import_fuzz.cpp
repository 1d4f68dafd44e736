// The workshop's level import on arbitrary bytes, in both modes and against
// two libraries: it never crashes or trips a sanitizer, and what it takes
// over is a level that passes its checks again as it stands, holds no
// player parts in editor mode and only the level's own parts in
// player-test mode, and reads back from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/level_data.hpp"
#include "model/packs.hpp"
#include "workshop/level_import.hpp"

namespace {

using namespace cranklet;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "level_import_fuzz: %s\n", what);
  std::abort();
}

const Json& library_with_a_pack() {
  static const Json library = [] {
    Json packs = Packs::stock();
    packs.push_back(Json{{"id", "pack_0123456789abcdef"},
                         {"title", "Мой пак"},
                         {"parts", Json::array({Json{{"id", "detail_0123456789abcdef"},
                                                     {"base", "ramp"},
                                                     {"title", "Своя деталь"}}})}});
    return packs;
  }();
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const Json stock = Packs::stock();
  for (const Json* library : {&stock, &library_with_a_pack()}) {
    for (bool player_test : {false, true}) {
      const LevelResult taken = LevelImport::take(text, player_test, *library);
      if (!taken.ok) {
        require(!taken.error.empty(), "a refusal without a message");
        continue;
      }
      for (const PartRecord& part : taken.level.parts) {
        const std::string scope = json::string_or(part.data, "scope", "");
        require(scope != "player", "a player part in an imported level");
        if (player_test) require(scope == "level", "a part of the author's in a player-test import");
      }
      require(LevelData::validate(taken.level).ok, "an imported level fails its checks");
      const std::string dumped = LevelData::dump(taken.level);
      const LevelResult again = LevelData::parse(dumped);
      require(again.ok, "the text of an imported level is refused");
      require(LevelData::dump(again.level) == dumped, "the text of an imported level is not stable");
    }
  }
  return 0;
}
