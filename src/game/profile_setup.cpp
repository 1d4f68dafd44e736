/*
 * Builds a modal card with a name field, a grid of avatar tiles and its buttons, and hands the
 * result to a callback. The owner calls present after adding the card; that stores the callbacks,
 * creates the controls and selects the starting avatar. Tapping a tile changes only the selection
 * and the tile colours. Pressing ready or submitting the name field runs save, which passes the
 * trimmed name and the selection on, and a refusal leaves the card standing with an error line.
 */
#include "game/profile_setup.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/profile_avatars.hpp"
#include "platform/text.hpp"

namespace cranklet {

using field::GarageUi;

namespace {
constexpr gfx::Color VEIL{0.09f, 0.06f, 0.04f, 0.74f};
constexpr gfx::Color ERROR_INK = gfx::Color::rgb(0xa44931);

std::string trimmed(const std::string& s) {
  // Only ASCII blanks are cut, so the bytes of multi-byte UTF-8 letters are left whole. For "  Ana
  // " the bounds end at 2 and 5, giving "Ana"; a text of blanks alone gives an empty one.
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && blank(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
}  // namespace

ProfileSetup::ProfileSetup() { mouse_filter = ui::MouseFilter::stop; }

// The harlequin is avatar 2 but sits on the last tile, 27, so the engineers move up one place:
// slot 2 shows avatar 3 and slot 26 shows avatar 27.
int ProfileSetup::avatar_of_slot(int slot) {
  if (slot <= 1) return slot;
  if (slot == COLUMNS * ROWS - 1) return ProfileAvatars::HARLEQUIN;
  return slot + 1;
}

// The inverse of avatar_of_slot; the two must change together.
int ProfileSetup::slot_of_avatar(int avatar) {
  if (avatar <= 1) return avatar;
  if (avatar == ProfileAvatars::HARLEQUIN) return COLUMNS * ROWS - 1;
  return avatar - 1;
}

void ProfileSetup::draw(gfx::Canvas& canvas) { canvas.draw_rect({0, 0, size().x, size().y}, tinted(VEIL)); }

void ProfileSetup::lay_out(const ui::Rect& area) {
  set_rect(area);
  // The panel exists only once present has run; before that just the card's own rectangle is set.
  // Rounding keeps it on whole units: an area of 480 by 854 puts it at (20, 206).
  if (_panel)
    _panel->set_position({std::round((area.w - PANEL_W) / 2), std::round((area.h - PANEL_H) / 2)});
}

void ProfileSetup::present(const ui::Rect& area, Say title, std::string placeholder, Received received,
                           std::function<void()> cancel, std::string initial_name, int initial_avatar) {
  _say = std::move(title);
  _received = std::move(received);
  _cancel = std::move(cancel);
  cancellable = static_cast<bool>(_cancel);
  auto* panel = GarageUi::panel(*this, {0, 0, PANEL_W, PANEL_H});
  panel->mouse_filter = ui::MouseFilter::stop;
  // Must be stored before lay_out, which centres the panel only through this pointer.
  _panel = panel;
  lay_out(area);

  auto* heading = GarageUi::text(*panel, {20, 14, PANEL_W - 40, 34}, _say("profile_setup"), 24, GarageUi::INK, true);
  heading->set_font(gfx::Font::bold_of(24));
  GarageUi::text(*panel, {24, 54, PANEL_W - 48, 24}, _say("profile_name"), 16, GarageUi::INK);
  name_field = panel->add<ui::LineEdit>();
  name_field->set_rect({24, 80, PANEL_W - 48, 44});
  name_field->set_max_length(MAX_NAME);
  name_field->placeholder = std::move(placeholder);
  name_field->accessibility_name = _say("profile_name");
  name_field->set_font(gfx::Font::of(19));
  name_field->text_color = GarageUi::INK;
  name_field->style_normal = GarageUi::style(GarageUi::CREAM, 10, false);
  name_field->style_focus = GarageUi::style(GarageUi::CREAM, 10, false);
  name_field->style_focus.border = GarageUi::TEAL;
  name_field->padding = 10;
  name_field->set_text(initial_name);
  name_field->text_submitted.connect(*this, [this](const std::string&) { save(); });

  GarageUi::text(*panel, {24, 130, PANEL_W - 48, 24}, _say("profile_avatar"), 16, GarageUi::INK);
  // Seven tiles and six gaps make 378, leaving 31 on the left. The fourth row ends at 158 + 3 * 55
  // + 48 = 371, just above the error line at 372.
  const float grid_w = COLUMNS * TILE + (COLUMNS - 1) * TILE_GAP;
  const float left = std::round((PANEL_W - grid_w) / 2);
  for (int slot = 0; slot < COLUMNS * ROWS; ++slot) {
    const int avatar = avatar_of_slot(slot);
    const ui::Rect r{left + float(slot % COLUMNS) * (TILE + TILE_GAP), 158 + float(slot / COLUMNS) * (TILE + TILE_GAP),
                     TILE, TILE};
    auto* b = GarageUi::button(*panel, r, "", [this, avatar] { select(avatar); }, GarageUi::TEAL, 14, 9);
    b->accessibility_name = _say("profile_avatar") + " " + std::to_string(slot + 1);
    ProfileAvatars::draw(*b, {2, 2, TILE - 4, TILE - 4}, avatar);
    // Stored by avatar number, not by slot, because select compares the index with the chosen
    // avatar.
    tiles[std::size_t(avatar)] = b;
  }
  error_line = GarageUi::text(*panel, {24, 372, PANEL_W - 48, 20}, "", 15, ERROR_INK, true);

  const float y = 392, h = 42;
  if (cancellable) {
    const float w = (PANEL_W - 48 - 12) / 2;
    auto* c = GarageUi::button(*panel, {24, y, w, h}, _say("cancel"), [this] {
      // The call runs on a copy, since the callback may close the card that owns the original.
      if (auto f = _cancel) f();
    });
    c->accessibility_name = _say("cancel");
    auto* ready = GarageUi::button(*panel, {24 + w + 12, y, w, h}, _say("profile_ready"), [this] { save(); },
                                   GarageUi::GOLD);
    ready->accessibility_name = _say("profile_ready");
  } else {
    auto* ready =
        GarageUi::button(*panel, {24, y, PANEL_W - 48, h}, _say("profile_ready"), [this] { save(); }, GarageUi::GOLD);
    ready->accessibility_name = _say("profile_ready");
  }
  // Comes after the grid is filled, because select colours the tiles that exist at that moment.
  select(std::clamp(initial_avatar, 0, ProfileAvatars::COUNT - 1));
}

void ProfileSetup::select(int avatar) {
  selected = std::clamp(avatar, 0, ProfileAvatars::COUNT - 1);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    ui::Button* b = tiles[i];
    if (!b) continue;
    const gfx::Color face = int(i) == selected ? GarageUi::GOLD : GarageUi::TEAL;
    b->style_normal = GarageUi::style(face, 9);
    b->style_hover = GarageUi::style(face.lightened(0.14f), 9);
    b->style_pressed = GarageUi::style(face.darkened(0.14f), 9, false);
  }
}

bool ProfileSetup::save() {
  if (!_received) return false;
  // The receiver may close the card; what it needs is copied first.
  const std::string name = trimmed(name_field ? name_field->text() : std::string());
  // The handle tells after the call whether the card still exists; the error line is touched only
  // if it does.
  ui::Handle<ProfileSetup> self(this);
  const std::string error = _say ? _say("save_error") : std::string("save_error");
  auto received = _received;
  const bool ok = received(name, selected);
  if (!ok) {
    if (ProfileSetup* s = self.get(); s && s->error_line) s->error_line->set_text(error);
  }
  return ok;
}

}  // namespace cranklet
