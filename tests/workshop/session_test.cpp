// A whole authoring session through the control tree: real controls found
// by name, synthetic pointer events on the field, the run console's
// buttons, and a restart on the same folder.
#include "field/field_camera.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/radial_menu.hpp"
#include "game/build/run_console.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "screen_fixture.hpp"
#include "simulation/run.hpp"
#include "simulation/test_player.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet::testing {
namespace {

namespace t = workshop_text;
using geometry::Vec2;

struct Session : ScreenFixture {
  // The root point over a field point.
  ui::Vec2 screen_of(Vec2 at) {
    ui::Control* picture = find("Поле уровня");
    EXPECT_NE(picture, nullptr);
    if (!picture) return {};
    const ui::Vec2 local = ws->camera().picture_at({float(at.x), float(at.y)}, picture->size());
    const ui::Rect r = picture->global_rect();
    return {r.x + local.x, r.y + local.y};
  }
  void press_field(Vec2 at) { tree->feed(ui::InputEvent::mouse_press(screen_of(at))); }
  void move_field(Vec2 at) { tree->feed(ui::InputEvent::mouse_move(screen_of(at))); }
  void release_field(Vec2 at) {
    tree->feed(ui::InputEvent::mouse_release(screen_of(at)));
    frame();
  }
  void tap_field(Vec2 at) {
    press_field(at);
    release_field(at);
  }
  // A drag in steps, as a hand moves.
  void drag_field(Vec2 from, Vec2 to) {
    press_field(from);
    for (int i = 1; i <= 8; ++i) move_field(from + (to - from) * (i / 8.0));
    release_field(to);
  }
  void tap_control(ui::Control* c) {
    ASSERT_NE(c, nullptr);
    const ui::Rect r = c->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
  }
  RunConsole* console() { return ws->_run_console.get(); }
  // Taps the petal of the open picker whose title or id is the text.
  bool tap_petal(const std::string& text) {
    RadialMenu* menu = ws->_parts_radial.get();
    if (!menu) return false;
    const auto& choices = menu->choices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (!menu->shown(int(i)) || (choices[i].title != text && choices[i].id != text)) continue;
      tap_at(menu->to_global(menu->art_center(int(i))));
      return true;
    }
    return false;
  }
  void step(int ticks) {
    for (int i = 0; i < ticks; ++i) ws->viewport_2d().step();
    tree->tick(float(ticks) / 60.0f);
    frame();
  }
  PartRecord part(const std::string& id) { return ws->_lookup(id) ? *ws->_lookup(id) : PartRecord(); }
};

