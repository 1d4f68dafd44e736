#pragma once
// The Opus Magnum machine: the blank custom machine the mode starts on, the
// showcase machine developer mode loads as a demonstration, the test that
// recognises the unchanged showcase, and the camera stages that make a run
// of the showcase follow its chain of mechanisms from the top of the field
// to the bottom.
//
// Stateless: every call builds a new document.
#include <array>
#include <optional>
#include <string_view>

#include "model/level_data.hpp"

namespace cranklet {

class Run;

// One stage of the showcase's chain: once `switch_id` is pressed, the camera
// follows `focus_body` between the rows (cells) and the screen shows the
// message of `message_key`.
struct CameraStage {
  std::string_view switch_id;
  std::string_view focus_body;
  double low_row = 0;
  double high_row = 0;
  std::string_view message_key;

  bool operator==(const CameraStage&) const = default;
};

class OpusMagnum {
 public:
  static constexpr int HEIGHT = 96;
  static constexpr int BLANK_HEIGHT = 24;
  static constexpr std::string_view TITLE = "Опус Магнум";
  // Until the first stage the camera stays at the top: it follows the cargo
  // no higher up the field than this.
  static constexpr double FIRST_FOCUS_ROW = 8.0;
  // From the last stage of the chain to the first, so that the furthest
  // stage reached is the first one pressed in table order.
  static constexpr std::array<CameraStage, 10> CAMERA_STAGES{{
      {"finish_switch", "@cargo_dispenser:final_dropper", 92.0, 95.0, "opus_stage_finish"},
      {"cut_switch", "bowling", 87.0, 92.15, "opus_stage_bowling"},
      {"spiral_switch", "cut_load", 82.0, 86.0, "opus_stage_axe"},
      {"balance_switch", "@cargo_dispenser:spiral_dropper", 71.0, 77.0, "opus_stage_spiral"},
      {"oil_dock", "scale_marble", 61.0, 66.8, "opus_stage_scale"},
      {"spring_switch", "@cargo_dispenser:oil_dropper", 48.6, 55.7, "opus_stage_oil"},
      {"shape_switch", "@cargo_dispenser:spring_dropper", 37.1, 43.5, "opus_stage_spring"},
      {"dock_switch", "@cargo_dispenser:net_dropper", 22.0, 34.8, "opus_stage_net"},
      {"sail_switch", "suspended_ball", 16.5, 20.4, "opus_stage_brine"},
      {"ignition_switch", "suspended_ball", 11.4, 15.3, "opus_stage_fuse"},
  }};

  // A new blank machine: 24 rows with field walls, start box and funnel only.
  static LevelDocument blank();
  // A new copy of the showcase machine, 96 rows tall.
  static LevelDocument showcase();
  // The level is the unchanged showcase: same height, the same parts in the
  // same order (each in every stored key) and the same wires in the same order.
  static bool is_showcase(const LevelDocument& level);
  // The furthest stage whose switch this run has pressed, or none.
  static std::optional<CameraStage> stage(const Run& run);
  // The field height (units) the camera should show for the run at the stage.
  static double focus(const Run& run, const std::optional<CameraStage>& stage);
};

}  // namespace cranklet
