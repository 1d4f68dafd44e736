#include "level/verify_command.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "simulation/run.hpp"
#include "simulation/run_record.hpp"

namespace cranklet::level_tool {
namespace {

constexpr unsigned MAX_JOBS = 256;

struct Outcome {
  bool ok = false;
  std::string error;     // why the run could not start
  bool success = false;  // the run's verdict
  std::string message;
  long long ticks = 0;
  RunRecord record;
};

// One run to its end, as the game drives it, ending once everything rests.
Outcome play(const LevelDocument& layout) {
  Outcome out;
  Run run;
  run.finish_on_rest = true;
  bool resolved = false;
  run.resolved.connect([&](bool success, int, const std::string& message) {
    resolved = true;
    out.success = success;
    out.message = message;
  });
  const ValidationResult began = run.begin(layout);
  if (!began.ok) {
    out.error = began.error;
    return out;
  }
  // Every run ends by its time limit at the latest; the cap only guards
  // against a fault that would keep it going.
  const long long cap = static_cast<long long>(std::ceil((run.time_limit * 2 + 60.0) * physics::TICK_RATE));
  while (!resolved && out.ticks < cap) {
    run.tick(physics::TICK);
    ++out.ticks;
  }
  if (!resolved) {
    out.error = "the run did not end";
    return out;
  }
  out.ok = true;
  out.record = run_record(run);
  return out;
}

// The lesson's part as the lesson screen places it.
PartRecord place(const LevelDocument& view, const LessonPlacement& p, std::string_view id) {
  DefinitionRef definition;
  if (view.guard) {
    auto it = view.guard->choices().find(p.part);
    if (it != view.guard->choices().end()) definition = it->second;
  }
  PartRecord part = Campaign::player_part(id, p.part, p.at, p.angle, 0, definition);
  if (!p.settings.empty()) {
    Json& settings = part.data["settings"];
    if (!settings.is_object()) settings = Json::object();
    for (const auto& [key, value] : p.settings.items()) settings[key] = value;
  }
  return part;
}

// The lesson's change made on its first part.
void apply_change(PartRecord& part, const LessonSpec& lesson) {
  if (lesson.tune == "rotate") {
    part.data["angle"] = lesson.value;
  } else if (lesson.tune == "size_up") {
    part.data["size_step"] = lesson.value;
  } else {
    const char* key = lesson.tune == "material"    ? "target_material"
                      : lesson.tune == "form_next" ? "to"
                                                   : "power";
    Json& settings = part.data["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings[key] = lesson.value;
  }
}

struct Report {
  int number = 0;
  bool ok = false;
  std::string detail;
  std::vector<long long> ticks;
  double milliseconds = 0.0;
};

// Checks a lesson layout: it passes validation with the level's guard,
// its run ends, and the pass rule answers as expected.
bool lesson_run(int number, const LevelDocument& view, const std::vector<PartRecord>& parts, bool expect,
                const char* label, Report& report) {
  // Validation keeps a process-wide memo of the last pack catalogue it
  // checked, so layouts are validated one at a time.
  static std::mutex validation;
  LevelResult layout;
  {
    std::lock_guard<std::mutex> hold(validation);
    layout = LevelData::validate(CampaignBuild::layout(view, parts));
  }
  if (!layout.ok) {
    report.detail = std::string(label) + ": " + layout.error;
    return false;
  }
  const Outcome o = play(layout.level);
  report.ticks.push_back(o.ticks);
  if (!o.ok) {
    report.detail = std::string(label) + ": " + o.error;
    return false;
  }
  const bool passed = Campaign::passed(number, o.record, o.success);
  if (passed != expect) {
    report.detail = std::string(label) + (expect ? ": not passed (" : ": passed (") + o.message + ")";
    return false;
  }
  return true;
}

Report verify_level(int number) {
  Report report;
  report.number = number;
  const auto started = std::chrono::steady_clock::now();
  auto finish = [&](bool ok) {
    report.ok = ok;
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return report;
  };

  const Outcome reference = play(Campaign::load_reference(number));
  report.ticks.push_back(reference.ticks);
  if (!reference.ok || !reference.success) {
    report.detail = "reference solution: " + (reference.ok ? reference.message : reference.error);
    return finish(false);
  }
  if (!Campaign::guided(number)) return finish(true);

  const LevelDocument view = Campaign::load_level(number);
  const LessonSpec& lesson = Campaign::lesson(number);
  std::vector<PartRecord> parts{place(view, lesson.first(), CampaignBuild::PLAYER_PART)};
  if (lesson.second) parts.push_back(place(view, *lesson.second, CampaignBuild::PLAYER_PART_2));
  if (lesson.tune.empty()) {
    if (!lesson_run(number, view, {}, false, "no placement", report)) return finish(false);
    if (!lesson_run(number, view, parts, true, "placement", report)) return finish(false);
  } else {
    if (!lesson_run(number, view, parts, false, "without the change", report)) return finish(false);
    apply_change(parts.front(), lesson);
    if (!lesson_run(number, view, parts, true, "with the change", report)) return finish(false);
  }
  return finish(true);
}

std::optional<unsigned> count_of(const std::string& text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > MAX_JOBS) return std::nullopt;
  return value;
}

int usage() {
  std::cerr << "usage: cranklet-level " << VERIFY_USAGE << "\n  N: parallel runs, 1 to " << MAX_JOBS << '\n';
  return 2;
}

}  // namespace

int verify_command(std::span<const std::string> args, LevelResult (*read)(const std::string& path)) {
  std::optional<std::string> dir;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--jobs") {
      std::optional<unsigned> n;
      if (i + 1 >= args.size() || !(n = count_of(args[++i]))) return usage();
      jobs = *n;
    } else if (a.starts_with("--") || dir) {
      return usage();
    } else {
      dir = a;
    }
  }
  if (!dir) return usage();
  if (!files::is_directory(*dir)) {
    std::cerr << *dir << ": not a folder\n";
    return 1;
  }
  const auto started = std::chrono::steady_clock::now();
  Campaign::set_content_root(*dir);

  // Reading is done here, one file after another, so that each file's own
  // message is shown; the runs then share the campaign's cache.
  std::vector<Report> reports;
  std::vector<int> runnable;
  for (int number = 1; number <= Campaign::PLAYABLE_COUNT; ++number) {
    const std::string path = Campaign::level_path(number);
    if (!files::exists(path)) continue;
    Report r;
    r.number = number;
    const LevelResult gate = read(path);
    if (!gate.ok) {
      r.detail = gate.error;
    } else {
      LogCapture log;
      if (!Campaign::has_level(number)) {
        r.detail = log.entries().empty() ? "not read by the campaign" : log.entries().front().message;
      } else {
        r.ok = true;
        runnable.push_back(number);
      }
    }
    reports.push_back(std::move(r));
  }
  if (reports.empty()) {
    std::cerr << *dir << ": no level files\n";
    return 1;
  }

  std::vector<Report> results(runnable.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next++; i < runnable.size(); i = next++) results[i] = verify_level(runnable[i]);
  };
  std::vector<std::thread> threads;
  const unsigned count = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(1, runnable.size())));
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  for (Report& r : results) {
    auto it = std::find_if(reports.begin(), reports.end(), [&](const Report& x) { return x.number == r.number; });
    *it = std::move(r);
  }

  int failed = 0;
  long long ticks = 0;
  for (const Report& r : reports) {
    std::string tick_list;
    for (long long t : r.ticks) {
      if (!tick_list.empty()) tick_list += '/';
      tick_list += std::to_string(t);
      ticks += t;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%03d %s ticks %s %.1f ms", r.number, r.ok ? "ok" : "FAILED",
                  tick_list.empty() ? "-" : tick_list.c_str(), r.milliseconds);
    std::cout << line;
    if (!r.ok) std::cout << ": " << r.detail;
    std::cout << '\n';
    if (!r.ok) ++failed;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char summary[128];
  std::snprintf(summary, sizeof summary, "%zu levels, %d failed, %lld ticks, %.2f s on %u threads", reports.size(),
                failed, ticks, seconds, count);
  std::cout << summary << '\n';
  return failed == 0 ? 0 : 1;
}

}  // namespace cranklet::level_tool
