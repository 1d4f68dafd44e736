#pragma once
// Where each sprite lies in the generated pictures under art/. Written by
// cranklet-artgen together with the pictures; remake both with it rather
// than editing this file. Rectangles are in pixels and leave out the
// 2-pixel gutter of repeated edge pixels round every sprite.
#include <array>
#include <string_view>

#include "canvas/canvas.hpp"

namespace cranklet::field {

struct ArtRegion {
  std::string_view name;
  gfx::Rect rect;
};

namespace art {

// The obstacle models, two pixels per model unit; crate_long's handle is its top 22/90.
inline constexpr std::string_view GARAGE_OBSTACLES = "art/garage-obstacles.png";
inline constexpr std::array<ArtRegion, 7> GARAGE_OBSTACLES_REGIONS{{
    {"wrench", {2, 2, 180, 56}},
    {"hammer", {186, 2, 172, 92}},
    {"screwdriver", {2, 98, 200, 40}},
    {"saw", {206, 98, 224, 84}},
    {"crate_long", {2, 186, 408, 180}},
    {"crate_open", {2, 370, 240, 284}},
    {"crate_long_open", {2, 658, 408, 284}},
}};

// The six wall brackets at their stock pixel sizes; each is stretched to its bracket.
inline constexpr std::string_view GARAGE_MOUNTS = "art/garage-mounts.png";
inline constexpr std::array<ArtRegion, 6> GARAGE_MOUNTS_REGIONS{{
    {"angle", {2, 2, 371, 317}},
    {"upright", {377, 2, 195, 361}},
    {"bar", {576, 2, 449, 137}},
    {"shelf", {2, 367, 475, 246}},
    {"axle", {481, 367, 417, 304}},
    {"clamp", {902, 367, 465, 173}},
}};

// The pressure switch released and pressed (one size, 42:26) and the timer (40:34), four pixels per unit.
inline constexpr std::string_view GARAGE_CONTROLS = "art/garage-controls.png";
inline constexpr std::array<ArtRegion, 3> GARAGE_CONTROLS_REGIONS{{
    {"switch_off", {2, 2, 168, 104}},
    {"switch_on", {174, 2, 168, 104}},
    {"timer", {346, 2, 160, 136}},
}};

// The cargo dispenser's housing (64:54), four pixels per unit; also the kind's icon.
inline constexpr std::string_view GARAGE_DISPENSER = "art/garage-dispenser.png";
inline constexpr std::array<ArtRegion, 1> GARAGE_DISPENSER_REGIONS{{
    {"housing", {2, 2, 256, 216}},
}};

// The stock part pictures at their own pixel sizes, and the rails' planed wood strip at (78, 189).
inline constexpr std::string_view GARAGE_PARTS = "art/garage-parts.png";
inline constexpr std::array<ArtRegion, 11> GARAGE_PARTS_REGIONS{{
    {"plank", {2, 2, 342, 80}},
    {"seesaw", {2, 88, 346, 84}},
    {"axe", {2, 228, 336, 175}},
    {"weight", {2, 407, 217, 259}},
    {"domino", {223, 407, 127, 240}},
    {"obstacle", {352, 2, 327, 245}},
    {"finish", {683, 2, 223, 303}},
    {"spring", {910, 2, 206, 278}},
    {"gate", {352, 310, 304, 288}},
    {"fan", {660, 310, 295, 281}},
    {"boat", {959, 310, 315, 305}},
}};

// The finish (68:64), four pixels per unit; its upper 63 %, flag and bowl above the rim, is drawn.
inline constexpr std::string_view FINISH_HOPPER = "art/finish-hopper.png";
inline constexpr std::array<ArtRegion, 1> FINISH_HOPPER_REGIONS{{
    {"hopper", {2, 2, 272, 256}},
}};

// The material gate's hood (66:19.6), five pixels per unit; also the gate's icon.
inline constexpr std::string_view MATERIAL_GATE_HOOD = "art/material-gate-hood.png";
inline constexpr std::array<ArtRegion, 1> MATERIAL_GATE_HOOD_REGIONS{{
    {"hood", {2, 2, 330, 98}},
}};

}  // namespace art

}  // namespace cranklet::field
