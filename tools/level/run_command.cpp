/*
 * Turns the command line into one simulated run: it parses the options, reads the level through
 * the caller's gate, then ticks a `Run` at a fixed step until its `resolved` signal reports the
 * verdict. Results go to standard output and problems to standard error, so output stays easy to
 * parse.
 */
#include "level/run_command.hpp"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "platform/float_chars.hpp"
#include "simulation/run.hpp"

namespace cranklet::level_tool {
namespace {

// A longer limit would only be a typo; a headless run of an hour already
// takes a while.
constexpr double MAX_TIME_LIMIT = 3600.0;

std::optional<double> seconds(const std::string& text) {
  const std::optional<double> value = text::read_double(text);
  // Accepts 3600 itself but not 0; unreadable, infinite or NaN input gives nullopt as well.
  if (!value || !std::isfinite(*value) || !(*value > 0.0) || *value > MAX_TIME_LIMIT) return std::nullopt;
  return value;
}

int usage() {
  std::cerr << "usage: cranklet-level " << RUN_USAGE << "\n  S: seconds, above 0 and at most "
            << MAX_TIME_LIMIT << '\n';
  return 2;
}

}  // namespace

int run_command(std::span<const std::string> args, LevelResult (*read)(const std::string& path)) {
  std::optional<std::string> file;
  bool testing = false, finish_on_rest = false;
  std::optional<double> limit;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--testing") {
      testing = true;
    } else if (a == "--finish-on-rest") {
      finish_on_rest = true;
    } else if (a == "--time-limit") {
      // The bounds test must come first, since `++i` steps onto the value. That step also keeps
      // the value from being taken as the file name.
      if (i + 1 >= args.size() || !(limit = seconds(args[++i]))) return usage();
    } else if (a.starts_with("--") || file) {
      return usage();
    } else {
      file = a;
    }
  }
  if (!file) return usage();

  const LevelResult level = read(*file);
  if (!level.ok) {
    std::cerr << *file << ": " << level.error << '\n';
    return 1;
  }
  Run run;
  run.testing = testing;
  run.finish_on_rest = finish_on_rest;
  // Without the option the run keeps its own default limit.
  if (limit) run.time_limit = *limit;
  bool resolved = false, success = false;
  int score = 0;
  std::string message;
  // Connected before `begin`, so a verdict given at any point from there on is caught. The handler
  // only stores it, and the loop below sees `resolved` after the tick.
  run.resolved.connect([&](bool s, int points, const std::string& m) {
    resolved = true;
    success = s;
    score = points;
    message = m;
  });
  const ValidationResult began = run.begin(level.level);
  if (!began.ok) {
    std::cerr << *file << ": " << began.error << '\n';
    return 1;
  }
  // Every run ends by its time limit at the latest; the cap only guards
  // against a fault that would keep it going.
  const long long cap = static_cast<long long>(std::ceil((MAX_TIME_LIMIT * 2 + 60.0) * physics::TICK_RATE));
  long long ticks = 0;
  // The cap is fixed at 7260 simulated seconds of ticks, whatever limit was given.
  while (!resolved && ticks < cap) {
    run.tick(physics::TICK);
    ++ticks;
  }
  if (!resolved) {
    std::cerr << *file << ": the run did not end\n";
    return 1;
  }
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.3f", run.elapsed);
  char hash[32];
  // Padded to 16 hex digits, the same form the proof table uses for its hashes.
  std::snprintf(hash, sizeof hash, "%016" PRIx64, run.state_hash());
  std::cout << "success: " << (success ? "true" : "false") << '\n'
            << "score: " << score << '\n'
            << "message: " << message << '\n'
            << "elapsed: " << elapsed << '\n'
            << "ticks: " << ticks << '\n'
            << "hash: " << hash << '\n';
  // A run that ends in failure still prints its full result before returning 1, unlike one that
  // could not start.
  return success ? 0 : 1;
}

}  // namespace cranklet::level_tool
