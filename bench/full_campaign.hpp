#pragma once
// A full campaign of 200 level files in a temporary content folder, for the
// benchmarks that read every level as the game's start does.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/campaign.hpp"

namespace cranklet::bench {

// A full campaign of 200 files, made from the packaged ones: the garage
// levels repeated up to 100, then the same texts as blueprint levels.
class FullCampaign {
 public:
  FullCampaign() {
    root_ = std::filesystem::temp_directory_path() / ("cranklet_bench_campaign_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "tutorial");
    std::filesystem::create_directories(root_ / "journey");
    const std::filesystem::path source = std::filesystem::path(CRANKLET_SOURCE_ROOT) / "content";
    std::vector<std::string> journey;
    for (int n = 11; n <= cranklet::Campaign::GARAGE_LAST_LEVEL; ++n) {
      const auto path = source / "journey" / (std::to_string(n) + ".json");
      if (std::filesystem::exists(path)) journey.push_back(text(path));
    }
    for (int n = 1; n <= cranklet::Campaign::PLAYABLE_COUNT; ++n) {
      std::string body;
      if (cranklet::Campaign::guided(n)) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.json", n);
        body = text(source / "tutorial" / name);
      } else if (!journey.empty()) {
        body = journey[static_cast<std::size_t>(n) % journey.size()];
      }
      if (body.empty()) continue;
      if (n > cranklet::Campaign::GARAGE_LAST_LEVEL) {
        const auto at = body.find("\"theme\": \"garage\"");
        if (at != std::string::npos) body.replace(at, 17, "\"theme\": \"blueprint\"");
      }
      char name[16];
      std::snprintf(name, sizeof name, "%02d.json", n);
      std::ofstream(root_ / (cranklet::Campaign::guided(n) ? "tutorial" : "journey") / name, std::ios::binary) << body;
    }
  }
  ~FullCampaign() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string root() const { return root_.string(); }
  // A save file's place beside the levels (the folder goes with them).
  std::string save() const { return (root_ / "save.json").string(); }

 private:
  static std::string text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::filesystem::path root_;
};

}  // namespace cranklet::bench
