// The editing half of the lesson screen: presses and taps on the field, the
// picker that offers only the part the lesson asks for, placing it on its
// outline, the store rule every edit passes, the two-page tune menu, the
// guided two-finger transform, the board's lesson drawing and the build
// from the plan.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/build/machine_screen.hpp"
#include "game/core/progress.hpp"
#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

geometry::Vec2 geo(gfx::Vec2 v) { return {v.x, v.y}; }

// These phase names double as the action names of _apply_tune. In each of them a tap on the tuned
// part opens the tune menu and the board highlights that part.
bool tune_action(std::string_view phase) {
  return phase == "rotate" || phase == "material" || phase == "size_up" || phase == "form_next" ||
         phase == "power_up" || phase == "power_down";
}

// A null pointer and a value that is not a number both give the fallback, so callers can pass an
// optional setting straight in.
double number_of(const Json* value, double fallback = 0.0) {
  if (!value) return fallback;
  const auto n = json::as_number(*value);
  return n ? *n : fallback;
}

}  // namespace

// Converts the tolerance from picture pixels to field units, so it feels the same at each zoom: at
// a display scale of 0.5, 6 pixels become 12 field units. Without a picture or a positive scale,
// the plain 6 is used as field units, which also avoids a division by zero.
double MachineScreen::_tap_tolerance() const {
  const float scale = picture ? camera.display_scale(picture->size()) : 0;
  return scale > 0 ? TAP_TOLERANCE / scale : TAP_TOLERANCE;
}

DefinitionRef MachineScreen::_definition(const std::string& kind) const {
  const auto all = Campaign::definitions(level);
  auto it = all.find(kind);
  return it == all.end() ? nullptr : it->second;
}

// A kind the level does not define is never owned. Without a game or its progress, every defined
// kind counts as owned.
bool MachineScreen::_owns(const std::string& kind) const {
  const DefinitionRef def = _definition(kind);
  if (!def) return false;
  return !game || !game->progress || game->progress->has_part(kind, def.get());
}

// Builds both the part that is stored and the outline that is drawn, so the two share spot, angle
// and settings. The placement's settings are laid over the part's own: equal keys are replaced and
// the others stay.
PartRecord MachineScreen::_made(const LessonPlacement& p, std::string_view id) const {
  PartRecord part = Campaign::player_part(id, p.part, p.at, p.angle, _spring_level(), _definition(p.part));
  if (p.settings.is_object() && !p.settings.empty()) {
    Json& settings = part.data["settings"];
    if (!settings.is_object()) settings = Json::object();
    for (const auto& [key, value] : p.settings.items()) settings[key] = value;
  }
  return part;
}

// ---- the store rule -------------------------------------------------------------------

bool MachineScreen::_store_part(const PartRecord& part) {
  // The rule works on a copy of the parts, so a refused edit leaves the state as it was and only
  // sets a note. A part with a known id is replaced in place, a new id is appended. The argument
  // must not refer into state->parts: it is still read after that vector has been replaced.
  if (!state) return false;
  std::vector<PartRecord> revised = state->parts;
  auto same = std::find_if(revised.begin(), revised.end(), [&](const PartRecord& p) { return p.id() == part.id(); });
  if (same != revised.end()) {
    *same = part;
  } else {
    revised.push_back(part);
  }
  // Every edit must fit, also one that does not raise the spending.
  if (Economy::spending(revised) > budget_limit) {
    _set_note(_say("budget_exceeded"));
    return false;
  }
  // Validation sees the whole level, the lesson's own parts included, because an edit can clash
  // with those as well as with the player's other part.
  LevelDocument layout = build_layout(revised);
  if (!LevelData::validate(layout).ok) {
    _set_note(_say("bad_position"));
    return false;
  }
  state->parts = std::move(revised);
  // The board's next drawing takes this very layout instead of a new copy.
  _accepted = std::move(layout);
  state->selected = part.id();
  // Drops the note of an earlier refused attempt, which no longer applies.
  note.clear();
  return true;
}

