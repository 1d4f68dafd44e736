#pragma once
// The game screen with the lesson build screen on its "lesson" page, driven
// by synthetic input through the control tree's router, and a stepping of
// time without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/build/lesson_field.hpp"
#include "game/build/machine_screen.hpp"
#include "game/build/radial_menu.hpp"
#include "game/build/run_console.hpp"
#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "pictures.hpp"
#include "platform/temp_dir.hpp"
#include "ui/tree.hpp"

namespace cranklet::build_testing {

struct LessonFixture : ::testing::Test {
  testing::TempDir dir;
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  ui::Handle<MachineScreen> screen;
  Progress* store = nullptr;
  bool keep_cover_open = false;
  bool developer = false;

  void start_game() {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    GameServices services;
    services.developer_mode_available = developer;
    services.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      FieldScreen* made = make_lesson_field(g, parent, request);
      screen = dynamic_cast<MachineScreen*>(made);
      return made;
    };
    auto progress = std::make_unique<Progress>(dir.file("save.json"));
    progress->profile()["configured"] = true;
    Json owned = Json::array();
    for (std::string_view kind : Campaign::PARTS) owned.push_back(std::string(kind));
    owned.push_back("domino");
    progress->profile()["owned"] = owned;
    progress->profile()["launch_cover_open"] = keep_cover_open;
    store = progress.get();
    game = tree.root().add<Game>(std::move(progress), std::move(services));
    game->start();
    game->_entry_story = Json::object();
    if (developer) game->_developer_profiles.insert(json::string_or(game->progress->data, "active", "1"));
    frame();
  }
  // Lesson n as a player reaches it: the n − 1 before it cleared.
  void open_lesson(int n) {
    if (!game) start_game();
    game->progress->profile()["completed"] = n - 1;
    game->_open_lesson(n, false);
    frame();
    ASSERT_TRUE(screen.get());
    ASSERT_EQ(screen->number, n);
  }
  MachineScreen& m() { return *screen.get(); }
  LessonState& state() { return game->_state(m().number); }

  void frame() {
    tree.update_layout();
    tree.end_frame();
    tree.update_layout();
  }
  // Time goes on without drawing: physics, tweens, timers.
  void wait(double seconds, float dt = 0.1f) {
    for (double t = 0; t < seconds; t += dt) {
      tree.tick(dt);
      frame();
    }
  }
  void tap(ui::Vec2 at) {
    tree.feed(ui::InputEvent::mouse_press(at));
    tree.feed(ui::InputEvent::mouse_release(at));
    frame();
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
  bool tap_named(const std::string& name) {
    ui::Control* c = find(name);
    if (!c) return false;
    tap(c->global_rect().center());
    return true;
  }
  // Launches the real run (lifting the cover first when it is shut).
  void launch() {
    ASSERT_TRUE(m().tray.run);
    if (!m().tray.run->opened) tap(m().tray.run->global_rect().center());
    tap(m().tray.run->global_rect().center());
  }
  // Time goes on until the real run has ended.
  void until_resolved() {
    for (int i = 0; i < 400 && m().run && m().run->running; ++i) wait(0.2);
    ASSERT_FALSE(m().run && m().run->running);
  }
  // The centre of what the pointer aims at, in window coordinates.
  std::optional<ui::Vec2> aimed() {
    if (!screen.get() || !m().pointer || !m().pointer->aimed()) return std::nullopt;
    const ui::Rect r = m().pointer->target();
    return m().to_global({r.x + r.w / 2, r.y + r.h / 2});
  }
  // The window point over a field point.
  ui::Vec2 at_field(geometry::Vec2 field) {
    const ui::Rect r = m().picture->global_rect();
    return ui::Vec2{r.x, r.y} + m().camera.picture_at({float(field.x), float(field.y)}, m().picture->size());
  }
  // The field point under a window point.
  geometry::Vec2 field_at(ui::Vec2 window) {
    const auto f = m().camera.world_at(m().picture->to_local(window), m().picture->size());
    return f ? geometry::Vec2{f->x, f->y} : geometry::Vec2{-1, -1};
  }
  ui::Vec2 at_cells(geometry::Vec2 cells) { return at_field(cells * MachineScreen::CELL); }
  // Taps the visible menu choice that `pick` answers true for.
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
  // Follows the pointer, tap by tap, waiting while it hides, until the
  // lesson is won or `until` holds; false when it got stuck.
  template <typename F>
  bool follow_pointer(F until, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (until()) return true;
      if (auto at = aimed()) {
        tap(*at);
      } else {
        wait(0.2);
      }
    }
    return until();
  }
  // Puts the due part on its outline through the picker opened there.
  void place_due() {
    const auto due = m().due();
    ASSERT_TRUE(due);
    tap(at_cells(due->at));
    ASSERT_TRUE(m().radial.get());
    ASSERT_TRUE(tap_choice([](const RadialChoice& c) { return !c.category.empty(); }));
    ASSERT_TRUE(tap_choice([&](const RadialChoice& c) { return c.id == due->part; }));
    ASSERT_FALSE(m().radial.get());
  }
  // The pointer's target, in window coordinates.
  ui::Rect aimed_rect() {
    const ui::Rect r = m().pointer->target();
    const ui::Vec2 at = m().to_global({r.x, r.y});
    return {at.x, at.y, r.w, r.h};
  }
  bool follow_to_pass() {
    return follow_pointer([this] { return state().won; });
  }
  // The victory plays out and the result card comes.
  bool result_card_shown() {
    for (int i = 0; i < 60 && game->overlay_kind != CardKind::result; ++i) wait(0.1);
    return game->overlay_kind == CardKind::result;
  }
  // One canvas for every picture: the field's target lives on it.
  std::unique_ptr<gfx::HeadlessCanvas> canvas = gfx::HeadlessCanvas::create(480, 920);
  void shot(const std::string& name) {
    frame();
    // The hand fades in over its first moment: shown as a player sees it.
    if (screen.get() && m().pointer && m().pointer->elapsed < 1.1f) m().pointer->elapsed = 1.1f;
    m().viewport.request_redraw();
    ASSERT_TRUE(canvas);
    canvas->set_reporter([](const std::string&) {});
    canvas->begin_frame(gfx::Color::rgb(0xc99a64));
    tree.draw(*canvas);
    canvas->end_frame();
    ASSERT_TRUE(canvas->save_png(picture_path(name)));
  }
};

}  // namespace cranklet::build_testing
