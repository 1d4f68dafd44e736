// The pointer side of the free build screen: presses, drags and releases on
// the field picture, the parts picker in the radial menu, the chosen tool
// and placing, and dragging a part to the nearest free spot.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "field/wire_art.hpp"
#include "game/build/build_picker.hpp"
#include "game/build/build_placement.hpp"
#include "game/build/free_machine.hpp"
#include "game/build/radial_menu.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/text.hpp"
#include "ui/button.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

std::string base_of(const DefinitionRef& definition) {
  return definition ? json::string_or(*definition, "base", "") : "";
}

// Ramps start tilted and the material gate upright; other kinds start at zero.
double default_angle(std::string_view kind) {
  if (kind == "ramp" || kind == "short_ramp" || kind == "gap_ramp") return 30;
  if (kind == "material_gate") return 90;
  return 0;
}

geometry::Vec2 geo(gfx::Vec2 v) { return {v.x, v.y}; }
// A part's stored position is in cells of 48 field units, and a missing coordinate reads as 0.
geometry::Vec2 cells_of(const PartRecord& part) {
  return {json::number_or(part.data, "x", 0.0), json::number_or(part.data, "y", 0.0)};
}

}  // namespace

// Finds the player's own parts, so a null result also means "fixed or unknown", which the pointer
// code relies on. The pointer leads into `layout.parts`; copy the record before an edit that may
// change that vector.
const PartRecord* FreeMachine::_part(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const PartRecord& p : layout.parts)
    if (p.id() == id) return &p;
  return nullptr;
}

// Looks among the level's own parts first, then the player's, since a rope may hang from either.
const PartRecord* FreeMachine::_any_part(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const PartRecord& p : layout.level.parts)
    if (p.id() == id) return &p;
  return _part(id);
}

// Gives null both for an unknown id and for an empty reference, so callers can dereference a
// non-null result right through to the definition.
const DefinitionRef* FreeMachine::_definition(std::string_view id) const {
  auto it = layout.palette.find(std::string(id));
  return it == layout.palette.end() || !it->second ? nullptr : &it->second;
}

// Turns the reach from picture pixels into field units, so a finger covers the same area at any
// zoom: at a scale of 0.5 the 6 pixels become 12 units. Without a usable scale the plain 6 is
// used.
double FreeMachine::_tap_tolerance() const {
  const float scale = shot ? camera.display_scale(shot->size()) : 0;
  return scale > 0 ? TAP_TOLERANCE / scale : TAP_TOLERANCE;
}

void FreeMachine::_remove_ended_run() { _edit_existing_run(); }

bool FreeMachine::_choosing_rope() const {
  if (tool.empty()) return false;
  const DefinitionRef* def = _definition(tool);
  return def && base_of(*def) == "rope";
}

// The preview replaces its part in a copy of the layout, never in the layout itself. Calling this
// again without a preview is therefore enough to undo a drag on screen.
void FreeMachine::_refresh_board(const PartRecord* preview) {
  LevelDocument shown = layout.layout();
  if (preview) {
    for (PartRecord& p : shown.parts)
      if (p.id() == preview->id()) p = *preview;
  }
  board.set_level(std::move(shown));
  board.selected = preview ? preview->id() : selected;
  board.pose_override = preview ? preview->id() : "";
  board.request_redraw();
  viewport.request_redraw();
}