// ---- the board --------------------------------------------------------------------------

void MachineScreen::_refresh_board(const PartRecord* shown_preview) {
  if (!board_ready) return;
  LevelDocument shown;
  // The kept layout is used only if its tail still equals the player's parts, since state->parts
  // can also change without passing the store rule, as in use_reference. build_layout puts the
  // player's parts after the level's own, so comparing the last entries is enough.
  if (_accepted && state && _accepted->parts.size() == level.parts.size() + state->parts.size() &&
      std::equal(state->parts.begin(), state->parts.end(), _accepted->parts.end() - long(state->parts.size()))) {
    shown = std::move(*_accepted);
  } else {
    shown = build_layout();
  }
  // Needed on both paths: after the move the optional still holds an emptied layout, and after a
  // mismatch it holds an outdated one.
  _accepted.reset();
  // The preview replaces its part only in the layout being drawn. state->parts stays untouched, so
  // a canceled gesture needs nothing undone but a redraw.
  if (shown_preview) {
    for (PartRecord& p : shown.parts)
      if (p.id() == shown_preview->id()) p = *shown_preview;
  }
  board.set_level(std::move(shown));
  const std::string p = phase();
  board.selected.clear();
  board.tutorial_selection.reset();
  if (shown_preview) {
    board.tutorial_selection = *shown_preview;
  } else if (tune_action(p)) {
    if (const PartRecord* tuned = tuned_part()) board.tutorial_selection = *tuned;
  }
  // The outline shows only while a part is still to be chosen or placed, and goes away with the
  // first redraw after placing.
  board.placement_hint.reset();
  if (p == "choose" || p == "place") {
    if (auto placement = due()) board.placement_hint = _made(*placement, "outline");
  }
  board.request_redraw();
  viewport.request_redraw();
}

// ---- pointer input on the field ---------------------------------------------------------------

void MachineScreen::_field_input(ui::InputEvent& raw) {
  // While a two-finger transform runs, single-pointer events are ignored, so a finger of that
  // gesture cannot also pan or tap.
  if (!picture || !state || transform_gesture) return;
  // Scrolling drops the press in progress, so the release that follows it does not count as a tap.
  if (camera.scroll_input(raw)) {
    gesture.clear();
    raw.handled = true;
    return;
  }
  const bool emulate = tree() ? tree()->router().emulate_mouse_from_touch : true;
  const auto normal = BoardGesture::pointer_event(raw, emulate);
  if (!normal) return;
  const ui::InputEvent& e = *normal;
  const ui::Vec2 at = e.local;
  const ui::Vec2 size = picture->size();
  const bool scrolls = camera.max_offset() > 0;

  // Motion is handled before the field point is looked up, so a drag goes on panning even where
  // the camera gives no field point. The distance is measured from the start of the press, not
  // from the last event.
  if (e.kind == ui::EventKind::mouse_motion) {
    if (gesture.move(at) && scrolls) camera.pan(at.y - gesture.origin.y, size);
    return;
  }
  const auto field = camera.world_at(at, size);
  if (!field) return;
  bool funnel = false;
  // The hints get presses as well as releases, so this call must stay ahead of the split between
  // the two below.
  if (game && game->funnel_hints) funnel = game->funnel_hints->handle_board_input(e, *field);

  if (e.pressed) {
    gesture.clear();
    // A press that interrupts the overview only stops it or starts a pan. The same holds during a
    // run and after a win, so none of these presses can open a menu or place a part.
    const bool stopped = camera.stop_overview();
    _pan_only = stopped || phase() == "running" || won();
    camera.begin_pan();
    _press_funnel = funnel;
    _press_field = *field;
    if (_pan_only) {
      if (scrolls) {
        camera.following = false;
        gesture.begin(at, "");
      }
      return;
    }
    // No gesture begins on a funnel or its badge, so the release finds nothing active and is
    // dropped.
    if (funnel || BuildPlacement::on_badge(*field, BuildPlacement::funnel_badges(board))) return;
    const bool touch = BoardGesture::from_touch(raw);
    std::string held;
    // The part is recorded as held only for a touch on the tuned part during a gesture step.
    // _begin_transform compares this id later, so a second finger turns or resizes the part only
    // if the first one landed on it.
    if (touch && gesture_step()) {
      const std::string id = _tuned_id();
      if (!id.empty() && BuildPlacement::hit(build_layout().parts, geo(*field), _tap_tolerance()) == id) held = id;
    }
    // The tap travel holds for every press, also one on the tuned part.
    gesture.begin(at, held, false, touch);
    gesture.travel_limit = BoardGesture::TAP_TRAVEL;
    return;
  }

  // From here on the event is a release or a cancel. It becomes a tap only if the press could tap,
  // did not travel, was not canceled and ended inside the picture, away from a funnel.
  if (!gesture.active) return;
  const bool dragged = gesture.move(at);
  if (dragged && scrolls && !e.canceled) camera.pan(at.y - gesture.origin.y, size);
  gesture.clear();
  if (_pan_only || dragged || _press_funnel || e.canceled) return;
  if (at.x < 0 || at.y < 0 || at.x > size.x || at.y > size.y) return;
  if (!board.funnel_at(*field).empty()) return;
  // Checked again at release, because a run may have started or been won since the press.
  if (won() || phase() == "running") return;
  // The tap counts where the finger went down, so the small travel allowed within a tap does not
  // shift the spot.
  _tap(geo(_press_field));
}

