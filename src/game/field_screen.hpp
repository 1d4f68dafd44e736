#pragma once
// What the game screen asks of the field screen of a field page (the lesson
// screen on "lesson", the free build screen on the other field pages). The
// build screens implement it; until they exist a plain stand-in does.
#include <optional>
#include <string>
#include <vector>

#include "model/part_record.hpp"
#include "ui/control.hpp"

namespace cranklet {

class Game;
class FunnelBoard;

// How a rebuild asks for the field screen of its page.
struct FieldRequest {
  enum class Kind { machine, free } kind = Kind::free;
  std::string page;
  int number = 0;
  float height = 920;
  PartDefinition definition;  // the tried definition on "trial"
  bool opus = false;
};

class FieldScreen : public ui::Control {
 public:
  FieldScreen() { mouse_filter = ui::MouseFilter::ignore; }
  // The camera's vertical offset, when the level loaded and the screen has one.
  virtual std::optional<float> camera_offset() const { return std::nullopt; }
  virtual void set_camera_offset(float /*offset*/) {}
  virtual void start_overview() {}
  virtual void stop_overview() {}
  // The field picture, in the screen's own coordinates.
  virtual ui::Rect field_rect() const { return {0, 0, size().x, size().y}; }
  // Closes the first open sheet, menu or tool; false when nothing was open.
  virtual bool dismiss_sheet() { return false; }
  // The author's reference solution, as the player's parts (and their wires
  // on the free build screen).
  virtual void use_reference(const std::vector<PartRecord>& /*parts*/, const Json& /*wires*/) {}
  // The board the funnel hints drive, when the screen has one.
  virtual FunnelBoard* funnel_board() { return nullptr; }
  virtual bool running() const { return false; }
  virtual bool won() const { return false; }
  // Stands as just cleared: won, with its status line and controls redrawn
  // for it (the story preview shows a level's "after_clear" so).
  virtual void show_won() {}
  // The two-finger part transform, driven by the touch router.
  virtual bool _begin_transform(ui::Vec2 /*first*/, ui::Vec2 /*second*/) { return false; }
  virtual void _update_transform(ui::Vec2 /*first*/, ui::Vec2 /*second*/) {}
  virtual void _finish_transform(bool /*canceled*/) {}
};

}  // namespace cranklet
