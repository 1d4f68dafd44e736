#pragma once
// Where the portraits of one line's speakers stand on the story stage.
#include <span>
#include <vector>

#include "json/json.hpp"

namespace cranklet {

struct StoryRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const StoryRect&) const = default;
};

struct StoryPortraitLayout {
  // One rectangle per participant, in stage widths: x is the left edge, y
  // the lift above the stage's lower edge, height always 1. The player is
  // never drawn and gets an empty rectangle.
  static std::vector<StoryRect> slots(std::span<const Json> participants);

  // The portrait's rectangle in pixels (y grows downward): standing on the
  // stage's lower edge raised by the slot's lift, 1.13 times as tall as wide,
  // and never taller than the room between the stage's top and its own
  // (raised) bottom.
  static StoryRect bounds(const StoryRect& slot, const StoryRect& stage);
};

}  // namespace cranklet
