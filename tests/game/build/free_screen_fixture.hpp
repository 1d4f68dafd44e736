#pragma once
// A game screen hosting the free build screen in a temporary save folder,
// driven through the control tree's router by a synthetic mouse: taps on
// field points, on controls and on the radial menu's petals, and pictures
// of the whole column for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/sdl_canvas.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/radial_menu.hpp"
#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "model/catalog.hpp"
#include "pictures.hpp"
#include "platform/audio_recording.hpp"
#include "platform/temp_dir.hpp"
#include "ui/tree.hpp"

namespace cranklet::build_testing {

struct FreeScreen : ::testing::Test {
  testing::TempDir dir;
  audio::RecordingSink sink;
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  ui::Handle<FreeMachine> screen;

  Json owned = Json::array({"ramp", "ball"});
  // Profile keys set before the game starts (owned materials, completed levels ...).
  Json profile = Json::object();
  int level = 0;
  bool developer = false;
  std::string language = "en";
  // The tried definition of the "trial" page.
  PartDefinition trial = Json::object();

  void open(const std::string& page) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    GameServices services;
    services.developer_mode_available = developer;
    services.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      auto* f = parent.add<FreeMachine>(sink);
      f->show_field(g, request.number, request.height, request.definition, request.opus);
      screen = f;
      return f;
    };
    auto progress = std::make_unique<Progress>(dir.file("save.json"));
    progress->profile()["configured"] = true;
    progress->profile()["owned"] = owned;
    progress->profile()["language"] = language;
    for (const auto& [key, value] : profile.items()) progress->profile()[key] = value;
    game = tree.root().add<Game>(std::move(progress), std::move(services));
    game->start();
    game->_entry_story = Json::object();
    if (developer) game->_developer_profiles.insert(json::string_or(game->progress->data, "active", "1"));
    if (level > 0) game->level_number = level;
    if (!trial.empty()) game->trial_definition = trial;
    frame();
    game->_go(page);
    frame();
    ASSERT_TRUE(screen.get());
  }
  FreeMachine& m() { return *screen.get(); }
  // One frame, `dt` seconds long (0: no time passes).
  void frame(float dt = 0) {
    if (dt > 0) tree.tick(dt);
    tree.update_layout();
    tree.end_frame();
  }
  ui::Vec2 at_field(gfx::Vec2 field) {
    const ui::Rect r = m().shot->global_rect();
    return ui::Vec2{r.x, r.y} + m().camera.picture_at(field, m().shot->size());
  }
  ui::Vec2 at_part(const PartRecord& part) {
    const geometry::Vec2 p = Catalog::position(part);
    return at_field({float(p.x), float(p.y)});
  }
  void tap(ui::Vec2 at) {
    tree.feed(ui::InputEvent::mouse_press(at));
    tree.feed(ui::InputEvent::mouse_release(at));
    frame();
  }
  void tap(const ui::Control* control) {
    ASSERT_NE(control, nullptr);
    tap(centre_of(*control));
  }
  // A press, motion in steps to `to`, and the release there.
  void drag(ui::Vec2 from, ui::Vec2 to, bool release = true) {
    tree.feed(ui::InputEvent::mouse_press(from));
    for (int i = 1; i <= 8; ++i) tree.feed(ui::InputEvent::mouse_move(from + (to - from) * (i / 8.0f)));
    if (release) tree.feed(ui::InputEvent::mouse_release(to));
    frame();
  }
  // The visible control whose accessible name is the text, topmost first.
  ui::Control* find(const std::string& name, ui::Control* from = nullptr) {
    ui::Control& c = from ? *from : tree.root();
    if (!c.visible() || c.is_queued_for_free()) return nullptr;
    for (std::size_t i = c.child_count(); i-- > 0;)
      if (ui::Control* hit = find(name, c.child(i))) return hit;
    return c.accessible_name() == name ? &c : nullptr;
  }
  static geometry::Vec2 cells(const PartRecord& p) {
    return {json::number_or(p.data, "x", 0.0), json::number_or(p.data, "y", 0.0)};
  }
  // The shown petals of the open menu.
  std::vector<RadialChoice> petals() {
    std::vector<RadialChoice> out;
    if (RadialMenu* menu = m().radial.get()) {
      for (int i = 0; i < int(menu->choices().size()); ++i)
        if (menu->shown(i)) out.push_back(menu->choices()[i]);
    }
    return out;
  }
  std::vector<std::string> petal_titles() {
    std::vector<std::string> out;
    for (const RadialChoice& c : petals()) out.push_back(c.title);
    return out;
  }
  // Taps the shown petal that `pick` answers true for.
  template <typename F>
  bool tap_choice(F pick) {
    RadialMenu* menu = m().radial.get();
    if (!menu) return false;
    for (int i = 0; i < int(menu->choices().size()); ++i) {
      if (menu->shown(i) && pick(menu->choices()[i])) {
        tap(menu->to_global(menu->_icon_center(i)));
        return true;
      }
    }
    return false;
  }
  bool tap_titled(const std::string& title) {
    return tap_choice([&](const RadialChoice& c) { return c.title == title; });
  }
  std::string say(std::string_view key) { return game->say(key); }
  std::unique_ptr<gfx::HeadlessCanvas> canvas = gfx::HeadlessCanvas::create(480, 920);
  void shot(const std::string& name) {
    frame();
    m().viewport.request_redraw();
    ASSERT_TRUE(canvas);
    canvas->set_reporter([](const std::string&) {});
    canvas->begin_frame(gfx::Color::rgb(0x2b3a2f));
    tree.draw(*canvas);
    canvas->end_frame();
    ASSERT_TRUE(canvas->save_png(picture_path(name)));
  }
  std::vector<PartRecord> draft(long long number = 0) { return Progress(dir.file("save.json")).draft(number); }
};

}  // namespace cranklet::build_testing