// The point is in field units and is divided by CELL to compare it in cells. For a placement at
// cell (5, 3) the spot is (240, 144): a tap at x 297.6 lies 1.2 cells away and counts, one at x
// 300 lies 1.25 away and only sets the note.
void MachineScreen::_tap(geometry::Vec2 point) {
  const std::string p = phase();
  if (p == "choose" || p == "place") {
    const auto placement = due();
    if (!placement || (point / CELL - placement->at).length() > OUTLINE_REACH + OUTLINE_SLACK) {
      _set_note(_say("near_outline"));
      return;
    }
    // The part is already chosen here, so the tap places it at once. In the choose phase the tap
    // opens the picker instead, whose pick then places the part.
    if (p == "place") {
      _place(placement->at);
      refresh();
      return;
    }
    note.clear();
    _rebuild_guide();
    _pick_radial(true);
    return;
  }
  if (tune_action(p)) {
    // Only a hit on the tuned part opens the menu; taps on other parts or on empty field do
    // nothing.
    const std::string id = _tuned_id();
    if (id.empty() || BuildPlacement::hit(build_layout().parts, point, _tap_tolerance()) != id) return;
    state->selected = id;
    _refresh_board();
    _tune_radial();
  }
}

// ---- the picker --------------------------------------------------------------------------------

void MachineScreen::_show_radial(std::vector<RadialChoice> entries, std::string heading, std::string detail,
                                 std::function<void()> back, bool root_page, int expanded,
                                 std::vector<RadialChoice> outer) {
  // One menu exists at a time, and each page is a new menu that replaces the one before.
  if (RadialMenu* old = radial.get()) {
    old->hide();
    old->queue_free();
  }
  auto* menu = add<RadialMenu>();
  // Without a game the menu keeps 84 units clear at top and bottom: a page height of 920 gives 752
  // units, from 84 to 836.
  const ui::Rect bounds = game ? RadialMenu::screen_bounds(*game, *this) : ui::Rect{8, 84, 464, page_height - 168};
  menu->present(bounds, std::move(entries), std::move(heading), std::move(detail), std::move(back),
                [this](ui::Vec2) { _close_radial(); }, _say(root_page ? "close" : "back"), root_page, expanded,
                std::move(outer));
  radial = menu;
  // The new menu was added after the pointer and would cover it. The pointer is then aimed again,
  // because the next thing to touch may now be a petal.
  if (pointer) pointer->move_to_front();
  _point_at();
}

