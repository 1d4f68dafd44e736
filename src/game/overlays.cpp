/*
 * Paints the row of stars for a finished run and builds the failure card with its two icon
 * buttons. The card's widgets are made once, in the constructor; layout later places the card
 * around centre and hands over the focus. The buttons only emit a signal each, so what follows a
 * press is up to the owner.
 */
#include "game/overlays.hpp"

#include <array>
#include <cmath>

#include "canvas/canvas.hpp"
#include "field/garage_ui.hpp"
#include "model/mentor_portraits.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

// Points alternate between the full radius and 0.52 of it, stepping 36 degrees from straight up,
// so r = 22 puts the inner corners at 11.44.
std::array<gfx::Vec2, 10> star_points(gfx::Vec2 c, float r) {
  std::array<gfx::Vec2, 10> out;
  for (int i = 0; i < 10; ++i) {
    const float a = -1.5707963f + float(i) * 0.62831853f;
    const float k = i % 2 == 0 ? r : r * 0.52f;
    out[std::size_t(i)] = {c.x + k * std::cos(a), c.y + k * std::sin(a)};
  }
  return out;
}

constexpr gfx::Color FAILURE_SHADE{0.17f, 0.10f, 0.06f, 0.55f};

}  // namespace

Rating::Rating(int earned_) : earned(earned_) { mouse_filter = ui::MouseFilter::ignore; }

void Rating::draw(gfx::Canvas& canvas) {
  const gfx::Vec2 mid{size().x / 2, size().y / 2 + 1};
  for (int i = 0; i < 3; ++i) {
    const gfx::Vec2 c{mid.x + float(i - 1) * STEP, mid.y};
    // A count below zero leaves all three stars dull and one above three turns all three gold, so
    // earned needs no clamping.
    if (i < earned) {
      canvas.draw_polygon(star_points({c.x, c.y + 3}, RADIUS), tinted(gfx::Color::rgb(0x6c4330)));
      canvas.draw_polygon(star_points(c, RADIUS), tinted(gfx::Color::rgb(0xbb752e)));
      const auto face = star_points({c.x, c.y - 0.7f}, 19);
      std::array<gfx::Color, 10> colours;
      for (std::size_t k = 0; k < face.size(); ++k) {
        // The tip of the face lies at c.y - 19.7, where t is 0. Its lowest points are about 15.4
        // below the face's centre, which gives t near 0.90.
        const float t = std::clamp((face[k].y - (c.y - 19.7f)) / 38.0f, 0.0f, 1.0f);
        colours[k] = tinted(gfx::Color::rgb(0xffe395).blended(gfx::Color::rgb(0xe99e42), t));
      }
      canvas.draw_colored_polygon(face, colours);
      canvas.draw_line({c.x - 9, c.y - 4}, {c.x - 4, c.y - 10}, tinted(gfx::Color::rgb(0xfff5c5)), 1.6f);
      canvas.draw_polyline(star_points(c, RADIUS), tinted(GarageUi::INK), 2, true);
    } else {
      canvas.draw_polygon(star_points({c.x, c.y + 2}, RADIUS), tinted(gfx::Color::rgb(0xfff4d1)));
      canvas.draw_polygon(star_points(c, RADIUS), tinted(gfx::Color::rgb(0xb69471)));
      canvas.draw_polygon(star_points({c.x, c.y + 1}, 19), tinted(gfx::Color::rgb(0xcfb28e)));
      canvas.draw_polyline(star_points(c, RADIUS), tinted(gfx::Color::rgb(0x947349)), 2, true);
    }
  }
}

FailureOverlay::FailureOverlay(std::string restart_label, std::string edit_label) {
  mouse_filter = ui::MouseFilter::stop;
  _card = GarageUi::panel(*this, {0, 0, CARD_W, CARD_H}, GarageUi::WOOD, 18);
  _card->mouse_filter = ui::MouseFilter::stop;
  auto* paper = GarageUi::panel(*_card, {10, 10, CARD_W - 20, CARD_H - 20}, GarageUi::PAPER, 12);
  GarageUi::screws(*_card, {0, 0, CARD_W, CARD_H});
  GarageUi::picture(*paper, {24, 12, CARD_W - 68, 170}, GarageUi::art(MentorPortraits::texture("crying")));
  const float y = CARD_H - 20 - 16 - BUTTON_H;
  const float gap = 20;
  // Centres the pair in the 268 wide paper: (268 - 156 - 20) / 2 = 46. The second button then runs
  // from 144 to 222, leaving 46 on the right too.
  const float x0 = (CARD_W - 20 - 2 * BUTTON_W - gap) / 2;
  _restart = GarageUi::button(*paper, {x0, y, BUTTON_W, BUTTON_H}, "", [this] { restart_requested.emit(); });
  _edit = GarageUi::button(*paper, {x0 + BUTTON_W + gap, y, BUTTON_W, BUTTON_H}, "", [this] { edit_requested.emit(); },
                           GarageUi::GOLD);
  GarageUi::pictogram(*_restart, {(BUTTON_W - 30) / 2, (BUTTON_H - 30) / 2, 30, 30}, "restart");
  GarageUi::pictogram(*_edit, {(BUTTON_W - 30) / 2, (BUTTON_H - 30) / 2, 30, 30}, "edit");
  // The buttons carry a pictogram and no text, so the label lives on only as tooltip and
  // accessibility name.
  _restart->tooltip = _restart->accessibility_name = std::move(restart_label);
  _edit->tooltip = _edit->accessibility_name = std::move(edit_label);
  for (ui::Button* b : {_restart, _edit}) b->focus_mode = ui::FocusMode::all;
  const auto arrows = [](ui::Button* self, ui::Button* other) {
    self->gui_input.connect(*self, [other](ui::InputEvent& e) {
      if (e.kind != ui::EventKind::key || !e.pressed) return;
      // With two buttons, either direction leads to the other one. Up and down are marked handled
      // without moving, which keeps the focus on the pair; other keys, such as accept, pass
      // through.
      if (e.key == ui::Key::left || e.key == ui::Key::right || e.key == ui::Key::tab) {
        other->grab_focus();
        e.handled = true;
      } else if (e.key == ui::Key::up || e.key == ui::Key::down) {
        e.handled = true;
      }
    });
  };
  arrows(_restart, _edit);
  arrows(_edit, _restart);
}

void FailureOverlay::layout() {
  _card->set_position({std::round(centre.x - CARD_W / 2), std::round(centre.y - 142)});
  // Taken once, at the first layout inside the tree, so a later layout does not pull the focus
  // back from the restart button.
  if (!_focused && is_inside_tree()) {
    _focused = true;
    _edit->grab_focus();
  }
}

void FailureOverlay::draw(gfx::Canvas& canvas) { canvas.draw_rect({0, 0, size().x, size().y}, tinted(FAILURE_SHADE)); }

}  // namespace cranklet
