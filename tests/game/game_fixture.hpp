#pragma once
// A game screen on a bare control tree: a fresh save in a temporary folder,
// frames ended by hand, taps through the tree's real router on controls
// found by their accessible names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/temp_dir.hpp"  // tests/platform
#include "ui/button.hpp"
#include "ui/tree.hpp"

namespace cranklet::testing {

// A field screen double: counts what the game screen asks of it.
class FieldDouble : public FieldScreen, public FunnelBoard {
 public:
  // One funnel, "finish", over field points (100..160, 100..160).
  std::string funnel_at(ui::Vec2 p) const override {
    return p.x >= 100 && p.x <= 160 && p.y >= 100 && p.y <= 160 ? "finish" : "";
  }
  void show_funnel_badges(bool all, const std::string& funnel) override {
    badges = all ? "all" : funnel;
  }
  FunnelBoard* funnel_board() override { return this; }
  std::vector<PartRecord> reference;
  Json reference_wires;
  void use_reference(const std::vector<PartRecord>& parts, const Json& wires) override {
    reference = parts;
    reference_wires = wires;
  }
  std::string badges = "none";
  std::optional<float> offset = 0.0f;
  int sheets = 0;  // open sheets that Back closes one by one
  int overview_stops = 0;
  int overview_starts = 0;
  bool transform_starts = true;
  std::vector<std::string> calls;
  bool has_won = false;  // the level's run was won
  bool won() const override { return has_won; }
  std::optional<float> camera_offset() const override { return offset; }
  void set_camera_offset(float o) override { offset = o; }
  void start_overview() override { ++overview_starts; }
  void stop_overview() override { ++overview_stops; }
  ui::Rect field_rect() const override { return {0, 200, 480, 500}; }
  bool dismiss_sheet() override {
    if (sheets == 0) return false;
    --sheets;
    return true;
  }
  bool _begin_transform(ui::Vec2, ui::Vec2) override {
    calls.push_back("begin");
    return transform_starts;
  }
  void _update_transform(ui::Vec2, ui::Vec2) override { calls.push_back("update"); }
  void _finish_transform(bool canceled) override { calls.push_back(canceled ? "cancel" : "finish"); }
};

struct GameFixture : ::testing::Test {
  TempDir dir;
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  std::vector<std::string> titles;
  std::vector<bool> mutes;
  ui::Handle<FieldDouble> field;
  int sheets_on_new_fields = 0;
  // The entry story the game plays (none when empty), in place of the
  // packaged one, so a test shows only the story it sets up.
  Json entry_story = Json::object();
  bool developer = false;
  // The first profile starts named, so the first-run card stays shut;
  // tests of that card clear it.
  bool configured = true;
  // Where the store writes; a test makes commits fail through it.
  Progress* store = nullptr;

  void open(bool developer_build = false) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    GameServices services;
    services.set_title = [this](const std::string& t) { titles.push_back(t); };
    services.mute_effects = [this](bool m) { mutes.push_back(m); };
    services.developer_mode_available = developer_build;
    services.make_field = [this](Game&, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      auto* f = parent.add<FieldDouble>();
      f->set_rect({0, 0, 480, request.height});
      f->sheets = sheets_on_new_fields;
      field = f;
      return f;
    };
    auto progress = std::make_unique<Progress>(dir.file("save.json"));
    if (configured) progress->profile()["configured"] = true;
    store = progress.get();
    game = tree.root().add<Game>(std::move(progress), std::move(services));
    game->start();
    game->_entry_story = entry_story;
    frame();
  }
  void frame() {
    tree.update_layout();
    tree.end_frame();
    tree.update_layout();
  }
  // The visible control whose accessible name is the text, or null.
  ui::Control* find(const std::string& name, ui::Control* from = nullptr) {
    ui::Control& c = from ? *from : tree.root();
    if (!c.visible() || c.is_queued_for_free()) return nullptr;
    if (c.accessible_name() == name) return &c;
    for (std::size_t i = c.child_count(); i-- > 0;)
      if (ui::Control* hit = find(name, c.child(i))) return hit;
    return nullptr;
  }
  ui::Button* button(const std::string& name) { return dynamic_cast<ui::Button*>(find(name)); }
  void tap_at(ui::Vec2 p) {
    tree.feed(ui::InputEvent::mouse_press(p));
    tree.feed(ui::InputEvent::mouse_release(p));
    frame();
  }
  bool tap(const std::string& name) {
    ui::Control* c = find(name);
    if (!c) return false;
    const ui::Rect r = c->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
    return true;
  }
  void key(ui::Key k) {
    tree.feed(ui::InputEvent::key_press(k));
    tree.feed(ui::InputEvent::key_release(k));
    frame();
  }
  void set_profile(const std::string& key, Json value) { game->progress->profile()[key] = std::move(value); }
};

}  // namespace cranklet::testing