// May be called with no menu open; the pointer is aimed again only if one was really closed.
void MachineScreen::_close_radial() {
  const bool had = radial.get() != nullptr;
  if (RadialMenu* menu = radial.get()) {
    // The menu's own petal may be running its action: it goes at the frame's end.
    menu->hide();
    menu->queue_free();
  }
  radial = nullptr;
  if (had) _point_at();
}

// The palette holds just the part that is due, so the player cannot pick another one.
// place_at_once is handed on through both pages and decides at the end whether the pick is placed
// or only becomes the tool.
void MachineScreen::_pick_radial(bool place_at_once) {
  if (!game || !state) return;
  const auto placement = due();
  if (!placement) return;
  const std::string& kind = placement->part;
  const DefinitionRef def = _definition(kind);
  if (!def || !_owns(kind)) return;
  Palette palette;
  palette.offer(kind, def);
  const Grouped grouped = BuildPicker::groups(palette, BuildPicker::picker_limit(budget_limit), spending());
  if (grouped.empty()) return;
  auto entries = BuildPicker::radial_groups(*game, grouped,
                                            [this, place_at_once](const std::string&) { _open_part_page(place_at_once); });
  _show_radial(std::move(entries), _say("parts"), BuildPicker::say(*game, "pick_group"), [this] { _close_radial(); },
               true);
}

// The second page keeps the groups on the inner ring and shows the parts on the outer one. The
// expanded index 0 and grouped.front() must name the same group. Everything is looked up afresh,
// since the state may have changed while the first page was open.
void MachineScreen::_open_part_page(bool place_at_once) {
  if (!game || !state) return;
  const auto placement = due();
  if (!placement) return;
  const DefinitionRef def = _definition(placement->part);
  if (!def) return;
  Palette palette;
  palette.offer(placement->part, def);
  const Grouped grouped = BuildPicker::groups(palette, BuildPicker::picker_limit(budget_limit), spending());
  if (grouped.empty()) return;
  auto inner = BuildPicker::radial_groups(*game, grouped,
                                          [this, place_at_once](const std::string&) { _open_part_page(place_at_once); });
  auto outer = BuildPicker::radial_parts(
      *game, grouped.front().second,
      [this, place_at_once](const std::string& id) {
        if (place_at_once) {
          _place_from_radial(id);
        } else {
          _choose(id, false);
        }
      },
      Economy::has_limit(budget_base));
  _show_radial(std::move(inner), BuildPicker::say(*game, grouped.front().first), BuildPicker::say(*game, "pick_part"),
               [this, place_at_once] { _pick_radial(place_at_once); }, false, 0, std::move(outer));
}

// Without place_at_once this only arms the tool, and a later tap near the outline places the part.
// An id other than the due part is ignored without a note.
void MachineScreen::_choose(const std::string& id, bool place_at_once) {
  if (place_at_once) {
    _place_from_radial(id);
    return;
  }
  const std::string p = phase();
  const auto placement = due();
  if ((p != "choose" && p != "place") || !placement || id != placement->part) return;
  if (!_owns(id)) {
    _set_note(_say("missing_part"));
    return;
  }
  _close_radial();
  _remove_finished_run();
  state->tool = id;
  note.clear();
  refresh();
}

// _place accepts only the part held as the tool, so the tool is set first and put back if placing
// is refused. The menu is closed in either case.
void MachineScreen::_place_from_radial(const std::string& id) {
  const auto placement = due();
  if (!placement || !state) return;
  _close_radial();
  const std::string before = state->tool;
  state->tool = id;
  if (!_place(placement->at)) state->tool = before;
  refresh();
}

