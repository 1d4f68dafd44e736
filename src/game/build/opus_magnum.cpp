/*
 * Supplies the mode's blank level and reads a run's progress for the camera. showcase() starts
 * from blank() and replaces its height, parts and wires, so other changes to blank() reach the
 * showcase too. The result of stage() is meant to be passed to focus(), which turns it into a
 * height in world units, growing downwards.
 */
#include "game/build/opus_magnum.hpp"

#include <algorithm>

#include "model/catalog.hpp"
#include "simulation/run.hpp"

namespace cranklet {

LevelDocument OpusMagnum::blank() {
  LevelDocument level = LevelData::blank();
  level.data["title"] = std::string(TITLE);
  level.data["height"] = BLANK_HEIGHT;
  level.data["field_walls"] = true;
  for (PartRecord& part : level.parts) {
    if (part.kind() == "start") {
      part.data["x"] = 2.0;
      part.data["y"] = 1.5;
    } else if (part.kind() == "finish") {
      part.data["x"] = 7.5;
      part.data["y"] = 22.0;
    }
  }
  return level;
}

bool OpusMagnum::is_showcase(const LevelDocument& level) {
  // Kept after the first call, because showcase() returns a fresh copy each time.
  static const LevelDocument reference = showcase();
  if (json::int_or(level.data, "height", 0) != json::int_or(reference.data, "height", 0)) return false;
  if (level.parts.size() != reference.parts.size()) return false;
  const Json* wires = json::find(level.data, "connections");
  // A level without a connections key compares as one with an empty list.
  const Json none = Json::array();
  if ((wires ? *wires : none) != reference.data["connections"]) return false;
  for (std::size_t i = 0; i < level.parts.size(); ++i) {
    // The stored keys only: the definition riding beside a part is no part of it.
    if (level.parts[i].data != reference.parts[i].data) return false;
  }
  return true;
}

std::optional<CameraStage> OpusMagnum::stage(const Run& run) {
  for (const CameraStage& row : CAMERA_STAGES) {
    if (run.circuit.is_pressed(row.switch_id)) return row;
  }
  return std::nullopt;
}

namespace {

// The height of a body of the run, if it is still in the world.
std::optional<double> body_height(const Run& run, std::string_view id) {
  if (run.received.contains(id)) return std::nullopt;
  const physics::BodyId* body = run.loose_bodies.find(id);
  if (!body) body = run.bodies.find(id);
  // The id may still be listed after its body has left the world, so the handle is checked before
  // its position is read.
  if (!body || !run.world().valid(*body)) return std::nullopt;
  return run.world().position(*body).y;
}

}  // namespace

double OpusMagnum::focus(const Run& run, const std::optional<CameraStage>& stage) {
  if (!stage) {
    const double top = FIRST_FOCUS_ROW * Catalog::CELL;
    const auto cargo = body_height(run, Run::TRAVELLER);
    // Cargo at row 5 leaves the focus at row 8; at row 12 the focus follows it.
    return std::max(cargo.value_or(top), top);
  }
  const double low = stage->low_row * Catalog::CELL;
  const double high = stage->high_row * Catalog::CELL;
  const auto height = body_height(run, stage->focus_body);
  // A body that is not in the world, such as cargo not yet dispensed, gives the stage's low row.
  return height ? std::clamp(*height, low, high) : low;
}

}  // namespace cranklet
