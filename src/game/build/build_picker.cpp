/*
 * Sorts a palette into fixed categories, drops what the whole budget could not pay for, and turns
 * the rest into petals whose actions call back with a category key or a definition id. The output
 * of groups feeds both radial_groups and radial_parts, and the enabled state and the shown price
 * both come from cost, so they agree. The tray is separate: it places buttons and the run console
 * and hands them the caller's callbacks. The overloads that take a Game fetch texts and settings
 * from it and pass on to the plain ones.
 */
#include "game/build/build_picker.hpp"

#include <algorithm>
#include <cmath>

#include "field/drawn_icons.hpp"
#include "field/garage_ui.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "game/core/progress.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"

namespace cranklet {

using field::GarageUi;

// Built on first use and then shared. The row order is the order of the categories in groups, and
// a kind listed in two rows would go to the first. The views point at literals, so keys may be
// returned without copying.
const std::array<BuildPicker::Group, 6>& BuildPicker::GROUPS() {
  static const std::array<Group, 6> groups{{
      {"rails", {"ramp", "short_ramp", "gap_ramp", "curved_ramp", "spiral_ramp", "bumper"}},
      {"cargo", {"domino", "ball", "cube", "star", "bowling_ball", "weight", "boat"}},
      {"motion", {"spring", "seesaw", "balance_scale", "axe", "rope", "candle", "ball_cradle", "brake_net"}},
      {"gates", {"gate", "material_gate"}},
      {"devices", {"fan", "pressure_switch", "timer", "cargo_dispenser", "electric_candle"}},
      {"field", {"obstacle"}},
  }};
  return groups;
}

std::string BuildPicker::say(std::string_view language, std::string_view key) { return Strings::line(key, language); }
std::string BuildPicker::say(const Game& game, std::string_view key) { return say(game.language(), key); }

// The resize rule is asked first, so a part stretched by strip or handle has a length whatever its
// form. A ball with its own asset is not treated as round and gets "size".
std::string_view BuildPicker::size_title_key(const PartRecord& part) {
  const ResizeRule rule = Catalog::resize_rule(part);
  if (rule.kind == "strip" || rule.kind == "handle") return "length";
  if (Catalog::cargo_form(part.kind()) == "ball" && !Catalog::asset(part)) return "diameter";
  return "size";
}

std::string BuildPicker::size_title(const Game& game, const PartRecord& part) {
  return game.say(size_title_key(part));
}

// availability looks only at the sign of the limit, so the economy's own marker must be converted
// here before it is passed on.
long long BuildPicker::picker_limit(long long economy_limit) {
  return economy_limit == Economy::NO_LIMIT ? -1 : economy_limit;
}

long long BuildPicker::cost(const PartDefinition& definition) {
  const double points = json::number_or(definition, "points", 0.0);
  // The value is clamped before the cast because converting a double outside the integer's range
  // is undefined, and NaN would slip through clamp, hence the finite test. The cast cuts fractions
  // off: 2.9 costs 2.
  const long long whole = std::isfinite(points) ? (long long)std::clamp(points, -1e15, 1e15) : 0;
  // Nothing is free: a missing, zero or negative price, or one such as 0.9, becomes 1.
  return std::max(1LL, whole);
}

// With limit 10 and 7 spent, a cost of 3 gives 1, a cost of 4 gives 0 because only 3 are left, and
// a cost of 11 gives -1 because even an empty board could not pay it.
int BuildPicker::availability(const PartDefinition& definition, long long limit, long long spent) {
  if (limit < 0) return 1;
  const long long c = cost(definition);
  if (c > limit) return -1;
  if (c > limit - spent) return 0;
  return 1;
}

std::string_view BuildPicker::category(std::string_view kind) {
  for (const Group& g : GROUPS())
    if (std::find(g.kinds.begin(), g.kinds.end(), kind) != g.kinds.end()) return g.key;
  // A kind that no row lists, or a definition without "base", still gets a place in the picker.
  // The key returned must exist in GROUPS, or groups would drop the entry.
  return "devices";
}

Grouped BuildPicker::groups(const Palette& palette, long long limit, long long spent) {
  Grouped out;
  // All categories are created up front so that their order comes from the table and not from
  // which part the palette happens to name first. Within a category the palette's order is kept.
  for (const Group& g : GROUPS()) out.emplace_back(std::string(g.key), std::vector<PickerEntry>{});
  for (const auto& [id, definition] : palette) {
    if (!definition) continue;
    const int a = availability(*definition, limit, spent);
    if (a < 0) continue;
    const std::string_view key = category(json::string_or(*definition, "base", ""));
    for (auto& [group, entries] : out)
      if (group == key) entries.push_back({id, definition, a > 0});
  }
  // Done last, so a category whose parts were all hidden by the budget leaves no empty petal.
  std::erase_if(out, [](const auto& g) { return g.second.empty(); });
  return out;
}

std::vector<RadialChoice> BuildPicker::radial_groups(std::string_view language, const Grouped& grouped,
                                                     const std::function<void(const std::string&)>& open) {
  std::vector<RadialChoice> out;
  for (const auto& group : grouped) {
    const std::string key = group.first;
    RadialChoice c;
    c.category = key;
    c.title = c.caption = say(language, key);
    // The action runs long after this loop, so it holds its own copies of the callback and the
    // key. Without a callback the petal's action stays unset.
    if (open) c.action = [open, key] { open(key); };
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<RadialChoice> BuildPicker::radial_groups(const Game& game, const Grouped& grouped,
                                                     const std::function<void(const std::string&)>& open) {
  return radial_groups(game.language(), grouped, open);
}

std::vector<RadialChoice> BuildPicker::radial_parts(const std::function<std::string(const PartDefinition&)>& name,
                                                    const Words& words, const std::vector<PickerEntry>& entries,
                                                    const std::function<void(const std::string&)>& choose,
                                                    bool limited) {
  std::vector<RadialChoice> out;
  for (const PickerEntry& entry : entries) {
    RadialChoice c;
    c.id = entry.id;
    c.definition = entry.definition;
    c.enabled = entry.enabled;
    c.caption = entry.definition && name ? name(*entry.definition) : entry.id;
    c.title = c.caption;
    // The price goes into the title alone; the caption keeps the bare name. The first "%d" is
    // replaced, so "Cost %d" with a cost of 12 becomes "Cost 12", and a text without it is
    // appended unchanged.
    if (limited && entry.definition) {
      std::string cost_text = words ? words("part_budget_cost") : std::string("part_budget_cost");
      const auto at = cost_text.find("%d");
      const std::string number = std::to_string(cost(*entry.definition));
      if (at != std::string::npos) cost_text.replace(at, 2, number);
      c.title += " · " + cost_text;
    }
    if (choose) c.action = [choose, id = entry.id] { choose(id); };
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<RadialChoice> BuildPicker::radial_parts(const Game& game, const std::vector<PickerEntry>& entries,
                                                    const std::function<void(const std::string&)>& choose,
                                                    bool limited) {
  // Both lambdas refer to game and are used only during this call. The actions that outlive it
  // capture choose and the id.
  return radial_parts([&game](const PartDefinition& d) { return game.part_name(d); },
                      [&game](std::string_view key) { return game.say(key); }, entries, choose, limited);
}

ui::Control* BuildPicker::part_icon(ui::Control& parent, const ui::Rect& rect, const PartDefinition& definition) {
  // The icon stays centred: of a width of 100 it takes 76, with 12 left free on each side.
  if (json::string_or(definition, "id", "") == "short_ramp") {
    // Narrower than the long ramp's icon, so it reads shorter.
    return GarageUi::part_definition_icon(parent, {rect.x + rect.w * 0.12f, rect.y, rect.w * 0.76f, rect.h},
                                          definition);
  }
  return GarageUi::part_definition_icon(parent, rect, definition);
}

TrayControls BuildPicker::tray(ui::Control& parent, const Words& words, bool keep_open, float y,
                               std::function<void()> open, std::function<void()> start, std::function<void()> reset,
                               bool running, bool can_start, bool can_reset, bool rewound, bool show_catalog,
                               TestPlayer* player, std::function<void()> toggle, std::function<void()> stop,
                               bool can_test) {
  auto say = [&](std::string_view key) { return words ? words(key) : std::string(key); };
  TrayControls out;
  // The wooden bench with its paper inset and screws.
  auto* bench = GarageUi::panel(parent, {16, y - 6, 448, 109}, GarageUi::WOOD, 14);
  // The bench, its inset and the labels inside the button ignore the mouse, so that a press
  // reaches the control it is meant for and not the decoration.
  bench->mouse_filter = ui::MouseFilter::ignore;
  auto* inset = GarageUi::panel(*bench, {6, 5, 436, 99}, GarageUi::PAPER.darkened(0.06f), 10);
  inset->mouse_filter = ui::MouseFilter::ignore;
  GarageUi::screws(*bench, {0, 0, 448, 109});

  out.parts = GarageUi::button(parent, {27, y + 1, 70, 47}, "", std::move(open), GarageUi::CREAM, 12, 10);
  auto* points = GarageUi::pictogram(*out.parts, {23, 3, 24, 24}, "build_points");
  points->mouse_filter = ui::MouseFilter::ignore;
  auto* caption = GarageUi::text(*out.parts, {2, 27, 66, 17}, say("parts"), 12, GarageUi::INK, true);
  caption->mouse_filter = ui::MouseFilter::ignore;
  out.parts->tooltip = out.parts->accessibility_name = say("parts");
  // Parts is locked during a run, whereas reset below follows can_reset alone; a caller that wants
  // reset locked while running must say so there.
  out.parts->set_disabled(running || !show_catalog);

  out.reset = GarageUi::button(parent, {27, y + 51, 70, 43}, "↺", std::move(reset), GarageUi::CREAM, 24, 10);
  out.reset->tooltip = out.reset->accessibility_name = say(rewound ? "rewind" : "reset");
  out.reset->set_disabled(!can_reset);

  out.console = parent.add<RunConsole>();
  // The console takes toggle, stop, start, an order unlike this function's own. All three have the
  // same type, so the compiler would not notice a swap.
  out.console->present({104, y + 1, 347, 93}, words, player, std::move(toggle), std::move(stop), std::move(start),
                       keep_open, can_start, can_test);
  // This button belongs to the console and is passed out for convenience; it is not a further
  // control.
  out.run = out.console->launch_button;
  return out;
}

TrayControls BuildPicker::tray(ui::Control& parent, const Game& game, float y, std::function<void()> open,
                               std::function<void()> start, std::function<void()> reset, bool running,
                               bool can_start, bool can_reset, bool rewound, bool show_catalog, TestPlayer* player,
                               std::function<void()> toggle, std::function<void()> stop, bool can_test) {
  // A profile without this entry starts with the cover closed.
  const bool keep_open = json::bool_or(game.progress->profile(), "launch_cover_open", false);
  return tray(parent, [&game](std::string_view key) { return game.say(key); }, keep_open, y, std::move(open),
              std::move(start), std::move(reset), running, can_start, can_reset, rewound, show_catalog, player,
              std::move(toggle), std::move(stop), can_test);
}

}  // namespace cranklet