bool MachineScreen::_place(geometry::Vec2 cells) {
  const auto placement = due();
  if (!placement || !state || state->tool != placement->part ||
      (cells - placement->at).length() > OUTLINE_REACH + OUTLINE_SLACK) {
    _set_note(_say("near_outline"));
    return false;
  }
  // The first part placed gets PLAYER_PART and a later one PLAYER_PART_2. As the store rule
  // replaces by id, a wrong id here would overwrite the other part instead of adding one.
  const std::string_view id =
      state->parts.empty() ? CampaignBuild::PLAYER_PART : CampaignBuild::PLAYER_PART_2;
  // The prescribed spot and angle, wherever on the outline the tap was.
  if (!_store_part(_made(*placement, id))) return false;
  state->tool.clear();
  state->step = "placed";
  return true;
}

// ---- the tune menu -----------------------------------------------------------------------------

void MachineScreen::_tune_radial(bool second_page) {
  // The first page has one petal naming what is tuned, the second offers the change itself. Phase
  // and part are read afresh on each call, so a menu opened for a step that is over closes itself.
  if (!game || !state) return;
  const std::string p = phase();
  const PartRecord* part = tuned_part();
  if (!tune_action(p) || !part) {
    _close_radial();
    return;
  }
  const LessonSpec& row = Campaign::lesson(number);
  std::string label;
  if (p == "rotate") {
    label = _say("rotation");
  } else if (p == "size_up") {
    label = BuildPicker::size_title(*game, *part);
  } else if (p == "power_up" || p == "power_down") {
    label = _say("power");
  } else if (p == "material") {
    label = _say("material_output");
  } else {
    label = _say("to");
  }

  if (!second_page) {
    RadialChoice c;
    c.title = c.caption = label;
    if (p == "rotate") {
      c.icon = "↻";
    } else if (p == "size_up") {
      c.ruler = true;
    } else if (p == "material") {
      c.swatch = json::string_or(part->settings(), "target_material", "wood");
    } else {
      c.pictogram = p == "form_next" ? "to" : "power";
    }
    c.action = [this] { _tune_radial(true); };
    _show_radial({c}, _say(part->kind()), _say("radial_pick_category"), [this] { _close_radial(); }, true);
    return;
  }

  std::vector<RadialChoice> entries;
  std::string detail;
  // The action captures phase and value by copy, because it runs long after this function has
  // returned.
  auto step = [&](std::string icon, std::string title, Json value, bool enabled) {
    RadialChoice c;
    c.icon = std::move(icon);
    c.title = _say(title);
    c.enabled = enabled;
    c.action = [this, p, value] { _apply_tune(p, value); };
    entries.push_back(std::move(c));
  };
  if (p == "rotate") {
    // The turn goes the short way round and stops exactly at the goal. From 350 to 10 degrees the
    // difference of -340 wraps to 20, so the right petal turns by 15 and the next one by the
    // remaining 5. Only the petal towards the goal is enabled, and at the goal neither is.
    const double angle = json::number_or(part->data, "angle", 0.0);
    const double shortest = PartTransform::wrap_degrees(number_of(&row.value) - angle);
    const double m = std::min(ROTATE_STEP, std::abs(shortest));
    detail = GarageUi::turn_caption(*game, angle);
    step("↶", "part_rot_left", Json(-m), shortest < 0);
    step("↷", "part_rot_right", Json(m), shortest > 0);
  } else if (p == "size_up") {
    const int now = int(json::int_or(part->data, "size_step", 0));
    const int goal = int(std::llround(number_of(&row.value)));
    detail = GarageUi::size_caption(*game, now, BuildPicker::size_title_key(*part) == "length");
    step("−", "radial_less", Json(-1), goal <= now);
    step("+", "radial_more", Json(1), goal > now);
  } else if (p == "power_up" || p == "power_down") {
    const double now = number_of(part->setting("power"));
    const double goal = number_of(&row.value);
    detail = text::format_int((long long)std::llround(now));
    // Power moves by one per tap and only towards the goal, so the player cannot move away from
    // the lesson's value.
    step("−", "radial_less", Json(-1), goal < now);
    step("+", "radial_more", Json(1), goal > now);
  } else if (p == "material") {
    // Material has no steps in between: the single petal carries the goal, and one tap sets it.
    const std::string goal = json::as_string(row.value).value_or("");
    detail = game->surface_option_name("materials", json::string_or(part->settings(), "target_material", ""));
    RadialChoice c;
    c.swatch = goal;
    c.title = c.caption = game->surface_option_name("materials", goal);
    c.action = [this, p, goal] { _apply_tune(p, Json(goal)); };
    entries.push_back(std::move(c));
  } else {
    const std::string goal = json::as_string(row.value).value_or("");
    const Json* current = part->setting("to");
    // A part without this setting is captioned as "ball".
    detail = _say(current ? json::as_string(*current).value_or("ball") : std::string("ball"));
    RadialChoice c;
    c.part = goal;
    c.title = c.caption = _say(goal);
    c.action = [this, p, goal] { _apply_tune(p, Json(goal)); };
    entries.push_back(std::move(c));
  }
  _show_radial(std::move(entries), label, detail, [this] { _tune_radial(false); }, false);
}