// Throws away the layer of controls under the field and builds a new one for the present state:
// won, wiring, laying a rope, or the normal tray. Call it after a change to the layout, tool or
// selection.
void FreeMachine::_refresh() {
  _sync_paused_test();
  _refresh_board();
  if (!shot || !game) return;
  _refresh_header();
  // The launch cover is the player's: a rebuild keeps it as it stands.
  if (controls.get() && console && console->launch_button) cover_open = console->launch_button->opened;
  if (ui::Control* old = controls.get()) {
    // A control of the old layer may be running its own action now.
    old->hide();
    old->queue_free();
  }
  auto* layer = add<ui::Control>();
  layer->set_rect({0, 0, size().x, size().y});
  layer->mouse_filter = ui::MouseFilter::ignore;
  controls = layer;
  // These plain pointers led into the old layer, which is about to be freed. All are reset up
  // front because the branches below return early and set only some of them again.
  parts_button = nullptr;
  console = nullptr;
  reset_button = nullptr;
  cancel_tool_button = nullptr;
  wire_cancel_button = nullptr;
  wire_disconnect_button = nullptr;
  fixed_outputs.clear();
  markers = nullptr;
  rope_marker = nullptr;
  rope_cancel_button = nullptr;
  if (_won) {
    _add_won_controls(*layer);
    return;
  }
  // While wiring or laying a rope the tray gives way to the tool's own controls.
  if (!wiring.empty() || _choosing_rope()) {
    if (!wiring.empty()) {
      _add_wiring_controls(*layer);
    } else {
      _add_rope_controls(*layer);
    }
    if (ui::Control* card = hint_card.get()) card->move_to_front();
    if (RadialMenu* menu = radial.get()) menu->move_to_front();
    return;
  }
  // A budget counts only on a course with a positive limit; elsewhere -1 is handed on in its
  // place. The picker and _can_choose use the same test and must agree with it.
  const bool limited = number > 0 && !opus && layout.budget_limit > 0;
  const bool has_groups =
      !BuildPicker::groups(_palette_in_order(), limited ? layout.budget_limit : -1, layout.spending(layout.parts))
           .empty();
  const bool busy = _running();
  // There is something to reset if a run exists, a part was placed or a wire was drawn.
  const bool may_reset = run != nullptr || !layout.parts.empty() || (layout.wires.is_array() && !layout.wires.empty());
  const TrayControls tray = BuildPicker::tray(
      *layer, *game, board_rect.bottom() + 10, [this] { _open_parts(); }, [this] { _start(); }, [this] { _reset(); },
      busy, !busy && !countdown, may_reset, run != nullptr, has_groups && !countdown, &test_player,
      [this] { _toggle_test(); }, [this] { _stop_test(); }, test_player.active() || (!busy && !countdown));
  parts_button = tray.parts;
  console = tray.console;
  if (console && cover_open) console->set_cover_open(true);
  reset_button = tray.reset;
  // With a tool chosen, the "×" takes the very rectangle of the reset button and is added after
  // it, so it lies on top.
  if (!tool.empty() && tray.reset) {
    cancel_tool_button = GarageUi::button(*layer, tray.reset->rect(), "×", [this] { _cancel_tool(); },
                                          GarageUi::CREAM, 24, 10);
    cancel_tool_button->tooltip = cancel_tool_button->accessibility_name = _say("cancel");
  } else if (tool.empty() && !busy && !countdown) {
    _add_fixed_outputs(*layer);
    _add_idle_extras(*layer);
  }
  // An open menu, sheet and hint card stay above the controls.
  if (ui::Control* open = sheet.get()) open->move_to_front();
  if (ui::Control* card = hint_card.get()) card->move_to_front();
  if (RadialMenu* menu = radial.get()) menu->move_to_front();
}

// In Opus Magnum the funnels can be picked up, so they are asked before the ordinary parts. The
// others are tested in the pose on show, so during a paused test a tap finds a part where the
// player sees it.
std::string FreeMachine::_hit(gfx::Vec2 point) const {
  if (opus) {
    const std::string funnel = board.funnel_at(point);
    if (!funnel.empty()) return funnel;
  }
  return BuildPlacement::hit(_visible_parts(), geo(point), _tap_tolerance());
}

std::string FreeMachine::_electrical_at(gfx::Vec2 point) const {
  const std::vector<PartRecord> all = _all_parts();
  // Input terminals are tried before wires, so a tap where a wire ends at a device picks the
  // device and not the wire's source.
  for (const PartRecord& p : all) {
    if (Catalog::is_electrical(p.kind()) && (field::ElectricArt::terminal(p, false) - point).length() <= TERMINAL_REACH) {
      return p.id();
    }
  }
  // Distance from q to the segment a-b: the projection is clamped to the ends, and a segment of no
  // length counts as the point a. For a = (0, 0), b = (10, 0) and q = (13, 4), t is 1.3, held to
  // 1, and the distance is 5.
  auto distance = [](gfx::Vec2 q, gfx::Vec2 a, gfx::Vec2 b) {
    const gfx::Vec2 ab = b - a;
    const float len = ab.x * ab.x + ab.y * ab.y;
    const float t = len > 0 ? std::clamp(((q - a).x * ab.x + (q - a).y * ab.y) / len, 0.0f, 1.0f) : 0.0f;
    return (q - (a + ab * t)).length();
  };
  if (!layout.wires.is_array()) return "";
  for (const Json& wire : layout.wires) {
    const PartRecord* source = _part(json::string_or(wire, "from", ""));
    const std::string to = json::string_or(wire, "to", "");
    const PartRecord* target = nullptr;
    for (const PartRecord& p : all)
      if (p.id() == to) target = &p;
    // A wire is passed over when its source is not a player's part or its target is no longer on
    // the board.
    if (!source || !target) continue;
    const field::WirePath path =
        field::WireArt::curve(field::ElectricArt::terminal(*source, true), field::ElectricArt::terminal(*target, false));
    // Written as i + 1 < size because the size is unsigned: size - 1 on an empty path would wrap
    // to a huge number.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      if (distance(point, path[i], path[i + 1]) <= WIRE_REACH) return source->id();
    }
  }
  return "";
}

