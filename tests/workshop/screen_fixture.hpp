#pragma once
// The workshop's level screen on a bare control tree: a temporary per-user
// folder, frames ended by hand, controls found by their accessible names,
// taps fed through the tree's router, pictures drawn headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "canvas/sdl_canvas.hpp"
#include "platform/temp_dir.hpp"  // tests/platform
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/tree.hpp"
#include "workshop/workshop.hpp"

namespace cranklet::testing {

struct ScreenFixture : ::testing::Test {
  TempDir dir;
  std::unique_ptr<ui::UiTree> tree;
  Workshop* ws = nullptr;
  std::unique_ptr<gfx::HeadlessCanvas> canvas;
  // The author's pack library handed to the next open (empty: stock only).
  Json library = Json::array();
  // The hosting page handed to the next open (none: a desktop build).
  page::Bridge* page = nullptr;

  void open(ui::Vec2 size = {1280, 900}, const std::string& locale = "ru_RU.UTF-8", bool touch = false) {
    ws = nullptr;
    tree = std::make_unique<ui::UiTree>(size);
    WorkshopServices services;
    services.user_dir = dir.path();
    services.locale = locale;
    services.touch_input = touch;
    services.library = library;
    services.page = page;
    ws = tree->root().add<Workshop>(std::move(services));
    ws->start();
    frame();
  }
  void resize(ui::Vec2 size) {
    tree->set_size(size);
    frame();
  }
  void frame() {
    tree->update_layout();
    tree->end_frame();
    tree->update_layout();
  }
  // The visible control whose accessible name is the text, or null.
  ui::Control* find(const std::string& name, ui::Control* from = nullptr) {
    ui::Control& c = from ? *from : tree->root();
    if (!c.visible() || c.is_queued_for_free()) return nullptr;
    if (c.accessible_name() == name) return &c;
    for (std::size_t i = c.child_count(); i-- > 0;)
      if (ui::Control* hit = find(name, c.child(i))) return hit;
    return nullptr;
  }
  ui::Button* button(const std::string& name) { return dynamic_cast<ui::Button*>(find(name)); }
  void tap_at(ui::Vec2 p) {
    tree->feed(ui::InputEvent::mouse_press(p));
    tree->feed(ui::InputEvent::mouse_release(p));
    frame();
  }
  // Scrolls the control into view first, then taps its middle.
  bool tap(const std::string& name) {
    ui::Control* c = find(name);
    if (!c) return false;
    // Every scroll area around it brings it into view, the inner ones first.
    for (ui::Control* up = c->parent(); up; up = up->parent())
      if (auto* scroll = dynamic_cast<ui::ScrollContainer*>(up)) {
        scroll->ensure_visible(c);
        frame();
      }
    frame();
    c = find(name);
    if (!c) return false;
    const ui::Rect r = c->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
    return true;
  }
  void shot(const std::string& name) {
    frame();
    const ui::Vec2 size = tree->size();
    if (!canvas || canvas->pixel_width() != int(size.x) || canvas->pixel_height() != int(size.y))
      canvas = gfx::HeadlessCanvas::create(int(size.x), int(size.y), 1);
    ASSERT_TRUE(canvas);
    canvas->begin_frame(gfx::Color::rgb(0xff00ff));
    tree->draw(*canvas);
    canvas->end_frame();
    std::filesystem::create_directories(CRANKLET_WORKSHOP_PICTURES_DIR);
    const std::string file = std::string(CRANKLET_WORKSHOP_PICTURES_DIR) + "/" + name + ".png";
    ASSERT_TRUE(canvas->save_png(file)) << file;
    // The backdrop covers the whole window.
    EXPECT_NE(canvas->pixel(2, int(size.y) - 2), gfx::Color::rgb(0xff00ff)) << name;
  }
};

}  // namespace cranklet::testing
