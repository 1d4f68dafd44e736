#pragma once
// Layouts for the run tests: a blank level with the parts a test places,
// passed through the level validator as every caller of a run does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "simulation/run.hpp"

namespace cranklet::test {

inline PartRecord place(const std::string& id, const std::string& kind, double x, double y, double angle = 0.0) {
  return Catalog::entry(id, kind, {x, y}, angle);
}

// A blank level without its start and finish, holding `parts`.
inline LevelDocument layout(std::vector<PartRecord> parts, Json connections = Json::array(), int height = 16) {
  LevelDocument doc = LevelData::blank();
  doc.parts = std::move(parts);
  doc.data["connections"] = std::move(connections);
  doc.data["height"] = height;
  return doc;
}

inline Json wire(const std::string& from, const std::string& to) { return Json{{"from", from}, {"to", to}}; }

// The validated form of a layout (the test fails when it does not validate).
inline LevelDocument validated(const LevelDocument& doc) {
  LevelResult r = LevelData::validate(doc);
  EXPECT_TRUE(r.ok) << r.error;
  return r.ok ? r.level : doc;
}

// A level file from tests/simulation/levels, read as `cranklet-level run`
// reads it (the test fails when it does not parse).
inline LevelDocument level_file(const std::string& name) {
  std::ifstream in(std::string(CRANKLET_SOURCE_ROOT) + "/tests/simulation/levels/" + name);
  std::stringstream text;
  text << in.rdbuf();
  LevelResult read = LevelData::parse(text.str());
  EXPECT_TRUE(read.ok) << name << ": " << read.error;
  return read.level;
}

struct Outcome {
  bool resolved = false;
  bool success = false;
  int score = 0;
  std::string message;
  int ticks = 0;       // ticks until resolved (or run out)
  double elapsed = 0;  // the run's elapsed time at the end
};

// Connects to `resolved` and ticks until it fires or max_ticks pass.
inline Outcome play(cranklet::Run& run, int max_ticks = 3000) {
  Outcome out;
  run.resolved.connect([&out](bool success, int score, const std::string& message) {
    out.resolved = true;
    out.success = success;
    out.score = score;
    out.message = message;
  });
  while (!out.resolved && out.ticks < max_ticks) {
    run.tick();
    ++out.ticks;
  }
  out.elapsed = run.elapsed;
  return out;
}

}  // namespace cranklet::test