void MachineScreen::_apply_tune(const std::string& action, const Json& value) {
  const PartRecord* part = tuned_part();
  if (!part || !state) return;
  // Edits a copy, because tuned_part points at the current part and the change must first pass the
  // store rule. A refused change leaves the part as it was, and the refresh below shows it so.
  PartRecord copy = *part;
  auto set_setting = [&copy](std::string_view key, Json v) {
    Json& settings = copy.data["settings"];
    if (!settings.is_object()) settings = Json::object();
    settings[std::string(key)] = std::move(v);
  };
  if (action == "rotate") {
    // The value is a difference, not a target angle, and the sum is wrapped: 350 plus 15 is stored
    // as 5 degrees.
    const double angle = json::number_or(copy.data, "angle", 0.0) + number_of(&value);
    copy.data["angle"] = PartTransform::wrap_degrees(angle);
  } else if (action == "size_up") {
    copy = Catalog::resized(copy, int(json::int_or(copy.data, "size_step", 0)) + int(number_of(&value)));
  } else if (action == "power_up" || action == "power_down") {
    set_setting("power", Json((long long)std::llround(number_of(copy.setting("power")) + number_of(&value))));
  } else if (action == "material") {
    set_setting("target_material", value);
  } else if (action == "form_next") {
    set_setting("to", value);
  }
  _store_part(copy);
  // The action string belongs to the callback of the petal that was tapped and is still read after
  // this call, so closing must not destroy the menu at once.
  _close_radial();
  refresh();
  // The next step of the same change is one tap away until the goal is met.
  if (phase() == action) _tune_radial(true);
}

// ---- the guided two-finger transform ---------------------------------------------------------------

std::optional<geometry::Vec2> MachineScreen::_field_at_screen(ui::Vec2 point) const {
  // The point comes in the game screen's coordinates and goes through global ones to the
  // picture's. Without a game it is taken as global already.
  if (!picture) return std::nullopt;
  const ui::Vec2 global = game ? game->to_global(point) : point;
  const auto field = camera.world_at(picture->to_local(global), picture->size());
  if (!field) return std::nullopt;
  return geo(*field);
}

