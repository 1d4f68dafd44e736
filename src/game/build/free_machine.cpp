/*
 * Sets up the build screen for one of four modes (Opus Magnum, trial, numbered course, sandbox)
 * and tears it down again. show_field picks the level and palette into `layout`, sizes the field,
 * ties board, camera and viewport together, and only then builds the header and controls, which
 * read all of these. After that `layout` holds the truth, and the board is redrawn from it after
 * an edit. The status line, the swap of a whole Opus machine and the Back action work on that same
 * shared state and finish with a refresh when they change it.
 */
#include "game/build/free_machine.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/build/opus_countdown.hpp"
#include "game/build/part_trials.hpp"
#include "game/build/run_console.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "platform/tick.hpp"
#include "game/build/build_picker.hpp"
#include "ui/button.hpp"
#include "platform/text.hpp"
#include "ui/label.hpp"

namespace cranklet {

using field::GarageUi;

FreeMachine::FreeMachine(audio::AudioSink& sink) : layout(nullptr), _sink(&sink) {}

FreeMachine::~FreeMachine() {
  // The run leaves while the board it was handed still exists; a test's
  // run first, with nobody listening any more.
  _test_events.clear();
  _run_events.clear();
  test_player.stop();
  board.set_run(nullptr);
  viewport.remove_run();
  viewport.set_board(nullptr);
}

// Falls back to the English lines while no game is attached, so a message can be made before
// show_field has run.
std::string FreeMachine::_say(std::string_view key) const {
  if (game) return game->say(key);
  return Strings::line(key, "en");
}

void FreeMachine::show_field(Game& owner, int level_number, float height, const PartDefinition& definition,
                             bool custom_machine) {
  game = &owner;
  number = level_number;
  page_height = height;
  opus = custom_machine;
  // The mode is settled here by priority: opus first, then a non-empty definition object, then a
  // positive level number, and the sandbox when none applies. The branches below test in the same
  // order.
  trial = !opus && definition.is_object() && !definition.empty();
  layout = FreeLayout(owner.progress.get());
  _set_up_access(definition);
  set_rect({0, 0, 480, height});

  const Progress* progress = owner.progress.get();
  // Keeps the definitions the player has earned. Without a progress record nothing is filtered
  // out.
  auto owned = [progress](const std::map<std::string, DefinitionRef>& all) {
    std::map<std::string, DefinitionRef> out;
    for (const auto& [id, def] : all) {
      if (!progress || progress->has_part(id, def.get())) out.emplace(id, def);
    }
    return out;
  };
  std::string error;
  if (opus) {
    const LevelDocument blank = OpusMagnum::blank();
    layout.palette = Campaign::definitions(blank, false);
    layout.palette.emplace("obstacle", std::make_shared<const PartDefinition>(Packs::template_definition("obstacle", "obstacle")));
    layout.set_up_opus(blank);
  } else if (trial) {
    error = layout.set_up_trial(std::make_shared<const PartDefinition>(definition),
                                int(json::int_or(owner.progress->profile(), "spring_level", 0)));
    layout.palette = owned(Campaign::definitions(layout.level, false));
  } else if (number > 0) {
    LevelDocument view = owner.field_level(number);
    if (view.parts.empty()) {
      error = std::string(FreeLayout::CONTENT_ERROR);
    } else {
      layout.palette = owned(Campaign::definitions(view));
      layout.set_up_course(view, number, Campaign::budget(view));
    }
  } else {
    const LevelDocument sandbox = Campaign::sandbox();
    layout.palette = owned(Campaign::definitions(sandbox, false));
    layout.set_up_sandbox(sandbox);
  }
  // On an error the screen shows just this card. `shot` stays null and wants_process is not set
  // here, so _refresh and _field_input leave early.
  if (!error.empty()) {
    GarageUi::text(*this, CONTENT_ERROR_RECT, _say(FreeLayout::CONTENT_ERROR), 21, GarageUi::CREAM, true);
    return;
  }

  // The field rectangle of the mode in the page column.
  const LevelDocument shown = layout.layout();
  const geometry::Vec2 world = Catalog::world_size(shown.data);
  // At a page height of 920 the sandbox or trial field is min(580, 474) = 474 high and 474 * 480 /
  // 768 = 296.25 wide.
  float top = 163, field_h = std::min(580.0f, height - 446);
  if (opus) {
    top = 155;
    field_h = std::min(708.0f, height - 287);
  } else if (number > 0) {
    top = 142;
    field_h = std::min(height - 142 - 118, float(430 * world.y / world.x));
  }
  float field_w = field_h * 480 / 768;
  // A course 480 by 768 on a page of 920 gets min(660, 688) = 660 in height and 660 * 480 / 768 =
  // 412.5 in width. The world height is capped at 768 * 1.19 = 913.92, so a taller course is seen
  // through a scrolling window and is not squeezed into a narrow strip.
  if (number > 0 && !opus) field_w = std::min(430.0f, float(field_h * world.x / std::min(world.y, 768 * 1.19)));
  board_rect = {(480 - field_w) / 2, top, field_w, field_h};

  // The window keeps the field rectangle's proportion, so a course wider
  // than tall rows shows its whole width with no band above or below.
  camera.bind_view(viewport.target(), {float(world.x), float(field_h * world.x / field_w)});
  board.set_level(shown);
  board.set_badge_language(owner.language());
  camera.set_extent(board.extent());
  board.bind_theme(viewport.target(), nullptr, camera);
  viewport.set_board(&board);
  // The ink frame around the field, beneath the picture.
  constexpr float FRAME = 6;
  GarageUi::panel(*this, {board_rect.x - FRAME, board_rect.y - FRAME, board_rect.w + 2 * FRAME, board_rect.h + 2 * FRAME},
                  GarageUi::INK, 12)
      ->mouse_filter = ui::MouseFilter::ignore;
  shot = add<FieldPicture>(viewport);
  shot->set_rect(board_rect);
  shot->on_input = [this](ui::InputEvent& e) { _field_input(e); };
  camera.add_indicator(*this, board_rect);
  _camera_moved = camera.moved.connect(*this, [this] { _place_markers(); });
  _connect_test_player();
  // A bench opens with its tried part selected.
  if (trial && !layout.parts.empty()) selected = layout.parts.front().id();
  _build_header();
  _refresh();
  wants_process = true;
  _message();
}


std::optional<float> FreeMachine::camera_offset() const {
  if (!shot) return std::nullopt;
  return camera.offset();
}

void FreeMachine::_message(std::string caption) {
  if (caption.empty()) {
    // An empty caption asks for the standing hint, chosen by what the player is doing: laying a
    // rope first, then a chosen tool, then the mode's own text. A course has no text of its own,
    // so its status line is hidden.
    const auto chosen = layout.palette.find(tool);
    if (_choosing_rope()) {
      caption = _say(!rope_first ? "rope_first" : rope_first->id.empty() ? "rope_moving_end" : "rope_second");
    } else if (chosen != layout.palette.end() && chosen->second && !_running() && !won()) {
      caption = (game ? game->part_name(*chosen->second) : tool) + " · " + _say("tap_to_place");
    } else if (trial) {
      caption = PartTrials::instruction(trial_base.empty() && !layout.parts.empty() ? layout.parts.front().kind()
                                                                                   : trial_base,
                                        game ? game->language() : "en");
    } else if (number > 0 && !opus) {
      caption = "";
    } else if (opus) {
      caption = _say("opus_help");
    } else {
      caption = _say("free_sandbox");
    }
  }
  last_message = caption;
  if (status) {
    // Characters, not bytes: a Russian line is twice as long in bytes.
    status->set_font_size(float(text::code_points(caption).size()) > MESSAGE_LONG ? 14 : 16);
    status->set_text(caption);
    status->set_visible(!caption.empty());
    if (status_plate) status_plate->set_visible(!caption.empty());
  }
}

std::string FreeMachine::_replace_opus(const LevelDocument& machine) {
  if (!opus || _running() || countdown) return "";
  // The layout takes the machine before anything on screen is cleared, so a refusal leaves
  // selection, tool and run as they were.
  const std::string refused = layout.replace_opus(machine);
  if (!refused.empty()) {
    _message(_say(refused));
    return refused;
  }
  // The new machine starts with nothing open, held or chosen.
  transform_gesture.reset();
  transform_fits = nullptr;
  _close_sheet();
  _dismiss_radial();
  gesture.clear();
  selected.clear();
  tool.clear();
  wiring.clear();
  rope_first.reset();
  _stop();
  board.set_level(layout.layout());
  camera.set_extent(board.extent());
  camera.set_offset(0);
  viewport.request_redraw();
  _message();
  _refresh();
  return "";
}

// Each call closes one thing and returns true, or returns false when nothing is open. The order
// decides which goes first: hint card, countdown, radial menu, wiring, rope tool, sheet.
bool FreeMachine::dismiss_sheet() {
  if (hint_card.get()) {
    _close_hint();
    return true;
  }
  if (countdown) {
    // Back during the count: no run follows.
    _countdown_finished.disconnect();
    countdown->queue_free();
    countdown = nullptr;
    _message();
    _refresh();
    return true;
  }
  if (radial.get()) {
    _dismiss_radial();
    return true;
  }
  if (!wiring.empty()) {
    _cancel_wire();
    return true;
  }
  if (_choosing_rope()) {
    _cancel_tool();
    return true;
  }
  if (sheet.get()) {
    _close_sheet();
    return true;
  }
  return false;
}


}  // namespace cranklet
