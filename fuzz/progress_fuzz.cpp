// The save file's sanitising read on arbitrary bytes: no crash, no sanitizer
// report, and what it reads is what it writes: writing a read document and
// reading that text again gives the same document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/progress.hpp"
#include "json/json.hpp"

namespace {

using namespace cranklet;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "progress_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The fresh profile's language comes from the locale; keep it fixed.
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SaveDocument once = Progress::_read_text(text);
  if (once.is_null()) return 0;
  require(once.is_object() && once["version"] == Progress::SAVE_VERSION, "a read document of another version");
  require(once["profiles"].contains(once["active"].get<std::string>()), "the active profile is missing");
  for (const auto& [id, profile] : once["profiles"].items()) {
    require(Progress::valid_profile_id(id), "a profile id that is not canonical");
    require(profile.size() == 26, "a profile without its 26 keys");
  }
  const std::string written = json::dump_compact(once);
  require(!written.empty(), "a read document that cannot be written");
  const SaveDocument twice = Progress::_read_text(written);
  require(!twice.is_null(), "a written document that does not read");
  require(json::dump_compact(twice) == written, "reading the written document changes it");
  return 0;
}