// Handles a press, motion and release as one gesture. The press decides what is held and whether
// the gesture may only pan; motion previews a drag or pans; the release drops the part, or, if the
// pointer did not drag, acts as a tap on the spot where the press landed.
void FreeMachine::_field_input(ui::InputEvent& raw) {
  if (countdown || !shot || transform_gesture) return;
  // Scrolling is offered to the camera only while no part is held. Clearing the gesture keeps the
  // coming release from counting as a tap.
  if (gesture.part.empty() && camera.scroll_input(raw)) {
    gesture.clear();
    raw.handled = true;
    return;
  }
  const bool emulate = tree() ? tree()->router().emulate_mouse_from_touch : true;
  const auto normal = BoardGesture::pointer_event(raw, emulate);
  if (!normal) return;
  const ui::InputEvent& e = *normal;
  const ui::Vec2 at = e.local;
  const ui::Vec2 size = shot->size();
  const bool scrolls = camera.max_offset() > 0;

  if (e.kind == ui::EventKind::mouse_motion) {
    if (gesture.move(at)) {
      if (!gesture.part.empty()) {
        if (auto copy = _drag_part(at)) _preview_drag(*copy);
      } else if (scrolls) {
        // The camera gets the whole travel since the press, not the step since the last event.
        camera.pan(at.y - gesture.origin.y, size);
      }
    }
    return;
  }

  const auto field = camera.world_at(at, size);
  if (!field) return;
  // The funnel hints see every press and release before the tools do.
  bool funnel = false;
  // Called for presses and releases alike. The answer to the press is kept in `_press_funnel`, so
  // the matching release knows that the hints took it.
  if (!opus && game && game->funnel_hints) funnel = game->funnel_hints->handle_board_input(e, *field);

  if (e.pressed) {
    gesture.clear();
    const bool stopped = camera.stop_overview();
    // A press that halts the opening camera overview is used up by that: it may go on to pan but
    // does not select or place anything.
    pan_only = stopped || _running() || won();
    camera.begin_pan();
    _press_funnel = funnel;
    _press_field = *field;
    if (pan_only) {
      // Following stops so that it does not pull against the player's hand. When there is nothing
      // to scroll no gesture begins, and the release is then ignored.
      if (scrolls) {
        camera.following = false;
        gesture.begin(at, "");
      }
      return;
    }
    // No gesture was begun, so the release of this press falls out at the `active` test.
    if (funnel || BuildPlacement::on_badge(*field, BuildPlacement::funnel_badges(board))) return;
    const bool touch = BoardGesture::from_touch(raw);
    // While a rope or wire is being laid no part can be picked up; the press becomes a tap for the
    // tool or a pan.
    if (_choosing_rope() || !wiring.empty()) {
      gesture.begin(at, "", false, touch);
      return;
    }
    const std::string id = _hit(*field);
    const PartRecord* held = _part(id);
    // Both an empty spot and a fixed part end up here, since _part knows just the player's parts.
    // Dragging from either pans the field.
    if (!held) {
      gesture.begin(at, "", false, touch);
      return;
    }
    if (held->kind() == "rope") {
      // A rope moves only by its board pin.
      const bool pinned = !json::find(held->data, "attach_from");
      const geometry::Vec2 pin = Catalog::world_anchor(*held, "hook");
      const bool near = (pin - geo(*field)).length() <= ROPE_PIN_REACH;
      gesture.begin(at, pinned && near ? id : "", pinned && near, touch);
      return;
    }
    bool direct;
    if (opus && (held->kind() == "start" || held->kind() == "finish")) {
      direct = true;
    } else {
      // _hit allowed for a finger's reach; this second test, at 0.1 units, tells whether the press
      // was on the part itself or merely near it. The gesture is told which.
      direct = BuildPlacement::hit({_visible(*held)}, geo(*field), ON_PART_TOLERANCE) == id;
    }
    gesture.begin(at, id, direct, touch);
    return;
  }

  // Release.
  if (!gesture.active) return;
  // The drag test and the moved copy must be taken before the gesture is cleared, because
  // _drag_part reads the held part and the origin from it.
  const bool dragged = gesture.move(at);
  std::optional<PartRecord> copy;
  if (!gesture.part.empty()) copy = _drag_part(at);
  const gfx::Vec2 pressed_at = _press_field;
  if (dragged && gesture.part.empty() && scrolls && !e.canceled) camera.pan(at.y - gesture.origin.y, size);
  gesture.clear();
  // Redrawing without a preview puts a part that was being dragged back where the layout has it.
  if (pan_only || e.canceled || _press_funnel || _running() || won()) {
    _refresh_board();
    return;
  }
  if (dragged) {
    if (copy) {
      _drop(*copy);
    } else {
      _refresh_board();
    }
    return;
  }
  if (at.x < 0 || at.y < 0 || at.x > size.x || at.y > size.y) return;
  if (!opus && !board.funnel_at(*field).empty()) return;
  // The first target within 35 units of the press takes the wire. A tap that misses them all
  // leaves the wiring mode open for another try.
  if (!wiring.empty()) {
    for (const PartRecord& target : _wire_targets(wiring)) {
      if ((Catalog::position(target) - geo(pressed_at)).length() <= WIRE_TARGET_REACH) {
        _set_wire(target.id());
        return;
      }
    }
    return;
  }
  if (_choosing_rope()) {
    _rope_tap(pressed_at);
    return;
  }

  std::string id = _hit(pressed_at);
  const std::string port = _electrical_at(pressed_at);
  // A terminal or wire wins over empty ground, and over another part only if its device is the
  // player's. A fixed device therefore does not hide a player's part lying at the same spot.
  if (!port.empty() && (id.empty() || _part(port))) id = port;
  if (_part(id)) {
    _remove_ended_run();
    selected = id;
    _refresh();
    _radial_page();
    return;
  }
  // With a tool chosen, a tap on a fixed part away from terminals and wires goes on to placing,
  // where the nearest free spot is searched for.
  if (!id.empty() && (tool.empty() || !port.empty())) {
    _message(BuildPicker::say(game ? game->language() : "en", "locked_part"));
    return;
  }
  // Field units to cells: a press at (240, 96) is the spot (5, 2).
  const geometry::Vec2 spot = geo(pressed_at) / CELL;
  if (tool.empty()) {
    _open_parts(spot);
  } else {
    _place(spot);
  }
  _refresh();
}