TEST_F(Session, BuildUndoTestAndRunThenReadBack) {
  open({1280, 1000});
  ASSERT_TRUE(tap("Новый уровень"));
  EXPECT_EQ(ws->status_text, t::BLANK_NOTE);

  // A ramp and a ball from the palette.
  ASSERT_TRUE(tap("Длинный желоб   ·   3"));
  EXPECT_EQ(ws->status_text, "Нажмите на поле, чтобы установить «Длинный желоб».");
  move_field({240, 296});
  ASSERT_TRUE(ws->draft.has_value());  // the ghost follows the pointer
  tap_field({240, 296});
  const std::string ramp = ws->selected;
  ASSERT_FALSE(ramp.empty());
  EXPECT_EQ(Catalog::position(part(ramp)), (Vec2{240, 288}));  // on the half-cell grid
  // The ball from the radial picker: its category, then the ball.
  ASSERT_TRUE(tap("Детали"));
  ASSERT_TRUE(ws->_parts_radial);
  ASSERT_TRUE(tap_petal("Фигуры"));
  ASSERT_TRUE(tap_petal("ball"));
  EXPECT_FALSE(ws->_parts_radial);
  EXPECT_EQ(ws->placing, "ball");
  // A tap that slid a few pixels still places; a longer slide pans only.
  press_field({120, 500});
  move_field({123, 503});
  release_field({123, 503});
  const std::string ball = ws->selected;
  EXPECT_NE(ball, ramp);
  EXPECT_EQ(ws->level().parts.size(), 4u);

  // Drag the ramp by a cell; a drag of at most 5 units is no move.
  const Vec2 ramp_at = Catalog::position(part(ramp));
  drag_field(ramp_at, ramp_at + Vec2{4, 2});
  EXPECT_EQ(Catalog::position(part(ramp)), ramp_at);
  drag_field(ramp_at, ramp_at + Vec2{48, 0});
  EXPECT_EQ(Catalog::position(part(ramp)), (ramp_at + Vec2{48, 0}));
  EXPECT_EQ(ws->selected, ramp);

  // Resize it by its handle.
  const PartRecord before = part(ramp);
  const std::vector<Vec2> handles = Catalog::resize_handles(before);
  ASSERT_FALSE(handles.empty());
  const Vec2 handle = Catalog::position(before) + handles.front().rotated(Catalog::angle_radians(before));
  const Vec2 outward = handles.front().normalized().rotated(Catalog::angle_radians(before));
  press_field(handle);
  ASSERT_TRUE(ws->size_drag.has_value());
  for (int i = 1; i <= 6; ++i) move_field(handle + outward * (10.0 * i));
  release_field(handle + outward * 60.0);
  EXPECT_GT(json::int_or(part(ramp).data, "size_step", 0), 0);
  shot("session-resized");

  // Rotate and set a material through the inspector.
  ASSERT_TRUE(tap("+15°"));
  EXPECT_EQ(json::number_or(part(ramp).data, "angle", 0), 30);
  ui::Control* material = find("Дерево");
  tap_control(material);
  ASSERT_TRUE(tap("Металл"));
  EXPECT_EQ(json::string_or(part(ramp).data, "material", ""), "metal");
  const std::string settled = LevelData::dump(ws->_authored_level());

  // Three undos: the material, the angle and the size again as before.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tap("Отменить"));
  EXPECT_EQ(json::string_or(part(ramp).data, "material", ""), "wood");
  EXPECT_EQ(json::number_or(part(ramp).data, "angle", 0), 15);
  EXPECT_EQ(json::int_or(part(ramp).data, "size_step", 0), 0);
  EXPECT_EQ(ws->status_text, t::UNDONE);
  EXPECT_NE(LevelData::dump(ws->_authored_level()), settled);

  // A recorded test: play, pause, move a part while paused, resume, stop.
  ASSERT_NE(console(), nullptr);
  tap_control(console()->toggle_button);
  ASSERT_TRUE(ws->test_player->active());
  EXPECT_TRUE(ws->test_player->playing);
  EXPECT_EQ(ws->status_text, t::TEST_PLAYING);
  step(30);
  EXPECT_TRUE(ws->_run_blocks_editing());
  tap_control(console()->toggle_button);
  EXPECT_FALSE(ws->test_player->playing);
  EXPECT_EQ(ws->status_text, t::TEST_PAUSED);
  EXPECT_FALSE(ws->_run_blocks_editing());
  const Vec2 rail = Catalog::position(part(ramp));
  drag_field(rail, rail + Vec2{-48, 0});
  EXPECT_EQ(Catalog::position(part(ramp)), (rail + Vec2{-48, 0}));
  // The paused test took the edited layout.
  EXPECT_EQ(Catalog::position(ws->test_player->visible_part(part(ramp))), (rail + Vec2{-48, 0}));
  tap_control(console()->toggle_button);
  EXPECT_TRUE(ws->test_player->playing);
  step(10);
  tap_control(console()->stop_button);
  EXPECT_FALSE(ws->test_player->active());
  EXPECT_EQ(ws->status_text, t::TEST_STOPPED);
  EXPECT_EQ(ws->run, nullptr);

  // A plain run of the example to its score, with the launch cover kept open.
  ASSERT_TRUE(tap("Пример"));
  ASSERT_TRUE(tap("Крышка «Пуска» открыта"));
  EXPECT_TRUE(ws->_keep_cover_open);
  tap_control(ws->play.get());
  ASSERT_NE(ws->run, nullptr);
  EXPECT_EQ(ws->status_text, t::RUN_GOING);
  EXPECT_TRUE(ws->_run_blocks_editing());
  for (int i = 0; i < 60 * 40 && ws->run->running; i += 60) step(60);
  EXPECT_FALSE(ws->run->running);
  EXPECT_GE(ws->last_score, 0) << ws->status_text;
  EXPECT_NE(ws->status_text.find("Зачтено"), std::string::npos);
  EXPECT_NE(ws->score_text().find("   " + std::to_string(ws->last_score)), std::string::npos);
  shot("session-run-ended");
  // The ended run blocks edits until «Сброс».
  const std::size_t parts = ws->level().parts.size();
  ws->_remove_selected();
  EXPECT_EQ(ws->level().parts.size(), parts);
  ASSERT_TRUE(tap("Сброс"));
  EXPECT_EQ(ws->status_text, t::RUN_RESET);
  EXPECT_EQ(ws->last_score, -1);

  // A restart on the same folder reads the last accepted state back.
  const std::string accepted = LevelData::dump(ws->_authored_level());
  open({1280, 1000});
  EXPECT_EQ(LevelData::dump(ws->admin_level), accepted);
  EXPECT_TRUE(ws->_keep_cover_open);
}

