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

// The menu icons in a 3 x 3 grid of 418-pixel cells: journey, union, shop, workshop, feed, calendar, gift, dice, trophy.
inline constexpr std::string_view GAME_ICONS = "art/game-icons.png";
inline constexpr std::array<ArtRegion, 9> GAME_ICONS_REGIONS{{
    {"journey", {0, 0, 418, 418}},
    {"union", {418, 0, 418, 418}},
    {"shop", {836, 0, 418, 418}},
    {"workshop", {0, 418, 418, 418}},
    {"feed", {418, 418, 418, 418}},
    {"calendar", {836, 418, 418, 418}},
    {"gift", {0, 836, 418, 418}},
    {"dice", {418, 836, 418, 418}},
    {"trophy", {836, 836, 418, 418}},
}};

// The bolt, within its region.
inline constexpr std::string_view BOLT = "art/bolt.png";
inline constexpr std::array<ArtRegion, 1> BOLT_REGIONS{{
    {"bolt", {245, 220, 770, 818}},
}};

// The journey map behind the menu, two pixels per unit of the 480-wide column.
inline constexpr std::string_view JOURNEY = "art/journey.png";
inline constexpr std::array<ArtRegion, 1> JOURNEY_REGIONS{{
    {"page", {0, 0, 960, 1840}},
}};

// The workbench behind the other pages, two pixels per unit of the 480-wide column.
inline constexpr std::string_view WORKBENCH = "art/workbench.png";
inline constexpr std::array<ArtRegion, 1> WORKBENCH_REGIONS{{
    {"page", {0, 0, 960, 1840}},
}};

// The mentor's neutral portrait; her face fills the avatar square.
inline constexpr std::string_view MENTOR = "art/mentor.png";
inline constexpr std::array<ArtRegion, 2> MENTOR_REGIONS{{
    {"face", {224, 25, 748, 748}},
    {"hint", {184, 18, 884, 810}},
}};

// The mentor, pose "crying", in the neutral portrait's frame.
inline constexpr std::string_view MENTOR_CRYING = "art/mentor-crying.png";
inline constexpr std::array<ArtRegion, 2> MENTOR_CRYING_REGIONS{{
    {"face", {224, 25, 748, 748}},
    {"hint", {184, 18, 884, 810}},
}};

// The mentor, pose "explain", in the neutral portrait's frame.
inline constexpr std::string_view MENTOR_EXPLAIN = "art/mentor-explain.png";
inline constexpr std::array<ArtRegion, 2> MENTOR_EXPLAIN_REGIONS{{
    {"face", {224, 25, 748, 748}},
    {"hint", {184, 18, 884, 810}},
}};

// The mentor, pose "thinking", in the neutral portrait's frame.
inline constexpr std::string_view MENTOR_THINKING = "art/mentor-thinking.png";
inline constexpr std::array<ArtRegion, 2> MENTOR_THINKING_REGIONS{{
    {"face", {224, 25, 748, 748}},
    {"hint", {184, 18, 884, 810}},
}};

// The mentor, pose "happy", in the neutral portrait's frame.
inline constexpr std::string_view MENTOR_HAPPY = "art/mentor-happy.png";
inline constexpr std::array<ArtRegion, 2> MENTOR_HAPPY_REGIONS{{
    {"face", {224, 25, 748, 748}},
    {"hint", {184, 18, 884, 810}},
}};

// The mentor, pose "oops", in the neutral portrait's frame.
inline constexpr std::string_view MENTOR_OOPS = "art/mentor-oops.png";
inline constexpr std::array<ArtRegion, 2> MENTOR_OOPS_REGIONS{{
    {"face", {224, 25, 748, 748}},
    {"hint", {184, 18, 884, 810}},
}};

// Murka the cat; her face fills each of the three frames.
inline constexpr std::string_view MURKA = "art/murka.png";
inline constexpr std::array<ArtRegion, 3> MURKA_REGIONS{{
    {"portrait", {183, 15, 908, 829}},
    {"card", {275, 14, 672, 672}},
    {"face", {318, 16, 640, 640}},
}};