// ---- picker ---------------------------------------------------------------

OfferedDefinitions FreeMachine::_palette_in_order() const {
  // The packs' order where the campaign gives one, then what only this
  // screen offers (the Opus obstacle).
  OfferedDefinitions out;
  // The campaign gives the order, but the definition offered is the one in this screen's palette.
  // What the palette lacks, such as a part not yet earned, is left out.
  for (const auto& [id, def] : Campaign::ordered_definitions(layout.level, number > 0 && !opus && !trial)) {
    if (const DefinitionRef* own = _definition(id)) out.offer(id, *own);
  }
  for (const auto& [id, def] : layout.palette) {
    if (def && !out.contains(id)) out.offer(id, def);
  }
  return out;
}

namespace {
long long picker_spent(const FreeLayout& layout) { return layout.spending(layout.parts); }
}  // namespace

// The spot travels through every page of the picker in the callbacks. It decides at the end
// whether a picked part is placed at once or becomes the tool.
void FreeMachine::_open_parts(std::optional<geometry::Vec2> spot) {
  if (!game || _running() || won()) return;
  const bool limited = number > 0 && !opus && layout.budget_limit > 0;
  const Grouped grouped = BuildPicker::groups(_palette_in_order(), limited ? layout.budget_limit : -1,
                                              picker_spent(layout));
  _close_radial();
  if (grouped.empty()) {
    _message(BuildPicker::say(*game, "no_parts"));
    return;
  }
  // The callback keeps its own copy of the groups, since it runs after this method has returned,
  // and turns the chosen key back into an index.
  auto entries = BuildPicker::radial_groups(*game, grouped, [this, spot, grouped](const std::string& key) {
    for (std::size_t i = 0; i < grouped.size(); ++i)
      if (grouped[i].first == key) _open_category(i, 0, spot);
  });
  _show_radial(std::move(entries), _say("parts"), BuildPicker::say(*game, "pick_group"), [this] { _close_radial(); },
               true);
}

