// The showcase machine: one chain of ten stages from the top of a 96-row
// field to the bottom. The positions, angles and settings are content,
// tuned so that every stage fires in its order in the run simulation.
#include <map>

#include "game/build/opus_magnum.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"

namespace cranklet {

namespace {

struct Piece {
  const char* id;
  const char* kind;
  double x, y, angle;
  Json settings;           // merged over the kind's defaults
  const char* material;    // "" keeps the kind's
  const char* coating;     // "" or "none" for none
  int size_step;
  const char* attach;      // ropes: the part they hold
};

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> table = {
      {"start", "start", 2.0, 1.5, 0, {{"form", "ball"}, {"material", "metal"}}, "", "", 0, ""},
      {"finish", "finish", 7.5, 95.0, 0, {{"form", "star"}, {"material", "glass"}}, "", "", 0, ""},
      // Stage 1: down the first rail into the row of dominoes on their table,
      // through the gate and onto the ignition switch.
      {"top_rail", "ramp", 3.2, 3.1, 14, {}, "", "carpet", 0, ""},
      {"domino_table", "ramp", 6.4, 5.2, 4, {}, "", "", 0, ""},
      {"domino_1", "domino", 5.3, 4.62, 0, {}, "", "", 0, ""},
      {"domino_2", "domino", 5.75, 4.65, 0, {}, "", "", 0, ""},
      {"domino_3", "domino", 6.2, 4.68, 0, {}, "", "", 0, ""},
      {"domino_4", "domino", 6.65, 4.71, 0, {}, "", "", 0, ""},
      {"domino_5", "domino", 7.1, 4.74, 0, {}, "", "", 0, ""},
      {"domino_6", "domino", 7.55, 4.77, 0, {}, "", "", 0, ""},
      {"ignition_switch", "pressure_switch", 9.4, 8.3, 0, {}, "", "", 0, ""},
      {"ignition_timer", "timer", 7.6, 9.0, 0, {{"delay", 1}}, "", "", 0, ""},
      {"fuse_candle", "electric_candle", 3.15, 11.875, 0, {}, "", "", 0, ""},
      {"fuse_rope", "rope", 3.0, 10.5, 0, {{"material", "cord"}}, "", "", 0, "suspended_ball"},
      {"suspended_ball", "ball", 3.0, 12.5, 0, {}, "", "", 0, ""},
      // Stage 2: the ball presses the sail switch and rides the brine boat.
      {"sail_switch", "pressure_switch", 3.0, 15.4, 20, {}, "", "", 0, ""},
      {"sail_timer", "timer", 1.0, 16.5, 0, {{"delay", 1}}, "", "", 0, ""},
      {"brine_fan", "fan", 2.6, 18.7, 0, {{"rpm", 5}}, "", "", 0, ""},
      {"brine_boat", "boat", 5.0, 19.2, 0, {{"liquid", "brine"}, {"tray_length", 5}, {"boat_position", -5}}, "", "", 0, ""},
      {"dock_switch", "pressure_switch", 8.75, 23.0, 0, {}, "", "", 0, ""},
      {"dock_shelf", "short_ramp", 9.0, 23.3, 0, {}, "", "carpet", 0, ""},
      // Stage 3: the dock switch's dropper lets a ball onto the brake net;
      // below it the shape gate makes it a cube and a gate turns it to rubber.
      {"dock_timer", "timer", 7.8, 24.0, 0, {{"delay", 1}}, "", "", 0, ""},
      {"net_dropper", "cargo_dispenser", 5.0, 24.5, 0, {{"form", "ball"}, {"material", "wood"}}, "", "", 0, ""},
      {"brake_net", "brake_net", 5.0, 28.0, 0, {}, "", "", 0, ""},
      {"shape_gate", "gate", 5.0, 31.3, 0, {{"from", "ball"}, {"to", "cube"}}, "", "", 0, ""},
      {"rubber_gate", "material_gate", 5.0, 34.0, 90, {{"target_material", "rubber"}}, "", "", 0, ""},
      {"shape_switch", "pressure_switch", 5.0, 37.6, 0, {}, "", "", 0, ""},
      {"shape_timer", "timer", 7.8, 37.0, 0, {{"delay", 1}}, "", "", 0, ""},
      {"spring_dropper", "cargo_dispenser", 2.0, 38.5, 0, {{"form", "ball"}, {"material", "metal"}}, "", "", 0, ""},
      // Stage 4: the dropped ball comes down on the spring, which throws it
      // across onto the spring switch.
      {"kick_spring", "spring", 2.0, 42.0, 45, {{"power", 2}}, "", "", 0, ""},
      {"spring_catch", "ramp", 5.4, 47.6, -12, {}, "", "carpet", 0, ""},
      {"spring_switch", "pressure_switch", 2.4, 49.2, 0, {}, "", "", 0, ""},
      {"spring_pocket", "short_ramp", 1.0, 52.3, -20, {}, "", "", 0, ""},
      {"spring_timer", "timer", 8.6, 46.0, 0, {{"delay", 1}}, "", "", 0, ""},
      {"oil_dropper", "cargo_dispenser", 7.4, 50.0, 0, {{"form", "ball"}, {"material", "wood"}}, "", "", 0, ""},
      // Stage 5: the cork ball starts the oil boat's fan on its way aboard;
      // the boat sails left and tips it out at the far bank.
      {"oil_fan_switch", "pressure_switch", 7.4, 53.4, -20, {}, "", "", 0, ""},
      {"oil_fan_timer", "timer", 9.2, 53.0, 0, {{"delay", 1}}, "", "", 0, ""},
      {"oil_fan", "fan", 6.0, 56.6, 180, {{"rpm", 5}}, "", "", 0, ""},
      {"oil_dock", "pressure_switch", 1.5, 60.3, 0, {}, "", "", 0, ""},
      {"oil_timer", "timer", 2.6, 62.5, 0, {{"delay", 2}}, "", "", 0, ""},
      // Stage 6: the oil dock lights the candle under the marble's rope; the
      // marble drops on the pan balance and rolls on to the balance switch.
      {"scale_rope", "rope", 5.0, 60.0, 0, {{"material", "thread"}}, "", "", 0, "scale_marble"},
      {"scale_marble", "ball", 5.0, 62.0, 0, {}, "", "", 0, ""},
      {"scale_candle", "electric_candle", 5.15, 61.375, 0, {}, "", "", 0, ""},
      {"pan_balance", "balance_scale", 5.25, 66.1, 15, {}, "", "", 0, ""},
      {"scale_crate", "obstacle", 5.0, 71.1, 0, {{"model", "crate"}}, "metal", "", 0, ""},
      {"balance_switch", "pressure_switch", 2.4, 70.7, 0, {}, "", "", 0, ""},
      {"balance_timer", "timer", 3.4, 72.6, 0, {{"delay", 1}}, "", "", 0, ""},
      // Stage 7: the balance switch's dropper feeds the spiral, whose outlet
      // lands the ball on the spiral switch.
      {"spiral_dropper", "cargo_dispenser", 4.625, 74.9, 0, {{"form", "ball"}, {"material", "stone"}}, "", "", 0, ""},
      {"spiral", "spiral_ramp", 5.5, 78.0, 0, {}, "", "", 0, ""},
      {"spiral_switch", "pressure_switch", 7.2, 81.65, 0, {}, "", "", 0, ""},
      // Stage 8: the spiral switch lights the candle under the load's rope;
      // the load drops onto the cut switch beside the hanging axe.
      {"load_rope", "rope", 3.0, 81.0, 0, {{"material", "braid"}}, "", "", 0, "cut_load"},
      {"cut_load", "weight", 3.0, 83.0, 0, {{"mass", 3}}, "", "", 0, ""},
      {"load_candle", "electric_candle", 3.15, 82.375, 0, {}, "", "", 0, ""},
      {"cut_switch", "pressure_switch", 3.0, 87.2, 0, {}, "", "", 0, ""},
      // Stage 9: the load's switch burns the bowling ball's rope; it falls on
      // the second ball and knocks it out of its cradle onto the last switch.
      {"bowling_rope", "rope", 5.0, 85.6, 0, {{"material", "braid"}}, "", "", 0, "bowling"},
      {"bowling", "bowling_ball", 5.0, 87.6, 0, {}, "", "", 0, ""},
      {"bowling_candle", "electric_candle", 5.15, 86.975, 0, {}, "", "", 0, ""},
      {"cradle", "ball_cradle", 5.35, 91.2, 0, {}, "", "", 0, ""},
      {"bowling_2", "bowling_ball", 5.35, 90.6, 0, {}, "", "", 0, ""},
      {"finish_switch", "pressure_switch", 3.6, 92.6, 0, {}, "", "", 0, ""},
      // Stage 10: a glass star through the gap ramp and the glass gate.
      {"final_dropper", "cargo_dispenser", 7.5, 91.0, 0, {{"form", "star"}, {"material", "wood"}}, "", "", 0, ""},
      {"gap_rail", "gap_ramp", 7.5, 92.4, 0, {{"gap_position", "gap_3"}}, "", "", 0, ""},
      {"glass_gate", "material_gate", 7.5, 93.5, 90, {{"target_material", "glass"}}, "", "", 0, ""},
      {"oil_boat", "boat", 5.0, 57.5, 0, {{"liquid", "oil"}, {"tray_length", 5}, {"tray_direction", "left"}, {"boat_position", -10}}, "", "", 0, ""},
      // Rails, shelves and fittings beside the chain: they catch spent cargo
      // and carry the remaining hardware of the workshop.
      {"domino_gate", "material_gate", 8.0, 40.5, 90, {{"target_material", "metal"}}, "", "", 0, ""},
      {"brine_shelf", "ramp", 8.2, 16.0, 0, {}, "ice", "", 0, ""},
      {"net_shelf", "ramp", 7.5, 26.5, 0, {}, "", "", 0, ""},
      {"spring_shelf", "ramp", 7.9, 42.5, -8, {}, "", "carpet", 0, ""},
      {"oil_shelf", "ramp", 4.0, 51.5, 0, {}, "", "oil", 0, ""},
      {"scale_shelf", "ramp", 8.2, 63.5, 0, {}, "", "", 0, ""},
      {"spiral_shelf", "ramp", 8.2, 73.5, 0, {}, "", "", 0, ""},
      {"spent_shelf", "ramp", 8.2, 88.8, 10, {}, "", "carpet", 0, ""},
      {"left_shelf", "ramp", 1.8, 35.0, 0, {}, "", "", 0, ""},
      {"saw_shelf", "short_ramp", 8.5, 68.5, 0, {}, "", "", 0, ""},
      {"corner_bumper", "bumper", 1.0, 25.0, 0, {}, "", "", 0, ""},
      {"upper_lever", "seesaw", 1.5, 31.0, 0, {}, "", "", 0, ""},
      {"lower_lever", "seesaw", 8.2, 45.2, 0, {}, "", "", 0, ""},
      {"counterweight", "weight", 9.4, 63.1, 0, {{"mass", 1}}, "", "", 0, ""},
      {"axe", "axe", 6.9, 85.3, 0, {{"mass", 3}}, "", "", 0, ""},
      {"axe_rope", "rope", 7.2, 83.6, 0, {{"material", "braid"}}, "", "", 0, "axe"},
      {"wrench", "obstacle", 7.5, 12.5, 0, {{"model", "wrench"}}, "", "", 0, ""},
      {"hammer", "obstacle", 8.2, 31.0, 0, {{"model", "hammer"}}, "", "", 0, ""},
      {"saw", "obstacle", 7.6, 70.0, 0, {{"model", "saw"}}, "", "", 0, ""},
      {"partition", "obstacle", 9.75, 30.0, 90, {{"model", "partition"}}, "", "", 0, ""},
  };
  return table;
}

const char* const WIRES[][2] = {
    {"ignition_switch", "ignition_timer"}, {"ignition_timer", "fuse_candle"},
    {"sail_switch", "sail_timer"},         {"sail_timer", "brine_fan"},
    {"dock_switch", "dock_timer"},         {"dock_timer", "net_dropper"},
    {"shape_switch", "shape_timer"},       {"shape_timer", "spring_dropper"},
    {"spring_switch", "spring_timer"},     {"spring_timer", "oil_dropper"},
    {"oil_fan_switch", "oil_fan_timer"},   {"oil_fan_timer", "oil_fan"},
    {"oil_dock", "oil_timer"},             {"oil_timer", "scale_candle"},
    {"balance_switch", "balance_timer"},   {"balance_timer", "spiral_dropper"},
    {"spiral_switch", "load_candle"},
    {"cut_switch", "bowling_candle"},
    {"finish_switch", "final_dropper"},
};

}  // namespace

