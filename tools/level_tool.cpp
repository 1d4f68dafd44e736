// cranklet-level: checks and prints level files for authors and CI.
//
//   cranklet-level validate FILE...   "FILE: ok" or "FILE: <message>" per file
//   cranklet-level dump FILE          the cleaned level as canonical text
//   cranklet-level view FILE          the player's view of the level
//   cranklet-level run FILE [...]     runs the level headless to its end
//   cranklet-level verify DIR [...]   proves every packaged level of DIR solvable
//
// Exit status: 0 when every file passed, 1 when any failed, 2 on a usage
// error. Every file goes through the same gate as in the game: it is read
// whole (refused unread when it cannot hold a level text), parsed and
// validated.
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "level/run_command.hpp"
#include "level/verify_command.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"

namespace {

using cranklet::LevelData;
using cranklet::LevelResult;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A file read and validated. A file longer than any level text could be
// in bytes (four per character) is refused before it is read; so is
// anything but a regular file (a FIFO or a pipe would never end).
LevelResult read_level(const std::string& path) {
  cranklet::files::ReadResult read = cranklet::files::read(path, 4 * LevelData::MAX_TEXT);
  if (read.too_large) return LevelData::fail("Текст уровня слишком большой.");
  if (!read) return LevelData::fail(read.error.empty() ? "Не удалось прочитать файл." : read.error);
  return LevelData::parse(read.data);
}

int validate(std::span<const std::string> paths) {
  int status = kOk;
  for (const std::string& path : paths) {
    const LevelResult r = read_level(path);
    std::cout << path << ": " << (r.ok ? std::string("ok") : r.error) << '\n';
    if (!r.ok) status = kFailed;
  }
  return status;
}

int print(std::span<const std::string> paths, bool player_view) {
  const LevelResult r = read_level(paths[0]);
  if (!r.ok) {
    std::cerr << paths[0] << ": " << r.error << '\n';
    return kFailed;
  }
  std::cout << LevelData::dump(player_view ? LevelData::for_player(r.level) : r.level) << '\n';
  return kOk;
}

struct Command {
  std::string_view name;
  std::string_view arguments;
  bool many;  // takes one file or more; otherwise exactly one
  int (*run)(std::span<const std::string> paths);
};

constexpr Command kCommands[] = {
    {"validate", "FILE...", true, validate},
    {"dump", "FILE", false, [](std::span<const std::string> p) { return print(p, false); }},
    {"view", "FILE", false, [](std::span<const std::string> p) { return print(p, true); }},
};

int usage() {
  std::cerr << "usage:\n";
  for (const Command& c : kCommands) std::cerr << "  cranklet-level " << c.name << ' ' << c.arguments << '\n';
  std::cerr << "  cranklet-level " << cranklet::level_tool::RUN_USAGE << '\n';
  std::cerr << "  cranklet-level " << cranklet::level_tool::VERIFY_USAGE << '\n';
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  const std::vector<std::string> paths(argv + 2, argv + argc);
  if (name == "run") return cranklet::level_tool::run_command(paths, read_level);
  if (name == "verify") return cranklet::level_tool::verify_command(paths, read_level);
  for (const Command& c : kCommands) {
    if (c.name != name) continue;
    if (paths.empty() || (!c.many && paths.size() != 1)) return usage();
    return c.run(paths);
  }
  return usage();
}
