#pragma once
// Shared pieces of the save-store tests: a temporary folder, reading and
// writing whole files, the fixture saves, and a fixed system language.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "game/core/progress.hpp"
#include "json/json.hpp"
#include "platform/temp_dir.hpp"

namespace cranklet::testing {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string out(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  return out;
}

inline void spill(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string save_fixture(const std::string& name) { return slurp(std::string(CRANKLET_SAVES_DIR) + "/" + name); }

// The fresh profile's language comes from the system locale; the tests pin it.
inline void pin_language(const char* tag = "en_US.UTF-8") {
  ::setenv("LC_ALL", tag, 1);
}

// A folder with the save path inside it.
struct SaveDir {
  TempDir dir;
  std::string save = dir.file("offline-progress-v1.json");
  std::string bak = save + ".bak";
  std::string tmp = save + ".tmp";
  std::string unread = save + ".unread";
  SaveDir() { pin_language(); }
};

}  // namespace cranklet::testing
