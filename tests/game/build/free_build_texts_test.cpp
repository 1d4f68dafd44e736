// Every text key the free build screen, its runs, the part trials and Opus
// Magnum show has a row with all three languages, and the stage messages
// are the camera stages' own.
#include <gtest/gtest.h>

#include <string_view>

#include "game/build/opus_magnum.hpp"
#include "game/core/strings.hpp"

namespace cranklet {
namespace {

// Looks hand-listed text keys up in the string table and checks the row behind each one. The two
// tests share no state and differ in their key lists; this one also takes keys from the Opus
// camera stages. A failed ASSERT leaves its whole test at once, so a missing row in the first loop
// also keeps the stage loop from running.
TEST(FreeBuildTexts, EveryKeyHasItsThreeLanguages) {
  constexpr std::string_view KEYS[] = {
      "bad_position",  "board_cleared",    "board_full",        "budget_exceeded",  "changed_material",
      "clear_board",   "clear_board_hint", "content_error",     "opus_height",      "opus_height_fit",
      "opus_help",     "opus_showcase",    "opus_showcase_replace", "opus_stage_domino", "powered",
      "radial_page",   "received",         "reference_ready",   "rewound",          "rope_done",
      "rope_first",    "rope_second",      "rope_fixed_exists", "rope_invalid_end", "rope_moving_end",
      "running",       "sandbox_done",     "sandbox_missed",    "save_error",       "timer_started",
      "try_new_part",  "wire_choose",      "wire_choose_device", "wire_connect",    "wire_device_value",
      "wire_disconnect", "wire_done",      "wire_no_target",    "wire_replace",     "wire_unset",
      "tap_to_place",  "reset",            "replay",            "rewind",           "next",
      "cancel",        "confirm",          "sandbox",           "trial",            "opus_magnum",
  };
  for (std::string_view key : KEYS) {
    const TextRow* row = Strings::row(key);
    // Must stop here on a null row, since the lines below dereference it; the streamed key names
    // the culprit.
    ASSERT_NE(row, nullptr) << key;
    // The size is settled before the loop indexes 0 to 2, so a row with two texts fails here
    // instead of being read past its end.
    ASSERT_EQ(row->text.size(), 3u) << key;
    // EXPECT carries on after a failure, so one run reports each empty language of a key by its
    // index.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(row->text[i].empty()) << key << " " << i;
  }
  // Keys come from the stages themselves, so a stage added to CAMERA_STAGES is covered without
  // touching KEYS.
  for (const CameraStage& stage : OpusMagnum::CAMERA_STAGES) {
    const TextRow* row = Strings::row(stage.message_key);
    ASSERT_NE(row, nullptr) << stage.message_key;
    EXPECT_EQ(row->text.size(), 3u) << stage.message_key;
  }
}

// A missing row here ends only this test. The keys opus_help, tap_to_place and budget_exceeded are
// in both lists, so losing one of them fails both tests.
TEST(FreeBuildTexts, TheSettingsPetalsHeaderAndSheetsHaveTheirThreeLanguages) {
  constexpr std::string_view KEYS[] = {
      "rotation",         "radial_pick_category", "length",          "diameter",         "size",
      "surface_modifier", "wire",                 "remove_short",    "part_rot_left",    "part_rot_right",
      "radial_less",      "radial_more",          "cargo_form",      "cargo_material",   "rope_material",
      "radial_plain_surface", "radial_any_shape", "close",           "back",             "free_sandbox",
      "build_reference",  "opus_help",            "tap_to_place",    "budget_exceeded",  "locked_part",
  };
  for (std::string_view key : KEYS) {
    const TextRow* row = Strings::row(key);
    ASSERT_NE(row, nullptr) << key;
    // Guards the indexing below, as in the first test.
    ASSERT_EQ(row->text.size(), 3u) << key;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(row->text[i].empty()) << key << " " << i;
  }
}

}  // namespace
}  // namespace cranklet