void FreeMachine::_open_category(std::size_t index, int page, std::optional<geometry::Vec2> spot) {
  if (!game) return;
  const bool limited = number > 0 && !opus && layout.budget_limit > 0;
  // The groups are worked out again with the present spending, and the index is then checked
  // against the new list.
  const Grouped grouped = BuildPicker::groups(_palette_in_order(), limited ? layout.budget_limit : -1,
                                              picker_spent(layout));
  if (index >= grouped.size()) return;
  auto inner = BuildPicker::radial_groups(*game, grouped, [this, spot, grouped](const std::string& key) {
    for (std::size_t i = 0; i < grouped.size(); ++i)
      if (grouped[i].first == key) _open_category(i, 0, spot);
  });
  const std::vector<PickerEntry>& all = grouped[index].second;
  const int size = int(all.size());
  // Rounds up, and gives at least one page. With a page size of 8, 17 entries would make 3 pages,
  // the last holding a single entry.
  const int pages = std::max(1, (size + RadialMenu::PAGE_SIZE - 1) / RadialMenu::PAGE_SIZE);
  page = std::clamp(page, 0, pages - 1);
  const auto first = all.begin() + page * RadialMenu::PAGE_SIZE;
  const std::vector<PickerEntry> shown(first, first + std::min(RadialMenu::PAGE_SIZE, size - page * RadialMenu::PAGE_SIZE));
  auto outer = BuildPicker::radial_parts(*game, shown, [this, spot](const std::string& id) { _picked(id, spot); }, limited);
  std::string detail = BuildPicker::say(*game, "pick_part");
  if (pages > 1) {
    detail = text::fill(_say("radial_page"), {text::format_int(page + 1), text::format_int(pages)});
    RadialChoice more;
    more.icon = "»";
    more.title = detail;
    // The "»" petal goes round: after the last page comes the first.
    const int next = (page + 1) % pages;
    more.action = [this, index, next, spot] { _open_category(index, next, spot); };
    outer.push_back(std::move(more));
  }
  _show_radial(std::move(inner), BuildPicker::say(*game, grouped[index].first), detail,
               [this, spot] { _open_parts(spot); }, false, int(index), std::move(outer));
}

// Replaces whatever menu or sheet is open, so the two do not cover the field together. Without a
// game the bounds come from the page height; at 920 the menu may use 752.
void FreeMachine::_show_radial(std::vector<RadialChoice> entries, std::string heading, std::string detail,
                               std::function<void()> back, bool root_page, int expanded,
                               std::vector<RadialChoice> outer) {
  _close_radial();
  _close_sheet();
  auto* menu = add<RadialMenu>();
  const ui::Rect bounds = game ? RadialMenu::screen_bounds(*game, *this) : ui::Rect{8, 84, 464, page_height - 168};
  menu->present(bounds, std::move(entries), std::move(heading), std::move(detail), std::move(back),
                [this](ui::Vec2) { _close_radial(); }, _say(root_page ? "close" : "back"), root_page, expanded,
                std::move(outer));
  radial = menu;
}


void FreeMachine::_close_radial() {
  if (RadialMenu* menu = radial.get()) {
    // The menu's own petal action may be running: it goes at the frame's end.
    menu->hide();
    menu->queue_free();
  }
  radial = nullptr;
}

void FreeMachine::_dismiss_radial() {
  _close_radial();
  radial_page.clear();
}

// A rope needs two ends, so one spot is not enough for it: it becomes the tool, as does a part
// picked without a spot. Other parts go straight onto the board, and the chosen tool is not
// touched.
void FreeMachine::_picked(const std::string& id, std::optional<geometry::Vec2> spot) {
  const DefinitionRef* def = _definition(id);
  if (!spot || (def && base_of(*def) == "rope")) {
    _choose(id);
    return;
  }
  if (!_can_choose(id)) return;
  _close_radial();
  _try_place(id, *spot);
  _refresh();
}