// Murka, pose "explain", in the neutral picture's frame.
inline constexpr std::string_view MURKA_EXPLAIN = "art/murka-explain.png";
inline constexpr std::array<ArtRegion, 3> MURKA_EXPLAIN_REGIONS{{
    {"portrait", {183, 15, 908, 829}},
    {"card", {275, 14, 672, 672}},
    {"face", {318, 16, 640, 640}},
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

// The peg-board wall for the standard field; the band above row 815 repeats every 86.6 rows.
inline constexpr std::string_view GARAGE_WALL = "art/garage.png";
inline constexpr std::array<ArtRegion, 1> GARAGE_WALL_REGIONS{{
    {"wall", {0, 0, 991, 1586}},
}};

// The pointing hand, finger down; the fingertip at (264.5, 984) of its region.
inline constexpr std::string_view TUTORIAL_POINTER = "art/tutorial-pointer.png";
inline constexpr std::array<ArtRegion, 1> TUTORIAL_POINTER_REGIONS{{
    {"hand", {250, 162, 643, 995}},
}};

// The menu's mentor in developer mode, in the neutral portrait's frame.
inline constexpr std::string_view MENTOR_MENU_DEVELOPER = "art/mentor-menu-developer.png";
inline constexpr std::array<ArtRegion, 1> MENTOR_MENU_DEVELOPER_REGIONS{{
    {"face", {224, 25, 748, 748}},
}};

// The splash shown before the game's first screen, centred on its colour.
inline constexpr std::string_view SPLASH = "art/splash.png";
inline constexpr std::array<ArtRegion, 1> SPLASH_REGIONS{{
    {"picture", {0, 0, 720, 720}},
}};

// The victory sheet: the mentor's four poses, two across and two down, hands under the cargo's grip.
inline constexpr std::string_view VICTORY_MENTOR = "art/victory-mentor.png";
inline constexpr std::array<ArtRegion, 4> VICTORY_MENTOR_REGIONS{{
    {"pose0", {0, 0, 512, 512}},
    {"pose1", {512, 0, 512, 512}},
    {"pose2", {0, 512, 512, 512}},
    {"pose3", {512, 512, 512, 512}},
}};

// The yard by the shed: a story backdrop and the union page's picture, two pixels per unit.
inline constexpr std::string_view ALLIANCE_YARD = "art/alliance-yard.png";
inline constexpr std::array<ArtRegion, 1> ALLIANCE_YARD_REGIONS{{
    {"page", {0, 0, 960, 1840}},
}};

// Inside the garage: a story backdrop and the scenery of the garage journey, two pixels per unit.
inline constexpr std::string_view GARAGE_INTERIOR = "art/journey-board/garage-interior.webp";
inline constexpr std::array<ArtRegion, 1> GARAGE_INTERIOR_REGIONS{{
    {"page", {0, 0, 960, 1840}},
}};

// The blueprint on the drawing desk: a story backdrop and the scenery of the blueprint journey.
inline constexpr std::string_view BLUEPRINT_DESK = "art/journey-board/blueprint-desk.webp";
inline constexpr std::array<ArtRegion, 1> BLUEPRINT_DESK_REGIONS{{
    {"page", {0, 0, 960, 1840}},
}};

// The journey map's crates: four variants, two across and two down, each a 160 x 64 crate body.
inline constexpr std::string_view JOURNEY_CRATES = "art/journey-board/workshop-crates.png";
inline constexpr std::array<ArtRegion, 4> JOURNEY_CRATES_REGIONS{{
    {"crate0", {0, 0, 320, 128}},
    {"crate1", {320, 0, 320, 128}},
    {"crate2", {0, 128, 320, 128}},
    {"crate3", {320, 128, 320, 128}},
}};

// The garage pages' props: oil can, tyres, toolbox and paint bucket, two across and two down.
inline constexpr std::string_view JOURNEY_PROPS = "art/journey-board/workshop-props.png";
inline constexpr std::array<ArtRegion, 4> JOURNEY_PROPS_REGIONS{{
    {"prop0", {0, 0, 180, 180}},
    {"prop1", {180, 0, 180, 180}},
    {"prop2", {0, 180, 180, 180}},
    {"prop3", {180, 180, 180, 180}},
}};

// The future page's covered crate, drawn at 380 x 285.
inline constexpr std::string_view JOURNEY_NEXT_LEVELS = "art/journey-next-levels.png";
inline constexpr std::array<ArtRegion, 1> JOURNEY_NEXT_LEVELS_REGIONS{{
    {"picture", {0, 0, 760, 570}},
}};

// The engineers' faces of avatars 3 to 20, six across and three down; cell 9 is never shown.
inline constexpr std::string_view PROFILE_ENGINEERS = "art/profile-engineers.png";
inline constexpr std::array<ArtRegion, 18> PROFILE_ENGINEERS_REGIONS{{
    {"cell0", {0, 0, 256, 256}},
    {"cell1", {256, 0, 256, 256}},
    {"cell2", {512, 0, 256, 256}},
    {"cell3", {768, 0, 256, 256}},
    {"cell4", {1024, 0, 256, 256}},
    {"cell5", {1280, 0, 256, 256}},
    {"cell6", {0, 256, 256, 256}},
    {"cell7", {256, 256, 256, 256}},
    {"cell8", {512, 256, 256, 256}},
    {"cell9", {768, 256, 256, 256}},
    {"cell10", {1024, 256, 256, 256}},
    {"cell11", {1280, 256, 256, 256}},
    {"cell12", {0, 512, 256, 256}},
    {"cell13", {256, 512, 256, 256}},
    {"cell14", {512, 512, 256, 256}},
    {"cell15", {768, 512, 256, 256}},
    {"cell16", {1024, 512, 256, 256}},
    {"cell17", {1280, 512, 256, 256}},
}};

// The engineers of avatars 21 to 27, four across and two down; cell 7 is avatar 12.
inline constexpr std::string_view PROFILE_ENGINEERS_MORE = "art/profile-engineers-more.png";
inline constexpr std::array<ArtRegion, 8> PROFILE_ENGINEERS_MORE_REGIONS{{
    {"cell0", {0, 0, 256, 256}},
    {"cell1", {256, 0, 256, 256}},
    {"cell2", {512, 0, 256, 256}},
    {"cell3", {768, 0, 256, 256}},
    {"cell4", {0, 256, 256, 256}},
    {"cell5", {256, 256, 256, 256}},
    {"cell6", {512, 256, 256, 256}},
    {"cell7", {768, 256, 256, 256}},
}};

// The pets page's cat.
inline constexpr std::string_view PET_MURKA = "art/pet-murka.png";
inline constexpr std::array<ArtRegion, 1> PET_MURKA_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's cat, eyes shut for a blink.
inline constexpr std::string_view PET_MURKA_BLINK = "art/pet-murka.blink.png";
inline constexpr std::array<ArtRegion, 1> PET_MURKA_BLINK_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's cat, plump.
inline constexpr std::string_view PET_MURKA_PLUMP = "art/pet-murka-plump.png";
inline constexpr std::array<ArtRegion, 1> PET_MURKA_PLUMP_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's cat, plump, eyes shut for a blink.
inline constexpr std::string_view PET_MURKA_PLUMP_BLINK = "art/pet-murka-plump.blink.png";
inline constexpr std::array<ArtRegion, 1> PET_MURKA_PLUMP_BLINK_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's mentor.
inline constexpr std::string_view PET_VASYA = "art/pet-vasya.png";
inline constexpr std::array<ArtRegion, 1> PET_VASYA_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's mentor, eyes shut for a blink.
inline constexpr std::string_view PET_VASYA_BLINK = "art/pet-vasya.blink.png";
inline constexpr std::array<ArtRegion, 1> PET_VASYA_BLINK_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's mentor, plump.
inline constexpr std::string_view PET_VASYA_PLUMP = "art/pet-vasya-plump.png";
inline constexpr std::array<ArtRegion, 1> PET_VASYA_PLUMP_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The pets page's mentor, plump, eyes shut for a blink.
inline constexpr std::string_view PET_VASYA_PLUMP_BLINK = "art/pet-vasya-plump.blink.png";
inline constexpr std::array<ArtRegion, 1> PET_VASYA_PLUMP_BLINK_REGIONS{{
    {"figure", {0, 0, 512, 512}},
}};

// The community page's scene; the harlequin's face fills avatar 2's square.
inline constexpr std::string_view DEVELOPER_CONTACT = "art/developer-contact.webp";
inline constexpr std::array<ArtRegion, 1> DEVELOPER_CONTACT_REGIONS{{
    {"harlequin", {140, 527, 728, 728}},
}};

// The alliance page's workshop hall.
inline constexpr std::string_view NETWORK_UNION = "art/network-union.png";
inline constexpr std::array<ArtRegion, 1> NETWORK_UNION_REGIONS{{
    {"picture", {0, 0, 720, 540}},
}};

// The feed page's board of pinned notes.
inline constexpr std::string_view NETWORK_FEED = "art/network-feed.png";
inline constexpr std::array<ArtRegion, 1> NETWORK_FEED_REGIONS{{
    {"picture", {0, 0, 720, 540}},
}};

// The Opus Magnum countdown: a column per beat, the mentor above (rows 0-490) and Murka below (495-1024).
inline constexpr std::string_view OPUS_COUNTDOWN = "art/opus-countdown.png";
inline constexpr std::array<ArtRegion, 6> OPUS_COUNTDOWN_REGIONS{{
    {"mentor3", {0, 0, 512, 490}},
    {"mentor2", {512, 0, 512, 490}},
    {"mentor1", {1024, 0, 512, 490}},
    {"cat3", {0, 495, 512, 529}},
    {"cat2", {512, 495, 512, 529}},
    {"cat1", {1024, 495, 512, 529}},
}};

// The part picker's category pictures in 128-pixel tiles: rails, cargo, motion; gates, devices, field.
inline constexpr std::string_view PART_CATEGORIES = "art/part-categories.png";
inline constexpr std::array<ArtRegion, 6> PART_CATEGORIES_REGIONS{{
    {"rails", {0, 0, 128, 128}},
    {"cargo", {128, 0, 128, 128}},
    {"motion", {256, 0, 128, 128}},
    {"gates", {0, 128, 128, 128}},
    {"devices", {128, 128, 128, 128}},
    {"field", {256, 128, 128, 128}},
}};

}  // namespace art

}  // namespace cranklet::field
