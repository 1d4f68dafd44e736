#pragma once
// The checks every journey level must pass beyond its reference run, so that
// a level is a puzzle a player can actually meet and solve: no decoration in
// the solution, a solution within the player's reach, no knife-edge
// placements, kinds only once they can be had, and no level repeating the
// one before it.
//
// The checks that need runs take a runner (`Succeeds`), so that verify can
// share its one way of playing a layout; the others only read documents.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/level_data.hpp"

namespace cranklet::level_tool {

// One grid step of placement: parts snap to a sixteenth of a cell.
inline constexpr double GRID = 1.0 / 16.0;
// The radial menu turns a part in steps of this many degrees.
inline constexpr double TURN_STEP = 15.0;

// Whether a layout (already holding the test parts wanted) builds, runs to
// its end and succeeds.
using Succeeds = std::function<bool(const LevelDocument&)>;

// The reference level without some of its test parts and the wires that
// touched them, with no difficulty for its smaller part count.
LevelDocument without_parts(const LevelDocument& level, const std::set<std::string>& ids);

// Check 2: "" when the fixed field alone fails and so does the reference
// with any one of its test parts removed; else the first part found that
// the solution does without.
std::string decoration_fault(const LevelDocument& level, const Succeeds& succeeds);

// Check 4: for each test part, how many of its four one-step shifts (up,
// down, left, right) still succeed; a part with fewer than three is named
// in the answer ("" when every part holds).
std::string knife_edge_fault(const LevelDocument& level, const Succeeds& succeeds);

// Check 3: "" when every test part stands on the grid, is turned by whole
// turn steps, is offered by the level's kits (kind and material), and the
// campaign budget and difficulty agree with the reference's cost and size.
std::string reach_fault(const LevelDocument& level);

// Before check 1, for lessons and journey levels alike: "" when the
// campaign budget is positive. A level without one (its file has no
// reference solution to cost) would play without a spending limit but could
// never be recorded as cleared.
std::string budget_fault(const LevelDocument& level);

// The first level at which a kind may stand in a reference solution: after
// its free unlock, after the shop offers it, and not before the level that
// introduces it (kinds that need an introduction and have none: never).
int first_allowed_level(const std::string& kind);

// Check 5: "" when every kind the level introduces appears in it and every
// kind of its reference can be had by then.
std::string unlock_fault(int number, const LevelDocument& level);

// Check 6: "" unless the level shares both its set of solution kinds and
// its fixed-part layout with the level before it.
std::string repeat_fault(const LevelDocument& level, const LevelDocument& previous);

// The distinct kinds of the test parts, sorted.
std::set<std::string> solution_kinds(const LevelDocument& level);

// The level's own note for a check it is excused from: the dialogue's
// custom step of that id, in English ("" when there is none).
std::string author_note(const LevelDocument& level, const std::string& step);

}  // namespace cranklet::level_tool
