// The save store's commit (synced write, the sanitising read of the current
// save, the backup rename, the final rename and the folder sync) and its
// opening read, for a typical save and for the largest one the read keeps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/core/progress.hpp"
#include "json/json.hpp"

namespace {

using namespace cranklet;
namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "cranklet-progress-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer. The path is set only when the folder was made.
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~Folder() {
    std::error_code ec;
    // The overload with an error code reports a failed removal through `ec` instead of throwing
    // out of a destructor.
    fs::remove_all(path, ec);
  }
};

Json draft(int parts) {
  Json list = Json::array();
  for (int i = 0; i < parts; ++i) {
    list.push_back({{"id", "p" + std::to_string(i)},
                    {"type", i % 3 == 0 ? "ramp" : (i % 3 == 1 ? "domino" : "spring")},
                    {"catalog_id", i % 3 == 0 ? "ramp" : (i % 3 == 1 ? "domino" : "spring")},
                    {"x", 1.5 + (i % 10)},
                    {"y", 2.25 + (i / 10)},
                    {"angle", (i * 15) % 360},
                    {"size_step", 0},
                    {"scope", "player"},
                    {"material", "wood"},
                    {"settings", {{"power", 3}}}});
  }
  return list;
}

// profiles x (levels 0 .. drafts-1) x parts, with as many wires as parts.
SaveDocument document(int profiles, int drafts, int parts) {
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  // The active profile is "1", so `profiles` must be at least 1 for it to exist.
  SaveDocument doc = {{"version", 3}, {"active", "1"}, {"profiles", Json::object()}};
  for (int p = 1; p <= profiles; ++p) {
    Json profile = Progress::_fresh();
    profile["completed"] = 200;
    profile["coins"] = 1234;
    // Built once per profile and copied under each level, so all drafts of a profile are equal.
    const Json one = draft(parts);
    Json wires = Json::array();
    // Each wire joins a part to the next one, so 12 parts give 11 wires, and 0 or 1 part gives
    // none.
    for (int i = 0; i + 1 < parts; ++i) wires.push_back({{"from", "p" + std::to_string(i)}, {"to", "p" + std::to_string(i + 1)}});
    for (int level = 0; level < drafts; ++level) {
      profile["drafts"][std::to_string(level)] = one;
      profile["draft_wires"][std::to_string(level)] = wires;
    }
    doc["profiles"][std::to_string(p)] = std::move(profile);
  }
  return doc;
}

void commit(benchmark::State& state, int profiles, int drafts, int parts) {
  Folder folder;
  const std::string save = (folder.path / "offline-progress-v1.json").string();
  Progress store(save);
  SaveDocument doc = document(profiles, drafts, parts);
  // This untimed commit puts the whole document on disk, so the first timed one already replaces a
  // save of full size.
  if (!store._commit(doc)) state.SkipWithError("the first commit failed");
  long long coins = 0;
  for (auto _ : state) {
    // The coins go 1, 2, 3 and on, so each commit writes a document that differs from the last.
    doc["profiles"]["1"]["coins"] = ++coins;
    if (!store._commit(doc)) state.SkipWithError("a commit failed");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(save));
}

void read(benchmark::State& state, int profiles, int drafts, int parts) {
  Folder folder;
  const std::string save = (folder.path / "offline-progress-v1.json").string();
  {
    Progress store(save);
    if (!store._commit(document(profiles, drafts, parts))) state.SkipWithError("the commit failed");
  }
  for (auto _ : state) {
    // The document is created and destroyed inside the loop, so freeing it is part of the measured
    // time.
    SaveDocument doc = Progress::_read(save);
    benchmark::DoNotOptimize(doc);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(save));
}

// One profile with 30 drafts of 12 parts.
void BM_CommitTypical(benchmark::State& state) { commit(state, 1, 30, 12); }
void BM_ReadTypical(benchmark::State& state) { read(state, 1, 30, 12); }
// Five profiles, each with 201 drafts of 160 parts and 159 wires.
void BM_CommitWorst(benchmark::State& state) { commit(state, 5, 201, 160); }
void BM_ReadWorst(benchmark::State& state) { read(state, 5, 201, 160); }

BENCHMARK(BM_CommitTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTypical)->Unit(benchmark::kMillisecond);
// The worst save holds 5 x 201 x 160 = 160,800 parts against 30 x 12 = 360 in the typical one, so
// the number of passes is fixed at three instead of being chosen by the library.
BENCHMARK(BM_CommitWorst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadWorst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