LevelDocument OpusMagnum::showcase() {
  static const LevelDocument made = [] {
    const auto stock = Packs::index(Packs::stock());
    LevelDocument level = blank();
    level.data["height"] = HEIGHT;
    level.parts.clear();
    for (const Piece& p : pieces()) {
      auto it = stock.find(p.kind);
      PartRecord part = Catalog::entry(p.id, p.kind, {p.x, p.y}, p.angle, it != stock.end() ? it->second : nullptr);
      const PartKindSpec* spec = Catalog::kind_spec(p.kind);
      part.data["scope"] = spec && spec->group == "field" ? "level" : "player";
      for (auto s = p.settings.begin(); s != p.settings.end(); ++s) part.data["settings"][s.key()] = s.value();
      if (*p.material) part.data["material"] = p.material;
      if (*p.coating && std::string_view(p.coating) != "none") part.data["surface_modifier"] = p.coating;
      part.data["size_step"] = p.size_step;
      if (*p.attach) part.data["attach"] = p.attach;
      level.parts.push_back(std::move(part));
    }
    Json wires = Json::array();
    for (const auto& w : WIRES) {
      if (*w[0]) wires.push_back(Json{{"from", w[0]}, {"to", w[1]}});
    }
    level.data["connections"] = std::move(wires);
    // The stored form is the validator's, so that a saved copy reads back
    // equal to this one.
    LevelResult checked = LevelData::validate(level);
    return checked.ok ? checked.level : level;
  }();
  return made;
}

}  // namespace cranklet
