#pragma once
// The profile card: a modal card over the whole window in which a player
// names a profile and picks one of the 28 avatars. The game screen opens it
// at the first start, to edit the active profile and for a new playthrough.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/button.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

namespace cranklet {

class ProfileSetup : public ui::Control {
 public:
  static constexpr float PANEL_W = 440, PANEL_H = 442;
  static constexpr int COLUMNS = 7, ROWS = 4;
  static constexpr float TILE = 48, TILE_GAP = 7;
  static constexpr std::size_t MAX_NAME = 40;

  using Say = std::function<std::string(std::string_view)>;
  // Answers whether the profile was saved.
  using Received = std::function<bool(const std::string& name, int avatar)>;

  ProfileSetup();
  // Builds the card over `area`; `cancel`, when given, makes it cancellable.
  void present(const ui::Rect& area, Say title, std::string placeholder, Received received,
               std::function<void()> cancel = nullptr, std::string initial_name = "", int initial_avatar = 0);
  // Places the card over a new area (the window changed size).
  void lay_out(const ui::Rect& area);

  // The avatar shown on tile slot s: the mentor and the cat first, the
  // engineers 3..27 next and the harlequin last.
  static int avatar_of_slot(int slot);
  static int slot_of_avatar(int avatar);

  bool cancellable = false;
  int selected = 0;
  std::array<ui::Button*, 28> tiles{};  // by avatar number
  ui::LineEdit* name_field = nullptr;
  ui::Label* error_line = nullptr;

  void select(int avatar);
  // The card's save: true when the receiver took it.
  bool save();
  void draw(gfx::Canvas& canvas) override;

 private:
  Say _say;
  Received _received;
  std::function<void()> _cancel;
  ui::Control* _panel = nullptr;
};

}  // namespace cranklet