// ---- the tool -------------------------------------------------------------

bool FreeMachine::_can_choose(const std::string& id) {
  if (_running() || won()) return false;
  const DefinitionRef* def = _definition(id);
  if (!def) return false;
  const bool limited = number > 0 && !opus && layout.budget_limit > 0;
  if (BuildPicker::availability(**def, limited ? layout.budget_limit : -1, picker_spent(layout)) != 1) {
    _message(_say(FreeLayout::BUDGET_EXCEEDED));
    return false;
  }
  return true;
}

// Dropping the first rope end keeps an end tapped under an earlier tool from being joined to the
// new one.
void FreeMachine::_choose(const std::string& id) {
  if (!_can_choose(id)) return;
  _remove_ended_run();
  _close_radial();
  tool = id;
  rope_first.reset();
  selected.clear();
  _message();
  _refresh();
}

void FreeMachine::_cancel_tool() {
  tool.clear();
  rope_first.reset();
  gesture.clear();
  _message();
  _refresh();
}

// The tool is put away only after success. After a refusal it stays chosen, with the reason still
// in the status line.
void FreeMachine::_place(geometry::Vec2 spot) {
  if (_can_choose(tool) && _try_place(tool, spot)) {
    tool.clear();
    _message();
  }
}

// Builds the new part, moves it to the nearest free spot and stores it. next_id uses up a serial
// number, so each failure after that point puts the old serial back. An ended run is removed only
// once a spot is found, so a full board leaves it standing.
bool FreeMachine::_try_place(const std::string& id, geometry::Vec2 spot) {
  const std::vector<PartRecord> all = _all_parts();
  if (all.size() >= LevelData::MAX_PARTS) {
    _message(_say("board_full"));
    return false;
  }
  const DefinitionRef* def = _definition(id);
  if (!def) return false;
  const std::string kind = base_of(*def);
  const long long serial_before = layout.serial;
  const std::string new_id = layout.next_id();
  PartRecord part = Campaign::player_part(new_id, kind, spot, default_angle(kind),
                                          game ? int(json::int_or(game->progress->profile(), "spring_level", 0)) : 0,
                                          *def);
  if (kind == "obstacle") part.data["scope"] = "level";
  part = _apply_surface_access(std::move(part), true);
  const auto placed = BuildPlacement::nearest(part, spot, all, geo(camera.extent()));
  if (!placed) {
    layout.serial = serial_before;
    _message(_say("board_full"));
    return false;
  }
  _remove_ended_run();
  const std::string refused = layout.store(*placed);
  if (!refused.empty()) {
    layout.serial = serial_before;
    _message(_say(refused));
    return false;
  }
  selected = new_id;
  _message();
  return true;
}

// ---- dragging -------------------------------------------------------------

std::optional<PartRecord> FreeMachine::_drag_part(ui::Vec2 point) const {
  const PartRecord* held = _part(gesture.part);
  const float scale = shot ? camera.display_scale(shot->size()) : 0;
  if (!held || !(scale > 0)) return std::nullopt;
  // A paused test's part is dragged from where the test shows it.
  PartRecord copy = _visible(*held);
  const geometry::Vec2 at = cells_of(copy);
  const ui::Vec2 travel = point - gesture.origin;
  // Pixels to field units to cells: at a scale of 0.5, a move of 48 pixels is 96 units, or 2
  // cells.
  copy.data["x"] = at.x + travel.x / scale / CELL;
  copy.data["y"] = at.y + travel.y / scale / CELL;
  return copy;
}

void FreeMachine::_preview_drag(const PartRecord& copy) {
  _remove_ended_run();
  _refresh_board(&copy);
}

void FreeMachine::_drop(const PartRecord& copy) {
  const PartRecord* stored = _part(copy.id());
  if (stored) {
    const auto spot = BuildPlacement::nearest(copy, cells_of(copy), _all_parts(), geo(camera.extent()));
    if (!spot) {
      // Compared with the stored position, so a part dropped back onto its own place is not saved
      // again and leaves an ended run alone.
      _message(_say("board_full"));
    } else if (cells_of(*spot) != cells_of(*stored)) {
      _remove_ended_run();
      const std::string refused = layout.store(*spot);
      if (!refused.empty()) _message(_say(refused));
    }
  }
  // Runs in every case, because the board still shows the drag preview even when nothing was
  // stored.
  _refresh();
}