TEST_F(Session, EscapeRightButtonAndKeys) {
  open({1280, 1000});
  ASSERT_TRUE(tap("Новый уровень"));
  ASSERT_TRUE(tap("Домино   ·   1"));
  tap_field({240, 400});
  EXPECT_EQ(ws->placing, "domino");  // the domino keeps its tool
  tree->feed(ui::InputEvent::key_press(ui::Key::escape));
  tree->feed(ui::InputEvent::key_release(ui::Key::escape));
  frame();
  EXPECT_EQ(ws->placing, "");
  EXPECT_EQ(ws->status_text, t::IDLE);
  ASSERT_TRUE(tap("Домино   ·   1"));
  tree->feed(ui::InputEvent::mouse_press(screen_of({300, 400}), ui::MouseButton::right));
  frame();
  EXPECT_EQ(ws->placing, "");
  // A press in the margin beside the field does nothing.
  const ui::Rect surface = find("Поле уровня")->global_rect();
  tap_at({surface.x - 30, surface.y + 100});
  // Delete removes the selection; a held key's repeats are ignored.
  const std::size_t count = ws->level().parts.size();
  ws->selected = ws->level().parts.back().id();
  ui::InputEvent repeat = ui::InputEvent::key_press(ui::Key::del);
  repeat.echo = true;
  tree->feed(repeat);
  EXPECT_EQ(ws->level().parts.size(), count);
  tree->feed(ui::InputEvent::key_press(ui::Key::del));
  tree->feed(ui::InputEvent::key_release(ui::Key::del));
  frame();
  EXPECT_EQ(ws->level().parts.size(), count - 1);
  EXPECT_EQ(ws->status_text, t::REMOVED);
}

// Pictures of the board while placing (a ghost where it fits, a red one
// where it does not) and halfway through a size drag.
TEST_F(Session, GhostsAndASizeDragArePictured) {
  open({1280, 1000});
  ASSERT_TRUE(tap("Новый уровень"));
  ASSERT_TRUE(tap("Длинный желоб   ·   3"));
  tap_field({240, 296});
  const std::string ramp = ws->selected;
  ASSERT_FALSE(ramp.empty());
  ASSERT_TRUE(tap("Длинный желоб   ·   3"));
  move_field({240, 520});
  frame();
  ASSERT_TRUE(ws->draft.has_value());
  EXPECT_TRUE(ws->board().valid_draft);
  shot("placing-ghost");
  move_field(Catalog::position(part(ramp)));
  frame();
  ASSERT_TRUE(ws->draft.has_value());
  EXPECT_FALSE(ws->board().valid_draft);
  shot("placing-invalid-ghost");
  tree->feed(ui::InputEvent::mouse_press(screen_of({240, 520}), ui::MouseButton::right));
  frame();
  ASSERT_EQ(ws->placing, "");

  tap_field(Catalog::position(part(ramp)));
  ASSERT_EQ(ws->selected, ramp);
  const PartRecord before = part(ramp);
  const Vec2 handle = Catalog::position(before) + Catalog::resize_handles(before).front().rotated(
                                                      Catalog::angle_radians(before));
  const Vec2 outward = Catalog::resize_handles(before).front().normalized().rotated(Catalog::angle_radians(before));
  press_field(handle);
  ASSERT_TRUE(ws->size_drag.has_value());
  for (int i = 1; i <= 5; ++i) move_field(handle + outward * (10.0 * i));
  frame();
  EXPECT_TRUE(ws->board().resizing);
  shot("size-drag");
  release_field(handle + outward * 50.0);
  EXPECT_GT(json::int_or(part(ramp).data, "size_step", 0), 0);
}

// A press that travels at most 8 px is still a tap and places; farther, it
// only pans.
TEST_F(Session, APlacingTapMayTravelEightPixels) {
  open({1280, 1000});
  ASSERT_TRUE(tap("Новый уровень"));
  ASSERT_TRUE(tap("Домино   ·   1"));
  struct Case {
    float travel;
    bool places;
  };
  int column = 0;
  for (const Case& c : {Case{0, true}, Case{8, true}, Case{8.5f, false}, Case{20, false}}) {
    SCOPED_TRACE(c.travel);
    const std::size_t count = ws->level().parts.size();
    const ui::Vec2 from = screen_of({72.0 + 72.0 * column++, 400});
    const ui::Vec2 to{from.x + c.travel, from.y};
    tree->feed(ui::InputEvent::mouse_press(from));
    tree->feed(ui::InputEvent::mouse_move(to));
    tree->feed(ui::InputEvent::mouse_release(to));
    frame();
    EXPECT_EQ(ws->level().parts.size(), count + (c.places ? 1 : 0));
    EXPECT_EQ(ws->placing, "domino");
  }
}

TEST_F(Session, TouchInputShowsNoHandles) {
  open({1280, 1000}, "ru_RU.UTF-8", true);
  EXPECT_FALSE(ws->board().mouse_handles);
  ASSERT_TRUE(tap("Новый уровень"));
  ASSERT_TRUE(tap("Длинный желоб   ·   3"));
  tap_field({240, 300});
  const std::string ramp = ws->selected;
  const PartRecord placed = part(ramp);
  const Vec2 handle = Catalog::position(placed) + Catalog::resize_handles(placed).front().rotated(
                                                     Catalog::angle_radians(placed));
  EXPECT_FALSE(ws->_pick_size_handle(handle).has_value());
  ASSERT_TRUE(tap("+"));  // the size buttons still resize
  EXPECT_EQ(json::int_or(part(ramp).data, "size_step", 0), 1);
}

}  // namespace
}  // namespace cranklet::testing
