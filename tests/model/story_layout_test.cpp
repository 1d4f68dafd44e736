// Where the speakers' portraits stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/story_data.hpp"
#include "model/story_portrait_layout.hpp"

namespace cranklet {
namespace {

// Keeps the order of the list, because slots are matched to participants by index.
std::vector<Json> speakers(std::initializer_list<std::pair<const char*, const char*>> list) {
  std::vector<Json> out;
  for (const auto& [speaker, side] : list) out.push_back(StoryData::new_participant(speaker, side));
  return out;
}

// Compares with a small tolerance, since the rectangles come from floating-point products such as
// 0.79 * 400 * 1.13.
void expect_rect(const StoryRect& r, double x, double y, double w, double h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 1e-9) << what;
  EXPECT_NEAR(r.y, y, 1e-9) << what;
  EXPECT_NEAR(r.width, w, 1e-9) << what;
  EXPECT_NEAR(r.height, h, 1e-9) << what;
}

// There is one slot per participant, in the same order. The player has no portrait: it gets an
// empty slot and does not count when the arrangement is chosen, so a speaker beside the player is
// placed as if alone. Slots on the right mirror those on the left, for example 1 - 0.79 = 0.21.
TEST(StoryLayout, Slots) {
  struct Case {
    const char* name;
    std::vector<Json> participants;
    std::vector<StoryRect> slots;
  };
  const std::vector<Case> cases = {
      {"both sides", speakers({{"mentor", "left"}, {"murka", "right"}}), {{0, 0, 0.55, 1}, {0.45, 0, 0.55, 1}}},
      {"two on the left", speakers({{"mentor", "left"}, {"murka", "left"}}), {{0, 0.1, 0.59, 1}, {0.26, 0, 0.59, 1}}},
      {"two on the right", speakers({{"murka", "right"}, {"mentor", "right"}}),
       {{0.41, 0.1, 0.59, 1}, {0.15, 0, 0.59, 1}}},
      {"alone on the right", speakers({{"murka", "right"}}), {{0.21, 0, 0.79, 1}}},
      {"alone on the left", speakers({{"mentor", "left"}}), {{0, 0, 0.79, 1}}},
      {"player only", speakers({{"player", "left"}}), {{}}},
      {"player beside one speaker", speakers({{"player", "right"}, {"mentor", "left"}}), {{}, {0, 0, 0.79, 1}}},
      {"three", speakers({{"mentor", "left"}, {"player", "left"}, {"murka", "right"}}),
       {{0, 0, 0.55, 1}, {}, {0.45, 0, 0.55, 1}}},
      {"nobody", {}, {}},
  };
  for (const Case& c : cases) {
    const auto slots = StoryPortraitLayout::slots(c.participants);
    // The loop below indexes both lists, so a difference in size has to stop the test here.
    ASSERT_EQ(slots.size(), c.slots.size()) << c.name;
    for (std::size_t i = 0; i < slots.size(); ++i)
      expect_rect(slots[i], c.slots[i].x, c.slots[i].y, c.slots[i].width, c.slots[i].height,
                  std::string(c.name) + " #" + std::to_string(i));
  }
}

// Slot x and width are fractions of the stage width. On the tall stage the width is 316 and the
// height 357.08, so the top lies at 900 - 357.08 = 542.92.
TEST(StoryLayout, BoundsStandOnTheStage) {
  // Tall stage: 1.13 times as wide, standing on the lower edge.
  expect_rect(StoryPortraitLayout::bounds({0.21, 0, 0.79, 1}, {20, 100, 400, 800}), 20 + 0.21 * 400,
              900 - 0.79 * 400 * 1.13, 0.79 * 400, 0.79 * 400 * 1.13, "tall stage");
  // Low stage: cut to the room, not 1.13 times the width.
  expect_rect(StoryPortraitLayout::bounds({0, 0, 0.79, 1}, {0, 0, 440, 200}), 0, 0, 0.79 * 440, 200, "low stage");
}

TEST(StoryLayout, RaisedPortraitStaysInsideTheStage) {
  // Raised by 0.1 × 440 = 44: the room is from the raised bottom to the top.
  const StoryRect raised = StoryPortraitLayout::bounds({0, 0.1, 0.59, 1}, {0, 0, 440, 200});
  // The width of 259.6 would ask for a height of about 293, but only 200 - 44 = 156 is available.
  expect_rect(raised, 0, 0, 0.59 * 440, 156, "raised");
  EXPECT_GE(raised.y, 0);
  // A stage lower than the lift leaves no room at all, never a negative one.
  const StoryRect none = StoryPortraitLayout::bounds({0, 0.1, 0.59, 1}, {0, 10, 440, 30});
  // The lift of 44 exceeds the stage height of 30, so the room would be -14 and is held at 0.
  EXPECT_EQ(none.height, 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace cranklet
