#pragma once
// A workshop on a temporary per-user folder, driven headless: its draft
// file read and written there, edits made through its own operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/catalog.hpp"
#include "platform/files.hpp"
#include "platform/temp_dir.hpp"  // tests/platform
#include "workshop/workshop.hpp"

namespace cranklet::testing {

struct WorkshopFixture : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Workshop> ws;

  void open(const std::string& locale = "ru_RU.UTF-8") {
    WorkshopServices services;
    services.user_dir = dir.path();
    services.locale = locale;
    ws = std::make_unique<Workshop>(std::move(services));
    ws->start_headless();
  }
  // A workshop on the blank level (10 x 16 cells, start box and finish).
  void open_blank(const std::string& locale = "ru_RU.UTF-8") {
    open(locale);
    ws->_new_level();
    ws->history.clear();
  }
  std::string draft_file() const { return dir.file("garage-draft-v1.json"); }
  std::string draft() const { return files::read(draft_file()).data; }
  void write_draft(const std::string& text) const { ASSERT_TRUE(files::write_atomic(draft_file(), text)); }
  // Picks the stock definition of the kind and taps the field at the point.
  bool place(const std::string& kind, geometry::Vec2 at) {
    ws->placing = kind;
    return ws->_put(ws->_new_part_at(at));
  }
  std::string last_id() const { return ws->level().parts.back().id(); }
  PartRecord part(const std::string& id) const {
    const PartRecord* p = ws->_lookup(id);
    return p ? *p : PartRecord();
  }
};

}  // namespace cranklet::testing