bool MachineScreen::_begin_transform(ui::Vec2 first, ui::Vec2 second) {
  // Each refusal up to the clear below leaves the single-finger press as it was, so it can still
  // end as a tap or a pan.
  if (!gesture.transform_may_start() || !gesture_step() || radial.get()) return false;
  const PartRecord* held = tuned_part();
  if (!held || gesture.part != held->id()) return false;
  const auto a = _field_at_screen(first);
  const auto b = _field_at_screen(second);
  const float scale = picture ? camera.display_scale(picture->size()) : 0;
  if (!a || !b || !(scale > 0)) return false;
  // The press ends here, so lifting the fingers after the transform does not also count as a tap.
  gesture.clear();
  // A copy, because the gesture outlives this call and the final store compares the current part
  // with this starting state.
  const PartRecord start = *held;
  transform_fits = BuildPlacement::edit_check(start, build_layout().parts, geo(camera.extent()));
  PartTransform::Guide guide;
  const LessonSpec& row = Campaign::lesson(number);
  // Only the goal of the current phase is given as a guide: the angle when rotating, the size step
  // in any other gesture step.
  if (phase() == "rotate") {
    guide.angle = number_of(&row.value);
  } else {
    guide.size_step = int(std::llround(number_of(&row.value)));
  }
  transform_gesture = std::make_unique<PartTransform>(start, start, *a, *b, scale, guide);
  _point_at();
  return true;
}

void MachineScreen::_update_transform(ui::Vec2 first, ui::Vec2 second) {
  if (!transform_gesture) return;
  const auto a = _field_at_screen(first);
  const auto b = _field_at_screen(second);
  if (!a || !b) return;
  // An update without a result keeps the last drawing. Nothing is stored until the gesture
  // finishes.
  if (auto copy = transform_gesture->update(*a, *b, transform_fits)) {
    preview = *copy;
    _refresh_board(&*preview);
  }
}

void MachineScreen::_finish_transform(bool canceled) {
  if (!transform_gesture) return;
  // Both parts are copied out before the reset destroys the gesture that holds them.
  const PartRecord from = transform_gesture->original();
  const PartRecord copy = transform_gesture->last_valid();
  transform_gesture.reset();
  transform_fits = nullptr;
  preview.reset();
  const PartRecord* stored = tuned_part();
  // The result is stored only if it differs from the start and the part in the state is still
  // exactly the one the gesture began with. If it was changed or replaced meanwhile, the newer
  // state wins and the board is just redrawn without the preview.
  if (!canceled && gesture_step() && !PartTransform::same(copy, from) && stored && stored->id() == from.id() &&
      *stored == from) {
    _store_part(copy);
    refresh();
    return;
  }
  _refresh_board();
  _point_at();
}

// ---- the build from the plan -----------------------------------------------------------------------

void MachineScreen::use_reference(const std::vector<PartRecord>& reference, const Json& /*wires*/) {
  if (!state || !board_ready) return;
  // Cancels a transform in progress first, so its result cannot be stored over the plan's parts
  // later.
  _finish_transform(true);
  const std::string p = phase();
  if (p == "running" || p == "advance") return;
  // The plan's parts come with the author's ids; the lesson's rule finds the
  // player's parts only by the lesson's own, so each part that stands for a
  // placement of the lesson takes its id.
  std::vector<PartRecord> pieces = reference;
  // Matches by position: the first piece is compared with the first placement, the second with the
  // second. A piece of another kind keeps its own id.
  for (std::size_t i = 0; i < pieces.size() && i < 2; ++i) {
    const auto placement = Campaign::placement(number, i);
    if (placement && pieces[i].kind() == placement->part)
      pieces[i].data["id"] = std::string(i == 0 ? CampaignBuild::PLAYER_PART : CampaignBuild::PLAYER_PART_2);
  }
  // Checked before the menu, the run and the state are touched, so a plan that does not fit leaves
  // the player's build in place.
  if (!LevelData::validate(build_layout(pieces)).ok) {
    _set_note(_say("bad_position"));
    return;
  }
  _close_radial();
  _stop();
  if (test_player.active()) test_player.stop();
  gesture.clear();
  // These parts do not pass through _store_part, so a layout kept from an earlier edit may no
  // longer match them; _refresh_board compares the two before using it.
  state->parts = pieces;
  state->selected.clear();
  state->tool.clear();
  state->step = "placed";
  // Set before the refresh, so that the page is rebuilt with this note.
  note = _say("reference_ready");
  refresh();
}

}  // namespace cranklet
