/*
 * Places portraits in two steps: slots in stage widths, then pixel rectangles for a given stage.
 * Slots match participants by index, which is why the undrawn player still takes an entry.
 */
#include "model/story_portrait_layout.hpp"

#include <algorithm>
#include <string>

namespace cranklet {
namespace {

bool is_player(const Json& participant) { return json::string_or(participant, "speaker", "") == "player"; }
bool on_right(const Json& participant) { return json::string_or(participant, "side", "") == "right"; }

}  // namespace

std::vector<StoryRect> StoryPortraitLayout::slots(std::span<const Json> participants) {
  std::vector<StoryRect> out;
  // Both sides are counted first, since width and lift depend on the totals.
  int left = 0;
  int right = 0;
  for (const Json& p : participants) {
    if (is_player(p)) continue;
    (on_right(p) ? right : left) += 1;
  }
  int seen_left = 0;
  int seen_right = 0;
  for (const Json& p : participants) {
    if (is_player(p)) {
      out.push_back({});
      continue;
    }
    const bool right_side = on_right(p);
    const int n = right_side ? right : left;
    // k counts from the stage edge inwards. Two on the right get x 0.41 with lift 0.1, then x 0.15
    // with lift 0.
    const int k = right_side ? seen_right++ : seen_left++;
    const double width = left + right == 1 ? 0.79 : (n > 1 ? 0.59 : 0.55);
    const double inset = n > 1 ? 0.26 * k : 0.0;
    const double lift = 0.1 * (n - k - 1);
    const double edge = right_side ? 1.0 - width - inset : inset;
    out.push_back({edge, lift, width, 1.0});
  }
  return out;
}

StoryRect StoryPortraitLayout::bounds(const StoryRect& slot, const StoryRect& stage) {
  const double w = stage.width;
  const double width = slot.width * w;
  const double bottom = stage.y + stage.height - slot.y * w;
  // The room is measured from the raised bottom: a raised portrait must not
  // reach above the stage.
  const double room = std::max(0.0, bottom - stage.y);
  // On a stage 1000 wide and 600 high, a lone portrait is 790 wide and its height of 892.7 is cut
  // to 600.
  const double height = std::min(width * 1.13, room);
  return {stage.x + slot.x * w, bottom - height, width, height};
}

}  // namespace cranklet