// ---- ropes ----------------------------------------------------------------

void FreeMachine::_rope_tap(gfx::Vec2 at) {
  if (!_can_choose(tool)) return;
  const std::vector<PartRecord> all = _all_parts();
  if (all.size() >= LevelData::MAX_PARTS) {
    _message(_say("board_full"));
    return;
  }
  const geometry::Vec2 point = geo(at);
  RopeEnd end{BuildPlacement::hit(all, point, _tap_tolerance(), false), point, {}};
  if (!end.id.empty()) {
    const PartRecord* part = _any_part(end.id);
    if (!part) return;
    if (!Catalog::can_suspend(part->kind())) {
      _message(_say(rope_first && rope_first->id.empty() ? "rope_moving_end" : "rope_invalid_end"));
      return;
    }
    // The hook in whole units of the part's own frame, and where it stands.
    const geometry::Vec2 origin = Catalog::body_position(*part);
    const double turn = Catalog::angle_radians(*part);
    // Turning the tap back by the part's angle gives a hook that moves and turns with the part.
    // For an unturned part at (100, 100), a tap at (110.4, 97.7) gives the hook (10, -2), and the
    // end is then shown at (110, 98).
    const geometry::Vec2 local = (point - origin).rotated(-turn);
    end.hook = {std::round(local.x), std::round(local.y)};
    end.point = origin + end.hook.rotated(turn);
  }
  if (!rope_first) {
    rope_first = end;
    _message();
    _refresh();
    return;
  }
  // At least one end must hang on a part; two pins are refused.
  if (end.id.empty() && rope_first->id.empty()) {
    _message(_say("rope_moving_end"));
    return;
  }
  // A copy, because _store_rope resets `rope_first`. The pin, if there is one, is passed first
  // whichever end was tapped first, as _store_rope expects.
  const RopeEnd earlier = *rope_first;
  if (end.id.empty()) {
    _store_rope(end, earlier);
  } else {
    _store_rope(earlier, end);
  }
}

geometry::Vec2 FreeMachine::_rope_origin(geometry::Vec2 marker, geometry::Vec2 half, geometry::Vec2 extent) {
  // std::clamp needs its lower bound first. With a field 480 wide and a half width of 300 the
  // bounds come out as 300 and 180, and are swapped to 180 and 300.
  auto hold = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
  return {hold(marker.x, half.x, extent.x - half.x), hold(marker.y, half.y, extent.y - half.y)};
}

void FreeMachine::_store_rope(const RopeEnd& first, const RopeEnd& hanging) {
  const DefinitionRef* def = _definition(tool);
  if (!def) return;
  const bool pinned = first.id.empty();
  // A pinned rope is placed by its pin, a rope between two parts by the middle of its ends.
  geometry::Vec2 marker = pinned ? first.point : (first.point + hanging.point) * 0.5;
  const long long serial_before = layout.serial;
  const std::string id = layout.next_id();
  PartRecord rope = Campaign::player_part(
      id, "rope", marker / CELL, 0, game ? int(json::int_or(game->progress->profile(), "spring_level", 0)) : 0, *def);
  rope = _apply_surface_access(std::move(rope), true);
  rope.data["attach"] = hanging.id;
  rope.data["hook_to"] = Json::array({hanging.hook.x, hanging.hook.y});
  const std::vector<PartRecord> all = _all_parts();
  if (!pinned) {
    rope.data["attach_from"] = first.id;
    rope.data["hook_from"] = Json::array({first.hook.x, first.hook.y});
  } else {
    // A part may hang from one pinned rope at most. Ropes with "attach_from" run between two parts
    // and do not count.
    for (const PartRecord& p : all) {
      if (p.kind() == "rope" && json::string_or(p.data, "attach", "") == hanging.id && !json::find(p.data, "attach_from")) {
        layout.serial = serial_before;
        _message(_say("rope_fixed_exists"));
        return;
      }
    }
    // The rope's own hook stands on the pin.
    marker = marker - Catalog::anchor(rope, "hook");
  }
  // Inside the field by half the footprint each way; a footprint wider than
  // the field would cross the bounds, so they are ordered first.
  marker = _rope_origin(marker, Catalog::footprint(rope) * 0.5, geo(camera.extent()));
  rope.data["x"] = marker.x / CELL;
  rope.data["y"] = marker.y / CELL;
  // The check gets the board as it would be with the new rope on it, before anything is stored.
  std::vector<PartRecord> with = all;
  with.push_back(rope);
  const std::string issue = LevelData::rope_issue(rope, with, game ? game->language() : "en");
  if (!issue.empty()) {
    layout.serial = serial_before;
    _message(issue);
    return;
  }
  _remove_ended_run();
  const std::string refused = layout.store(rope);
  if (!refused.empty()) {
    layout.serial = serial_before;
    _message(_say(refused));
    return;
  }
  // Reached only after the rope is stored. The refusals above keep the tool and the first end, so
  // another second end can be tried.
  tool.clear();
  rope_first.reset();
  _message(_say("rope_done"));
  _refresh();
}

