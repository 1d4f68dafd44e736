#include "level/verify_command.hpp"

#include <array>
#include <set>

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

#include "level/campaign_checks.hpp"
#include "level/proof_table.hpp"
#include "model/campaign.hpp"
#include "model/campaign_build.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "simulation/run.hpp"
#include "simulation/run_record.hpp"

namespace cranklet::level_tool {
namespace {

constexpr unsigned MAX_JOBS = 256;
constexpr std::size_t MAX_PROOF_BYTES = 1 << 20;  // some 16,000 rows

struct Outcome {
  bool ok = false;
  std::string error;     // why the run could not start
  bool success = false;  // the run's verdict
  std::string message;
  long long ticks = 0;
  RunRecord record;
  std::uint64_t digest = PROOF_SEED;  // chained over every tick's state hash, when traced
  std::uint64_t final_hash = 0;
};

// One run to its end, as the game drives it, ending once everything rests.
// A traced run also chains its state hash after every tick.
Outcome play(const LevelDocument& layout, bool traced = false) {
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
    if (traced) out.digest = proof_chain(out.digest, run.state_hash());
  }
  if (!resolved) {
    out.error = "the run did not end";
    return out;
  }
  out.ok = true;
  out.final_hash = run.state_hash();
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

// What verify found for one level: the six checks in order, each "" when it
// passed, "-" when it does not apply, or why it failed.
struct Report {
  int number = 0;
  bool ok = false;
  std::string detail;
  std::vector<long long> ticks;  // the reference run first
  long long variant_ticks = 0;   // every other run of the checks
  double milliseconds = 0.0;
  std::array<std::string, 6> checks;
  std::string excused;  // the level's own reason for missing check 4
  std::optional<ProofRow> proof;  // the reference run, once it ended
};

// Validation keeps a process-wide memo of the last pack catalogue it
// checked, so layouts are validated one at a time.
std::mutex validation;

LevelResult validated(const LevelDocument& layout) {
  std::lock_guard<std::mutex> hold(validation);
  return LevelData::validate(layout);
}

// Checks a lesson layout: it passes validation with the level's guard,
// its run ends, and the pass rule answers as expected.
bool lesson_run(int number, const LevelDocument& view, const std::vector<PartRecord>& parts, bool expect,
                const char* label, Report& report) {
  const LevelResult layout = validated(CampaignBuild::layout(view, parts));
  if (!layout.ok) {
    report.detail = std::string(label) + ": " + layout.error;
    return false;
  }
  const Outcome o = play(layout.level);
  report.variant_ticks += o.ticks;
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

// The lesson's own proof: its placements as the lesson screen makes them
// fail the pass rule without the lesson's change and pass with it.
bool lesson_checks(int number, Report& report) {
  const LevelDocument view = Campaign::load_level(number);
  const LessonSpec& lesson = Campaign::lesson(number);
  std::vector<PartRecord> parts{place(view, lesson.first(), CampaignBuild::PLAYER_PART)};
  if (lesson.second) parts.push_back(place(view, *lesson.second, CampaignBuild::PLAYER_PART_2));
  if (lesson.tune.empty()) {
    return lesson_run(number, view, {}, false, "no placement", report) &&
           lesson_run(number, view, parts, true, "placement", report);
  }
  if (!lesson_run(number, view, parts, false, "without the change", report)) return false;
  apply_change(parts.front(), lesson);
  return lesson_run(number, view, parts, true, "with the change", report);
}

Report verify_level(int number) {
  Report report;
  report.number = number;
  const auto started = std::chrono::steady_clock::now();
  auto finish = [&] {
    report.ok = true;
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
      if (report.checks[i].empty() || report.checks[i] == "-") continue;
      report.ok = false;
      if (report.detail.empty()) report.detail = "check " + std::to_string(i + 1) + ": " + report.checks[i];
    }
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return report;
  };

  const LevelDocument level = Campaign::load_reference(number);
  if (std::string budget = budget_fault(level); !budget.empty()) {
    report.checks[0] = std::move(budget);
    for (std::size_t i = 1; i < 4; ++i) report.checks[i] = "-";
    return finish();
  }
  const Outcome reference = play(level, true);
  report.ticks.push_back(reference.ticks);
  if (reference.ok) report.proof = ProofRow{reference.success, reference.ticks, reference.digest, reference.final_hash};
  if (!reference.ok || !reference.success) {
    report.checks[0] = "reference solution: " + (reference.ok ? reference.message : reference.error);
    for (std::size_t i = 1; i < 4; ++i) report.checks[i] = "-";
    return finish();
  }
  if (Campaign::guided(number)) {
    // A lesson's placements are the lesson table's, not the player's
    // choice, so the reach and shift checks are the lesson's own proof.
    if (!lesson_checks(number, report)) report.checks[1] = report.detail;
    report.detail.clear();
    report.checks[2] = report.checks[3] = "-";
    return finish();
  }

  const Succeeds succeeds = [&report](const LevelDocument& layout) {
    const LevelResult checked = validated(layout);
    if (!checked.ok) return false;
    const Outcome o = play(checked.level);
    report.variant_ticks += o.ticks;
    return o.ok && o.success;
  };
  report.checks[1] = decoration_fault(level, succeeds);
  report.checks[2] = reach_fault(level);
  report.checks[3] = knife_edge_fault(level, succeeds);
  if (!report.checks[3].empty()) {
    report.excused = author_note(level, "knife_edge");
    if (!report.excused.empty()) report.checks[3].clear();
  }
  return finish();
}

// The checks that compare a level with the campaign around it.
void campaign_checks(std::vector<Report>& reports) {
  for (Report& r : reports) {
    if (!Campaign::has_level(r.number)) continue;
    const LevelDocument level = Campaign::load_reference(r.number);
    r.checks[4] = unlock_fault(r.number, level);
    if (Campaign::has_level(r.number - 1)) {
      r.checks[5] = repeat_fault(level, Campaign::load_reference(r.number - 1));
    }
    for (std::size_t i = 4; i < 6; ++i) {
      if (r.checks[i].empty()) continue;
      if (r.ok) r.detail = "check " + std::to_string(i + 1) + ": " + r.checks[i];
      r.ok = false;
    }
  }
}

std::string join(const std::set<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// A table cell: no line breaks or column bars of its own.
std::string cell(std::string text) {
  for (char& c : text) {
    if (c == '|' || c == '\n') c = ' ';
  }
  return text;
}

std::string check_marks(const Report& r) {
  std::string out;
  for (std::size_t i = 0; i < r.checks.size(); ++i) {
    const std::string mark = r.checks[i].empty() ? (i == 3 && !r.excused.empty() ? "excused" : "ok")
                             : r.checks[i] == "-" ? "-"
                                                  : "FAILED";
    out += (out.empty() ? "" : " ") + std::to_string(i + 1) + ":" + mark;
  }
  return out;
}

// The campaign at a glance: one row a level.
std::string campaign_table(const std::vector<Report>& reports) {
  std::string out =
      "# Campaign levels\n\n"
      "Written by `cranklet-level verify content --report`; do not edit by hand.\n"
      "Checks: 1 reference succeeds, 2 no decoration, 3 within reach, 4 not a knife-edge, "
      "5 kinds when they can be had, 6 differs from the level before.\n\n"
      "| level | title | idea | kinds used | parts | budget | difficulty | ticks | checks |\n"
      "|---|---|---|---|---|---|---|---|---|\n";
  std::vector<std::string> excused;
  for (const Report& r : reports) {
    const LevelDocument level = Campaign::load_reference(r.number);
    const Json* campaign = json::find(level.data, "campaign");
    long long parts = 0;
    for (const PartRecord& p : level.parts) parts += json::string_or(p.data, "scope", "") == "test";
    char number[8];
    std::snprintf(number, sizeof number, "%03d", r.number);
    out += std::string("| ") + number + " | " + cell(LevelData::localized_title(level, "en")) + " | " +
           cell(author_note(level, "idea")) + " | " + join(solution_kinds(level)) + " | " + std::to_string(parts) +
           " | " + std::to_string(Campaign::budget(level)) + " | " +
           (campaign ? json::string_or(*campaign, "difficulty", "") : "") + " | " +
           (r.ticks.empty() ? "-" : std::to_string(r.ticks.front())) + " | " + check_marks(r) + " |\n";
    if (!r.excused.empty()) excused.push_back(std::string(number) + ": " + r.excused);
  }
  if (!excused.empty()) {
    out += "\n## Levels excused from the shift check\n\n";
    for (const std::string& line : excused) out += "- " + cell(line) + "\n";
  }
  return out;
}

std::optional<unsigned> count_of(const std::string& text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > MAX_JOBS) return std::nullopt;
  return value;
}

// The folder's proof table: nullopt without one; false when it cannot be
// read, after saying why.
bool read_proof(const std::string& dir, std::optional<ProofTable>& table) {
  const std::string path = files::join(dir, PROOF_FILE);
  if (!files::exists(path)) return true;
  const files::ReadResult text = files::read(path, MAX_PROOF_BYTES);
  std::string error;
  if (!text) {
    error = text.too_large ? "too large" : text.error;
  } else {
    table = parse_proof(text.data, error);
  }
  if (!table) std::cerr << path << ": " << error << '\n';
  return table.has_value();
}

// Compares every reference run with the proof table, marking the levels
// that differ; false when the table lists a level the folder lacks.
bool proof_checks(ProofTable table, std::vector<Report>& reports, std::string& status) {
  int compared = 0;
  for (Report& r : reports) {
    auto row = table.find(r.number);
    std::string fault;
    if (row == table.end()) {
      fault = "not in " + std::string(PROOF_FILE);
    } else if (r.proof) {
      fault = proof_difference(row->second, *r.proof);
      ++compared;
    }
    if (row != table.end()) table.erase(row);
    if (fault.empty()) continue;
    if (r.ok) r.detail = std::string(PROOF_FILE) + ": " + fault;
    r.ok = false;
  }
  for (const auto& [level, row] : table) std::cerr << PROOF_FILE << ": level " << level << " has no level file\n";
  status = std::to_string(compared) + " runs compared with " + PROOF_FILE;
  if (!table.empty()) status += ", " + std::to_string(table.size()) + " rows without a level";
  return table.empty();
}

int usage() {
  std::cerr << "usage: cranklet-level " << VERIFY_USAGE << "\n  N: parallel runs, 1 to " << MAX_JOBS << '\n';
  return 2;
}

}  // namespace

int verify_command(std::span<const std::string> args, LevelResult (*read)(const std::string& path)) {
  std::optional<std::string> dir;
  bool report = false;
  bool write_proof = false;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--report") {
      report = true;
    } else if (a == "--write-proof") {
      write_proof = true;
    } else if (a == "--jobs") {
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
  std::optional<ProofTable> proof;
  if (!write_proof && !read_proof(*dir, proof)) return 1;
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
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  jobs = 1;  // built without threads (the tool under Node.js)
#endif
  const unsigned count = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(1, runnable.size())));
  if (count == 1) {
    worker();
  } else {
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
  }
  for (Report& r : results) {
    auto it = std::find_if(reports.begin(), reports.end(), [&](const Report& x) { return x.number == r.number; });
    *it = std::move(r);
  }

  campaign_checks(reports);
  std::string proof_status;
  bool proof_ok = true;
  if (write_proof) {
    ProofTable table;
    for (const Report& r : reports) {
      if (r.proof) table[r.number] = *r.proof;
    }
    const std::string path = files::join(*dir, PROOF_FILE);
    if (const auto written = files::write_atomic(path, format_proof(table)); !written) {
      std::cerr << path << ": " << written.error << '\n';
      return 1;
    }
    proof_status = std::to_string(table.size()) + " runs written to " + PROOF_FILE;
  } else if (proof) {
    proof_ok = proof_checks(std::move(*proof), reports, proof_status);
  } else {
    proof_status = "no " + std::string(PROOF_FILE) + " to compare with";
  }
  int failed = 0;
  long long ticks = 0;
  for (const Report& r : reports) {
    for (long long t : r.ticks) ticks += t;
    ticks += r.variant_ticks;
    if (!r.ok) ++failed;
    if (report) continue;
    char line[96];
    std::snprintf(line, sizeof line, "%03d %s ticks %s %.1f ms", r.number, r.ok ? "ok" : "FAILED",
                  r.ticks.empty() ? "-" : std::to_string(r.ticks.front()).c_str(), r.milliseconds);
    std::cout << line;
    if (!r.ok) std::cout << ": " << r.detail;
    std::cout << '\n';
  }
  if (report) {
    const std::string table = campaign_table(reports);
    std::cout << table;
    const std::string path = files::join(*dir, "CAMPAIGN.md");
    if (const auto written = files::write_atomic(path, table); !written) {
      std::cerr << path << ": " << written.error << '\n';
      return 1;
    }
    for (const Report& r : reports) {
      if (r.ok) continue;
      char number[8];
      std::snprintf(number, sizeof number, "%03d", r.number);
      std::cerr << number << " FAILED: " << r.detail << '\n';
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char summary[128];
  std::snprintf(summary, sizeof summary, "%zu levels, %d failed, %lld ticks, %.2f s on %u threads", reports.size(),
                failed, ticks, seconds, count);
  std::cout << summary << "; " << proof_status << '\n';
  return failed == 0 && proof_ok ? 0 : 1;
}

}  // namespace cranklet::level_tool
