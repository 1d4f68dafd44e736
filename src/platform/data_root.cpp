/*
 * Picks the data folder on the first call of root() and returns that same string from then on;
 * path() joins relative names to it.
 */
#include "platform/data_root.hpp"

#include <filesystem>

#include "platform/files.hpp"

#ifndef CRANKLET_SOURCE_ROOT
#define CRANKLET_SOURCE_ROOT "."
#endif

namespace cranklet::data {

const std::string& root() {
  static const std::string found = [] {
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // With ec passed, a missing folder reads as false instead of throwing.
    if (!ec && !exe.empty() && std::filesystem::is_directory(exe.parent_path() / "content", ec))
      return exe.parent_path().string();
#endif
    return std::string(CRANKLET_SOURCE_ROOT);
  }();
  return found;
}

std::string path(std::string_view relative) {
  if (relative.starts_with('/')) return std::string(relative);
  return files::join(root(), relative);
}

}  // namespace cranklet::data
