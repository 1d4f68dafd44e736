#pragma once
// The drawn icons of the pets: the paw of the pets tab and the three treats,
// on a 40 x 40 grid scaled to fit the smaller side and centred.
#include <string>
#include <string_view>

#include "ui/control.hpp"

namespace cranklet {

class PetIcon : public ui::Control {
 public:
  static constexpr float GRID = 40;
  explicit PetIcon(std::string kind);
  // Adds an icon that ignores the pointer; kinds "pets", "pet_crunch",
  // "pet_fish" and "pet_bites" (anything else draws nothing).
  static PetIcon* place(ui::Control& parent, const ui::Rect& rect, std::string_view kind);

  const std::string& kind() const { return _kind; }
  void draw(gfx::Canvas& canvas) override;
  const char* accessibility_role() const override { return "image"; }

 private:
  std::string _kind;
};

}  // namespace cranklet
