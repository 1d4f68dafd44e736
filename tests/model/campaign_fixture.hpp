#pragma once
// A temporary content root of small level files for the campaign tests. The
// campaign's caches are dropped on entry and exit, so each test reads its
// own files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "json/json.hpp"
#include "level_fixture.hpp"
#include "model/campaign.hpp"

namespace cranklet::testing {

class CampaignRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("cranklet_campaign_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_ / "tutorial");
    std::filesystem::create_directories(root_ / "journey");
    Campaign::set_content_root(root_.string());
  }
  void TearDown() override {
    Campaign::set_content_root("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path file(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.json", number);
    return root_ / (Campaign::guided(number) ? "tutorial" : "journey") / name;
  }
  void write_text(int number, const std::string& text) const {
    std::ofstream out(file(number), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // A campaign level of the theme of its range unless one is given.
  static Json level(int number, Json introduce = Json::array(), std::string theme = "") {
    Json doc = minimal_level();
    doc["theme"] = theme.empty() ? (number <= Campaign::GARAGE_LAST_LEVEL ? "garage" : "blueprint") : theme;
    doc["campaign"] = Json{{"budget", 100}, {"introduce", std::move(introduce)}};
    return doc;
  }
  void write(int number, const Json& doc) const { write_text(number, doc.dump()); }

  std::filesystem::path root_;
};

}  // namespace cranklet::testing