// ---- two fingers --------------------------------------------------------------

std::optional<geometry::Vec2> FreeMachine::_field_at_screen(ui::Vec2 point) const {
  if (!shot) return std::nullopt;
  const ui::Vec2 global = game ? game->to_global(point) : point;
  const auto field = camera.world_at(shot->to_local(global), shot->size());
  if (!field) return std::nullopt;
  return geo(*field);
}

bool FreeMachine::_begin_transform(ui::Vec2 first, ui::Vec2 second) {
  // Two fingers take over only from a touch that already holds a part, and not while a rope, wire,
  // menu or sheet is in use.
  if (!gesture.active || !gesture.touch || gesture.part.empty() || _running() || won()) return false;
  if (_choosing_rope() || radial.get() || sheet.get() || !wiring.empty()) return false;
  const PartRecord* held = _part(gesture.part);
  const auto a = _field_at_screen(first);
  const auto b = _field_at_screen(second);
  const float scale = shot ? camera.display_scale(shot->size()) : 0;
  if (!held || !a || !b || !(scale > 0)) return false;
  const PartRecord stored = *held;
  // Set before the dragged copy is looked at, since that copy must pass the same check.
  // _update_transform goes on using it until the fingers lift.
  transform_fits = BuildPlacement::edit_check(stored, _all_parts(), geo(camera.extent()));
  PartRecord start = stored;
  if (gesture.dragging) {
    // The copy the first finger has dragged so far, on the grid.
    const ui::Vec2 picture = shot->to_local(game ? game->to_global(first) : first);
    if (auto copy = _drag_part(picture)) {
      for (const char* axis : {"x", "y"}) {
        const double v = json::number_or(copy->data, axis, 0.0);
        // Rounded to the grid because a drag moves freely. If the rounded copy does not fit, the
        // transform starts from the stored part.
        copy->data[axis] = std::round(v / BuildPlacement::GRID) * BuildPlacement::GRID;
      }
      if (transform_fits(*copy)) start = *copy;
    }
  }
  // Cleared after the dragged copy was read from it, so that lifting the first finger does not
  // also drop or tap the part.
  gesture.clear();
  _remove_ended_run();
  transform_gesture = std::make_unique<PartTransform>(stored, start, *a, *b, scale);
  _refresh_board(&start);
  return true;
}

void FreeMachine::_update_transform(ui::Vec2 first, ui::Vec2 second) {
  if (!transform_gesture) return;
  const auto a = _field_at_screen(first);
  const auto b = _field_at_screen(second);
  if (!a || !b) return;
  // With no new copy from the gesture, the board keeps showing the last one.
  if (auto copy = transform_gesture->update(*a, *b, transform_fits)) _refresh_board(&*copy);
}

void FreeMachine::_finish_transform(bool canceled) {
  if (!transform_gesture) return;
  // Both records are copied out before the gesture that owns them is destroyed.
  const PartRecord from = transform_gesture->original();
  const PartRecord copy = transform_gesture->last_valid();
  transform_gesture.reset();
  transform_fits = nullptr;
  const PartRecord* stored = _part(from.id());
  // Stores the result only if the part really changed and still stands in the layout as it did at
  // the start. Otherwise the redraw below takes the preview away.
  if (!canceled && !PartTransform::same(copy, from) && stored && *stored == from) {
    const std::string refused = layout.store(copy);
    if (!refused.empty()) _message(_say(refused));
    _refresh();
    return;
  }
  _refresh_board();
}

}  // namespace cranklet
