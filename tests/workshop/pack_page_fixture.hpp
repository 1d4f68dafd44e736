#pragma once
// The pack page on the workshop's level screen, driven through the control
// tree: buttons tapped, lines typed into, list rows chosen from their popups.
#include <gtest/gtest.h>

#include <string>

#include "field/field_camera.hpp"
#include "json/json.hpp"
#include "model/packs.hpp"
#include "platform/files.hpp"
#include "ui/edit.hpp"
#include "ui/file_dialog.hpp"
#include "ui/option_list.hpp"
#include "screen_fixture.hpp"
#include "workshop/pack_diff.hpp"
#include "workshop/pack_editor.hpp"
#include "workshop/pack_library.hpp"
#include "workshop/pack_review.hpp"

namespace cranklet::testing {

struct PackPageFixture : ScreenFixture {
  PackEditor& editor() { return ws->pack_editor(); }
  std::string draft_file() const { return dir.file("garage-draft-v1.json"); }
  std::string library_file() const { return dir.file(std::string(PackLibrary::FILE_NAME)); }
  void write_library(const Json& packs) const {
    ASSERT_TRUE(files::write_atomic(library_file(), json::dump_canonical(packs)));
  }
  // The level's packs as the draft holds them.
  Json level_packs() const {
    const Json* packs = json::find(ws->level().data, "packs");
    return packs ? *packs : Json();
  }
  Json level_pack(const std::string& id) const {
    for (const Json& pack : level_packs())
      if (json::string_or(pack, "id", "") == id) return pack;
    return Json();
  }
  bool level_enables(const std::string& id) const {
    const Json* enabled = json::find(ws->level().data, "enabled_packs");
    if (!enabled || !enabled->is_array()) return false;
    for (const Json& e : *enabled)
      if (e == id) return true;
    return false;
  }
  void open_packs() {
    ASSERT_TRUE(tap("Паки"));
    ASSERT_TRUE(editor().is_visible_in_tree());
  }
  // Taps into the line, replaces its text by typing and leaves it unsubmitted.
  void type_into(ui::LineEdit* edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->is_visible_in_tree());
    const ui::Rect r = edit->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
    ASSERT_TRUE(edit->has_focus());
    tree->feed(ui::InputEvent::key_press(ui::Key::a, ui::mods::ctrl));
    if (text.empty())
      tree->feed(ui::InputEvent::key_press(ui::Key::backspace));
    else
      tree->feed(ui::InputEvent::text_input(text));
    frame();
  }
  void tap_control(ui::Control* c) {
    ASSERT_NE(c, nullptr);
    for (ui::Control* up = c->parent(); up; up = up->parent())
      if (auto* scroll = dynamic_cast<ui::ScrollContainer*>(up)) {
        scroll->ensure_visible(c);
        frame();
      }
    const ui::Rect r = c->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
  }
  // Opens the list and taps the row of that caption in its popup.
  void choose(ui::OptionList* list, const std::string& row) {
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->disabled());
    tap_control(list);
    ASSERT_TRUE(list->is_open());
    // A choice may rebuild the form the list stands in.
    ui::Handle<ui::OptionList> held(list);
    ASSERT_TRUE(tap(row)) << row;
    if (held) {
      EXPECT_EQ(held->item(held->selected()).text, row);
    }
  }
  // Taps the field at a field point.
  void tap_field(geometry::Vec2 at) {
    ui::Control* picture = find("Поле уровня");
    ASSERT_NE(picture, nullptr);
    const ui::Vec2 local = ws->camera().picture_at({float(at.x), float(at.y)}, picture->size());
    const ui::Rect r = picture->global_rect();
    tap_at({r.x + local.x, r.y + local.y});
  }
  std::string picked(ui::OptionList* list) const {
    return list && list->selected() >= 0 ? list->item(list->selected()).text : "";
  }
};

}  // namespace cranklet::testing
