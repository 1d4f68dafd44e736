// The wiring tool of the free build screen: which switches and timers the
// player may wire and to what, starting and ending a wire, and the terminal
// buttons in the markers layer that scrolls with the field.
#include <algorithm>

#include "field/garage_ui.hpp"
#include "field/wire_art.hpp"
#include "game/build/free_machine.hpp"
#include "game/game.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/text.hpp"
#include "ui/button.hpp"

namespace cranklet {

using field::GarageUi;

namespace {
const Json& fixed_wires(const LevelDocument& level) {
  static const Json none = Json::array();
  const Json* wires = json::find(level.data, "connections");
  return wires && wires->is_array() ? *wires : none;
}
}  // namespace

bool FreeMachine::_can_edit_wire(std::string_view id) const {
  const PartRecord* part = _any_part(id);
  if (!part || !Catalog::can_wire(part->kind())) return false;
  // A wire the level lays itself is not the player's to change.
  return LevelData::wire_target(fixed_wires(layout.level), id).empty();
}

std::vector<PartRecord> FreeMachine::_wire_targets(std::string_view id) const {
  const PartRecord* source = _any_part(id);
  if (!source) return {};
  // A fixed source feeds only the player's parts; the player's own, any.
  const bool fixed = _part(id) == nullptr;
  return LevelData::wire_targets(fixed ? layout.parts : _all_parts(), *source);
}

void FreeMachine::_start_wire(std::string source) {
  if (source.empty()) source = selected;
  if (_running() || won() || !_can_edit_wire(source)) return;
  _close_radial();
  if (_wire_targets(source).empty()) {
    _message(_say("wire_no_target"));
    return;
  }
  camera.stop_overview();
  _remove_ended_run();
  wiring = source;
  tool.clear();
  rope_first.reset();
  const PartRecord* part = _any_part(source);
  _message(_say(part && part->kind() == "timer" ? "wire_choose_device" : "wire_choose"));
  _refresh();
}

bool FreeMachine::_set_wire(const std::string& target) {
  if (_running() || won()) return false;
  const bool from_tool = !wiring.empty();
  const std::string source = from_tool ? wiring : selected;
  if (!_can_edit_wire(source)) return false;
  if (!target.empty()) {
    const std::vector<PartRecord> targets = _wire_targets(source);
    if (std::none_of(targets.begin(), targets.end(), [&](const PartRecord& p) { return p.id() == target; })) {
      _message(_say("wire_no_target"));
      return false;
    }
  }
  // The wired layout is checked and saved before the screen takes it.
  const std::string refused = layout.set_wire(source, target);
  if (!refused.empty()) {
    _message(_say(refused));
    return false;
  }
  wiring.clear();
  _refresh();
  if (from_tool) _message(_say("wire_done"));
  return true;
}

void FreeMachine::_cancel_wire() {
  wiring.clear();
  _message();
  _refresh();
}

std::string FreeMachine::_title_of(const PartRecord& part) const { return _item_title(&part); }

ui::Button* FreeMachine::_terminal_button(const PartRecord& part, bool output, ui::Vec2 size,
                                          std::function<void()> action) {
  ui::Control* layer = markers.get();
  if (!layer || !shot) return nullptr;
  const float scale = camera.display_scale(shot->size());
  const gfx::Vec2 at = field::ElectricArt::terminal(part, output) * scale;
  const bool acts = bool(action);
  ui::Button* button = GarageUi::button(*layer, {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y},
                                        output ? "↗" : "↙", std::move(action),
                                        output ? GarageUi::GOLD : GarageUi::TEAL, size.y >= 46 ? 30 : 18, 10);
  button->tooltip = button->accessibility_name = _title_of(part);
  if (!acts) button->mouse_filter = ui::MouseFilter::ignore;
  // The button stands on the part it wires: the part must show through.
  for (gfx::StyleBox* style : {&button->style_normal, &button->style_hover, &button->style_pressed,
                               &button->style_disabled})
    style->background.a *= TERMINAL_FILL;
  // The see-through face is darker or lighter than the opaque one the kit
  // picks its caption for: the arrow takes the colour that stands out on it.
  const gfx::Color arrow = output ? GarageUi::INK : GarageUi::CREAM;
  button->text_color = button->text_hover = button->text_pressed = arrow;
  return button;
}

void FreeMachine::_place_markers() {
  if (ui::Control* layer = markers.get(); layer && shot) layer->set_position(camera.picture_at({0, 0}, shot->size()));
}

void FreeMachine::_add_markers(ui::Control& parent) {
  // The clip keeps markers of parts scrolled out of view off the controls.
  auto* clip = parent.add<ui::Control>();
  clip->set_rect(board_rect);
  clip->clip_contents = true;
  clip->mouse_filter = ui::MouseFilter::ignore;
  auto* layer = clip->add<ui::Control>();
  layer->set_rect({0, 0, board_rect.w, board_rect.h});
  layer->mouse_filter = ui::MouseFilter::ignore;
  markers = layer;
  _place_markers();
}

void FreeMachine::_add_wiring_controls(ui::Control& parent) {
  _add_markers(parent);
  for (const PartRecord& target : _wire_targets(wiring)) {
    const std::string id = target.id();
    _terminal_button(target, false, {48, 46}, [this, id] { _set_wire(id); });
  }
  if (const PartRecord* source = _any_part(wiring)) _terminal_button(*source, true, {48, 46}, {});
  const float y = board_rect.bottom() + 10;
  const bool fixed_wired = _part(wiring) == nullptr &&
                           !LevelData::wire_target(layout.wires, wiring).empty();
  const float w = fixed_wired ? 212 : 432;
  wire_cancel_button = GarageUi::button(parent, {24, y, w, 56}, _say("cancel"), [this] { _cancel_wire(); },
                                        GarageUi::CREAM, 19, 13);
  wire_disconnect_button = nullptr;
  if (fixed_wired) {
    wire_disconnect_button = GarageUi::button(parent, {244, y, 212, 56}, _say("wire_disconnect"),
                                              [this] { _set_wire(""); }, GarageUi::RUST, 19, 13);
  }
}

void FreeMachine::_add_rope_controls(ui::Control& parent) {
  _add_markers(parent);
  if (rope_first && markers.get() && shot) {
    const float scale = camera.display_scale(shot->size());
    const geometry::Vec2 at = rope_first->point * scale;
    rope_marker = GarageUi::panel(*markers.get(), {float(at.x) - 8, float(at.y) - 8, 16, 16}, GarageUi::GOLD, 8);
    rope_marker->mouse_filter = ui::MouseFilter::ignore;
  }
  rope_cancel_button = GarageUi::button(parent, {24, board_rect.bottom() + 10, 432, 56}, _say("cancel"),
                                        [this] { _cancel_tool(); }, GarageUi::CREAM, 19, 13);
}

void FreeMachine::_add_fixed_outputs(ui::Control& parent) {
  _add_markers(parent);
  fixed_outputs.clear();
  for (const PartRecord& part : layout.level.parts) {
    if (!_can_edit_wire(part.id())) continue;
    const std::string id = part.id();
    ui::Button* out = _terminal_button(part, true, {34, 32}, [this, id] { _start_wire(id); });
    if (!out) continue;
    const bool wired = !LevelData::wire_target(layout.wires, id).empty();
    out->tooltip = out->accessibility_name =
        text::fill("%s · %s", {_say(wired ? "wire_replace" : "wire_connect"), _title_of(part)});
    fixed_outputs.push_back(out);
  }
}

}  // namespace cranklet
