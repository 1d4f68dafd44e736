// The lesson screen's set-up, phases, guide, tool row and pointer, and its
// runs: real runs judged by the game screen's lesson rule, test runs on the
// console, reset, replay and the failure card's two ways back.
#include "game/build/machine_screen.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/build/run_console.hpp"
#include "game/core/progress.hpp"
#include "game/core/strings.hpp"
#include "game/victory.hpp"
#include "model/campaign_build.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "platform/text.hpp"
#include "platform/tick.hpp"
#include "simulation/run_record.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr double PI = 3.14159265358979323846;

// These phases are the ones in which _point_at() aims at the tuned part on the field. A tuning
// phase left out of this list would get no pointer.
bool tune_action(std::string_view phase) {
  return phase == "rotate" || phase == "material" || phase == "size_up" || phase == "form_next" ||
         phase == "power_up" || phase == "power_down";
}

}  // namespace

MachineScreen::MachineScreen() = default;

// The links go first, so that stopping the test player and removing the run cannot call back into
// a screen that is being taken down.
MachineScreen::~MachineScreen() {
  _resolved_link.disconnect();
  _run_changed.disconnect();
  _changed.disconnect();
  _sought.disconnect();
  // Runs leave while the board they were handed still exists.
  test_player.stop();
  viewport.remove_run();
  board.set_run(nullptr);
  viewport.set_board(nullptr);
}

std::string MachineScreen::_say(std::string_view key) const {
  if (game) return game->say(key);
  return Strings::line(key, "en");
}

std::string MachineScreen::_language() const { return game ? game->language() : "en"; }

int MachineScreen::_spring_level() const {
  return game && game->progress ? int(json::int_or(game->progress->profile(), "spring_level", 0)) : 0;
}

bool MachineScreen::_blueprint() const { return board.blueprint(); }

// The screen keeps plain pointers to the game and the lesson state, so both must outlive it. Until
// board_ready is set near the end, refresh(), process(), _start() and _toggle_test() return at
// once; a level without parts leaves it unset for good and shows only the error text.
void MachineScreen::show_machine(Game& owner, int lesson_number, LessonState& layout, float height) {
  game = &owner;
  number = lesson_number;
  state = &layout;
  page_height = height;
  set_rect({0, 0, Game::WIDTH, height});

  // The host's view of the level: the story preview hands its own.
  level = Campaign::guided(number) ? owner.field_level(number) : LevelDocument{};
  if (level.parts.empty()) {
    GarageUi::text(*this, {0, std::round(height / 2 - 30), Game::WIDTH, 60}, _say("content_error"), 24,
                   GarageUi::CREAM, true);
    return;
  }

  // The field takes the page height less 366, held between its limits, and keeps a 10 to 16 shape.
  // Where the limits allow it, a page 1006 high gives a field 640 high and 400 wide.
  const float field_h = std::clamp(height - 366, FIELD_MIN, FIELD_MAX);
  const float field_w = field_h * 10 / 16;
  board_rect = {(Game::WIDTH - field_w) / 2, FIELD_TOP, field_w, field_h};
  auto* frame = GarageUi::panel(*this,
                                {board_rect.x - FIELD_FRAME, board_rect.y - FIELD_FRAME, board_rect.w + 2 * FIELD_FRAME,
                                 board_rect.h + 2 * FIELD_FRAME},
                                GarageUi::INK, 8);
  frame->mouse_filter = ui::MouseFilter::ignore;

  camera.bind_view(viewport.target());
  board.mouse_handles = false;
  board.set_badge_language(owner.language());
  board.set_level(build_layout());
  // The extent is read from the board, so this has to follow set_level().
  camera.set_extent(board.extent());
  picture = add<FieldPicture>(viewport);
  picture->set_rect(board_rect);
  picture->on_input = [this](ui::InputEvent& e) { _field_input(e); };
  board.bind_theme(viewport.target(), picture, camera);
  viewport.set_board(&board);
  camera.add_indicator(*this, board_rect);
  // The pointer is placed in screen coordinates while its target may lie on the scrolling field,
  // so each camera move has to aim it again.
  _camera_moved = camera.moved.connect(*this, [this] { _point_at(); });
  board_ready = true;

  budget_base = Campaign::budget(level);
  budget_limit = Economy::limit(budget_base);
  budget_counter = owner.add_budget_counter(*this, BUDGET_RECT);

  pointer = GarageUi::focus(*this, {});
  pointer->mouse_filter = ui::MouseFilter::ignore;

  // The one run pointer serves both real runs and test runs. viewport.has_own_run() tells them
  // apart, and this link keeps run and the board on the test player's current run.
  _run_changed = test_player.run_changed.connect(*this, [this](Run* next) {
    run = next;
    board.set_run(next);
    camera.following = false;
    viewport.request_redraw();
  });
  // Only a switch between playing and paused changes the phase here, so other changes of the test
  // player do not rebuild the tool row.
  _changed = test_player.changed.connect(*this, [this] {
    if (test_player.playing == test_was_playing) return;
    test_was_playing = test_player.playing;
    _queue_refresh();
  });
  _sought = test_player.sought.connect(*this, [this] {
    if (run && run->world().valid(run->traveller)) {
      camera.follow_start(float(run->world().position(run->traveller).y));
      camera.following = false;
    }
    // Moving through a paused test during a practice step counts as the rewind the guide asks for.
    // From then on cue() stops asking and the pointer goes to the part to tune.
    if (!test_player.playing && practice_step()) {
      _practice_rewound = true;
      _rebuild_guide();
      _point_at();
    }
  });
  refresh();
  wants_process = true;
}

// Puts the rebuild off instead of replacing the tool row in the middle of the test player's own
// signal.
void MachineScreen::_queue_refresh() {
  _refresh_later.request(*this, [this] { refresh(); });
}

// ---- the build --------------------------------------------------------------------

LevelDocument MachineScreen::build_layout(const std::vector<PartRecord>& parts) const {
  return CampaignBuild::layout(level, parts);
}

long long MachineScreen::spending() const { return state ? Economy::spending(state->parts) : 0; }

// The number of parts already laid is the index of the next placement: with none laid it asks for
// entry 0, with two laid for entry 2. No value means that nothing is left to place, and phase()
// moves on to tuning.
std::optional<LessonPlacement> MachineScreen::due() const {
  if (!state) return std::nullopt;
  return Campaign::placement(number, state->parts.size());
}

// In a material lesson the tuned part is the first one that has a target_material setting; in
// other lessons it is simply the first part laid. The empty string means there is none yet.
std::string MachineScreen::_tuned_id() const {
  if (!state || state->parts.empty()) return "";
  if (Campaign::lesson(number).tune == "material") {
    for (const PartRecord& p : state->parts)
      if (p.setting("target_material")) return p.id();
    return "";
  }
  return state->parts.front().id();
}

// The result points into state->parts, so it must not be kept across a change to that list.
const PartRecord* MachineScreen::tuned_part() const {
  const std::string id = _tuned_id();
  if (id.empty()) return nullptr;
  for (const PartRecord& p : state->parts)
    if (p.id() == id) return &p;
  return nullptr;
}

// ---- phases ---------------------------------------------------------------------------

bool MachineScreen::running() const {
  // A paused test does not count as running. The phase then falls back to placing, tuning or
  // launching, which lets the player correct the layout while the test stands still.
  if (test_player.active() && test_player.playing) return true;
  return viewport.has_own_run() && run && run->running;
}

// The first match wins, so the order matters: a won lesson stays at "advance" whatever the run
// does, and tuning is looked at only once no placement is due. The phase is worked out anew from
// the state at each call and is not stored.
std::string MachineScreen::phase() const {
  if (!state) return "";
  if (state->won) return "advance";
  if (running()) return "running";
  if (due()) return state->tool.empty() ? "choose" : "place";
  const std::string tune = Campaign::tuning(number, *state);
  if (!tune.empty()) return tune;
  return "run";
}

bool MachineScreen::practice_step() const {
  const std::string p = phase();
  return (number == 2 && p == "rotate") || (number == 7 && p == "size_up");
}

bool MachineScreen::gesture_step() const {
  const std::string p = phase();
  return p == "rotate" || p == "size_up";
}

// Names the extra hint for the guide. In lesson 2 or 7 the practice goes from "test_try" with no
// test, through "test_watch" while it plays, to "test_rewind" when it is paused past its start;
// after the rewind there is no cue until the part is tuned and "test_corrected" appears.
std::string MachineScreen::cue() const {
  const std::string p = phase();
  if (number == 1 && p == "run" && tray.run) {
    const bool keep_open = game && json::bool_or(game->progress->profile(), "launch_cover_open", false);
    if (keep_open) return "cover_always_open";
    return tray.run->opened ? "cover_opened" : "cover_closed";
  }
  if (number != 2 && number != 7) return "";
  if (test_player.active() && test_player.playing) return "test_watch";
  if (practice_step() && !_practice_rewound && !radial.get()) {
    if (!test_player.active()) return "test_try";
    if (test_player.cursor > 0) return "test_rewind";
  }
  if (p == "run" && _practice_rewound) return "test_corrected";
  return "";
}

// ---- refresh, guide and tool row --------------------------------------------------------------

void MachineScreen::refresh() {
  if (!board_ready || !game) return;
  // A paused test takes over the edited layout, but only one that passes validation; otherwise it
  // keeps the layout it had.
  if (test_player.active() && !test_player.playing) {
    const LevelResult checked = LevelData::validate(build_layout());
    if (checked.ok) test_player.sync_layout(checked.level);
  }
  _refresh_board(preview ? &*preview : nullptr);
  // The tool row comes before the guide because cue() reads the launch button in the tray.
  _rebuild_tools();
  _rebuild_guide();
}

void MachineScreen::_set_note(std::string text) {
  note = std::move(text);
  _rebuild_guide();
}

void MachineScreen::_rebuild_guide() {
  if (!board_ready || !game) return;
  // The old guide is hidden at once, since its deletion is only queued and it would otherwise show
  // behind the new one.
  if (ui::Control* old = guide.get()) {
    old->hide();
    old->queue_free();
  }
  const Json* dialogue = json::find(level.data, "dialogue");
  guide = game->lesson_guide(*this, number, note, phase(), dialogue ? *dialogue : Json::object(), cue());
  // The new guide was added on top, so the open menu and then the pointer are raised again. The
  // pointer goes last to stay above both.
  if (ui::Control* menu = radial.get()) menu->move_to_front();
  if (pointer) pointer->move_to_front();
  _shade_guide_focus();
}

bool MachineScreen::_card_up() const { return game && game->overlay.get() && game->overlay_kind != CardKind::none; }

void MachineScreen::_shade_guide_focus() {
  ui::Control* panel = guide.get();
  if (!panel) return;
  const bool shown = !_card_up();
  for (std::size_t i = 0; i < panel->child_count(); ++i)
    if (auto* hand = dynamic_cast<field::GuideFocus*>(panel->child(i))) hand->set_visible(shown);
}

void MachineScreen::_rebuild_tools() {
  if (!board_ready || !game) return;
  if (ui::Control* old = tools.get()) {
    // One of its buttons may be running its action now.
    old->hide();
    old->queue_free();
  }
  // The cover link belongs to the console in the old row and is made again below when lesson 1 has
  // a new one.
  _cover_link.disconnect();
  auto* layer = add<ui::Control>();
  layer->set_rect({0, 0, size().x, size().y});
  layer->mouse_filter = ui::MouseFilter::ignore;
  tools = layer;

  const std::string p = phase();
  if (ui::Button* counter = budget_counter.button.get()) counter->set_visible(p != "advance");
  // The counter is given 0 in place of NO_LIMIT.
  game->update_budget_counter(budget_counter, spending(), budget_limit == Economy::NO_LIMIT ? 0 : budget_limit,
                              budget_base);

  const bool busy = p == "running";
  const bool has_run = run != nullptr || test_player.active();
  // Reset is offered between runs and only when it has something to undo: a run or test to rewind,
  // a part laid, or a tool picked.
  const bool can_reset =
      p != "running" && p != "advance" && (has_run || !state->parts.empty() || !state->tool.empty());
  // Once a test is active its controls stay available in whatever phase follows; a new one may
  // begin only when the layout is ready or the lesson asks for practice.
  const bool may_test = test_player.active() || p == "run" || practice_step();
  tray = BuildPicker::tray(
      *layer, *game, board_rect.bottom() + TOOL_GAP, [this] { _pick_radial(false); }, [this] { _start(); },
      [this] { _reset(); }, busy, p == "run", can_reset, has_run, p == "choose" || p == "place", &test_player,
      [this] { _toggle_test(); }, [this] { _stop_test(); }, may_test);
  if (number == 1 && tray.console) {
    _cover_link = tray.console->cover_opened.connect(*this, [this] {
      _rebuild_guide();
      _point_at();
    });
  }
  if (p != "running" && p != "advance") game->add_reference_button(*layer, REFERENCE_ROW);
  if (ui::Control* menu = radial.get()) menu->move_to_front();
  if (pointer) pointer->move_to_front();
  // The pointer may have been aimed at a button of the old row, so it is aimed again at the new
  // one.
  _point_at();
  game->refresh_lesson_tabs();
}

// ---- the pointer ------------------------------------------------------------------------

ui::Rect MachineScreen::_screen_rect(const ui::Control& control) const {
  const ui::Rect g = control.global_rect();
  const ui::Vec2 at = to_local({g.x, g.y});
  return {at.x, at.y, g.w, g.h};
}

// Turns a place in cells into a touch target on the screen. With a part named, the spot must be
// one where a tap picks that very part. The result is empty when the place is scrolled outside the
// board.
std::optional<ui::Rect> MachineScreen::_target_rect(geometry::Vec2 cells, const std::string& part) {
  if (!picture) return std::nullopt;
  const gfx::Vec2 base{float(cells.x * CELL), float(cells.y * CELL)};
  const gfx::Vec2 extent = board.extent();
  const std::vector<gfx::Rect> badges = BuildPlacement::funnel_badges(board);
  std::vector<PartRecord> parts;
  if (!part.empty()) parts = build_layout().parts;
  const double tolerance = _tap_tolerance();
  auto clear = [&](gfx::Vec2 s) {
    if (!(s.x >= 0 && s.y >= 0 && s.x <= extent.x && s.y <= extent.y)) return false;
    if (!board.funnel_at(s).empty() || BuildPlacement::on_badge(s, badges)) return false;
    return part.empty() || BuildPlacement::hit(parts, {s.x, s.y}, tolerance) == part;
  };
  gfx::Vec2 spot = base;
  if (!clear(base)) {
    bool found = false;
    // Tries up to 32 spots around the wanted one: four rings, 12 field units apart, with eight
    // directions each. From (100, 100) the first try is (112, 100), and the first of the second
    // ring is (124, 100). If none is clear, the wanted spot itself is kept.
    for (int ring = 1; ring <= 4 && !found; ++ring) {
      for (int k = 0; k < 8; ++k) {
        const double a = k * PI / 4;
        const gfx::Vec2 s{float(base.x + std::cos(a) * 12 * ring), float(base.y + std::sin(a) * 12 * ring)};
        if (clear(s)) {
          spot = s;
          found = true;
          break;
        }
      }
    }
  }
  const ui::Vec2 on_picture = camera.picture_at(spot, picture->size());
  const ui::Vec2 at{picture->rect().x + on_picture.x, picture->rect().y + on_picture.y};
  if (!(at.x >= board_rect.x && at.y >= board_rect.y && at.x <= board_rect.right() && at.y <= board_rect.bottom()))
    return std::nullopt;
  return ui::Rect{at.x - FIELD_TARGET.x / 2, at.y - FIELD_TARGET.y / 2, FIELD_TARGET.x, FIELD_TARGET.y};
}

// Aims the pointer at the next thing to touch. The cases are tried in order: a card or a gesture
// in progress hides it, then an open menu, a placement, a practice cue, the launch button and the
// tuned part are considered.
void MachineScreen::_point_at() {
  if (!pointer || !state) return;
  const bool chalk = _blueprint();
  // Remembered so that process() can notice a card that appears or closes without telling this
  // screen.
  _card_was_up = _card_up();
  _shade_guide_focus();
  // A card the player must answer first: nothing under it is the next thing
  // to touch.
  if (transform_gesture || _card_was_up) {
    pointer->aim({});
    return;
  }
  if (RadialMenu* menu = radial.get()) {
    const auto& choices = menu->choices();
    for (int i = 0; i < int(choices.size()); ++i) {
      if (!menu->shown(i) || !choices[i].enabled) continue;
      // Below the root, choices that carry a category are passed over; at the root they can be the
      // target.
      if (!menu->is_root() && !choices[i].category.empty()) continue;
      const ui::Vec2 centre = to_local(menu->to_global(menu->_icon_center(i)));
      pointer->aim({centre.x - PETAL_TARGET.x / 2, centre.y - PETAL_TARGET.y / 2, PETAL_TARGET.x, PETAL_TARGET.y},
                   true, chalk);
      return;
    }
    pointer->aim({});
    return;
  }
  const std::string p = phase();
  const std::string c = cue();
  std::optional<ui::Rect> target;
  if (p == "choose" || p == "place") {
    if (auto placement = due()) target = _target_rect(placement->at);
    pointer->aim(target.value_or(ui::Rect{}), false, chalk);
    return;
  }
  // This must come before the tuning case: the practice phases are "rotate" and "size_up", which
  // would otherwise send the pointer to the part instead of the console.
  if (c == "test_try" || c == "test_rewind") {
    const ui::Button* button = tray.console ? (c == "test_try" ? tray.console->toggle_button : tray.console->back_button)
                                            : nullptr;
    pointer->aim(button ? _screen_rect(*button) : ui::Rect{}, true, chalk);
    return;
  }
  if (p == "run") {
    pointer->aim(tray.run ? _screen_rect(*tray.run) : ui::Rect{}, true, chalk);
    return;
  }
  if (tune_action(p)) {
    const PartRecord* part = tuned_part();
    // The position is in field units and _target_rect() takes cells, hence the division.
    if (part) target = _target_rect(Catalog::position(*part) / CELL, part->id());
    if (!target) {
      pointer->aim({});
      return;
    }
    const LessonSpec& row = Campaign::lesson(number);
    const float slope = float(Catalog::angle_radians(*part));
    if (p == "rotate") {
      // The pointer shows only the direction of the shorter turn, not its size. From 350 degrees
      // to a goal of 10 the difference of -340 wraps to 20, so the positive turn is shown.
      const double shortest =
          PartTransform::wrap_degrees(json::as_number(row.value).value_or(0.0) - json::number_or(part->data, "angle", 0.0));
      pointer->aim_transform(*target, board_rect, slope, shortest < 0 ? -GESTURE_TURN : GESTURE_TURN, 1, chalk);
      return;
    }
    if (p == "size_up") {
      const double goal = json::as_number(row.value).value_or(0.0);
      const double now = json::number_or(part->data, "size_step", 0.0);
      // A goal above the present step shows the spreading gesture, any other the pinch. A part
      // without a size_step counts as step 0, so a goal of 2 shows spreading.
      pointer->aim_transform(*target, board_rect, slope, 0, goal > now ? GESTURE_SPREAD : GESTURE_PINCH, chalk);
      return;
    }
    pointer->aim(*target, false, chalk);
    return;
  }
  pointer->aim({});
}

// ---- runs -------------------------------------------------------------------------------

void MachineScreen::_start() {
  // Launches a real run. Every check that can refuse comes before the new run is added to the
  // viewport, so a refused layout never leaves a half-started run on the field.
  if (!board_ready || !game || game->objective_pending || game->_story_showing() || phase() != "run") return;
  // Spending exactly the limit is still allowed.
  if (spending() > budget_limit) {
    // Over the budget nothing is launched.
    _set_note(_say("budget_exceeded"));
    return;
  }
  _close_radial();
  _stop();
  if (test_player.active()) test_player.stop();
  const LevelResult checked = LevelData::validate(build_layout());
  if (!checked.ok) {
    _set_note(_say("bad_position"));
    return;
  }
  auto next = viewport.make_run();
  next->finish_on_rest = true;
  const ValidationResult begun = next->begin(checked.level);
  if (!begun.ok) {
    _set_note(_say("bad_position"));
    return;
  }
  // run only observes; the viewport takes ownership in add_run() below. The links are made before
  // that, so they are in place when the first step is taken.
  run = next.get();
  _progress_link = run->goal_progress.connect(*this, [this](int received, int needed) {
    _set_note(text::fill(_say("received"), {text::format_int(received), text::format_int(needed)}));
  });
  if (number == 6) {
    _material_link = run->material_gates.converted.connect(
        *this, [this](const std::string&, const std::string&, const std::string& material) {
          _set_note(text::fill(_say("changed_material"), {game->surface_option_name("materials", material)}));
        });
  }
  _resolved_link = run->resolved.connect(*this, [this](bool success, int, const std::string&) { _resolved(success); });
  viewport.add_run(std::move(next));
  // Time left over from an earlier run must not be spent on this one.
  _tick_time = 0;
  if (run->world().valid(run->traveller)) camera.follow_start(float(run->world().position(run->traveller).y));
  // Set directly rather than through _set_note(), because the guide is rebuilt just below anyway.
  note = _say("running");
  _refresh_board();
  _rebuild_tools();
  _rebuild_guide();
}

// Judges a real run once, as its links are cut first. Passing is the game's decision about the
// recorded run, apart from success: a run that succeeded without passing gets neither the victory
// nor the failure card.
void MachineScreen::_resolved(bool success) {
  _resolved_link.disconnect();
  _progress_link.disconnect();
  _material_link.disconnect();
  if (!run || !game) return;
  const RunRecord record = run_record(*run);
  const bool passed = game->lesson_result(number, record, success);
  // The callbacks below may run after this screen is gone, so they go through a handle and do
  // nothing when it is empty.
  ui::Handle<MachineScreen> self(this);
  if (passed) {
    Victory::play(*this, board_rect, _say("game"), *run, [self] {
      MachineScreen* s = self.get();
      if (!s || !s->game || !s->state || !s->state->won) return;
      // The game and the number are copied out so that moving on to the next lesson does not
      // depend on this screen still being there.
      Game* g = s->game;
      const int n = s->number;
      g->show_course_result(
          s->board_rect, s->state->reward, [g, n] { g->_advance_after_victory(n); },
          [self] {
            if (MachineScreen* m = self.get()) m->_replay();
          });
    });
  } else if (!success) {
    game->show_run_failure(
        board_rect,
        [self] {
          if (MachineScreen* m = self.get()) m->_restart();
        },
        [self] {
          if (MachineScreen* m = self.get()) m->_edit();
        });
  }
  note.clear();
  refresh();
}

// Removes only a real run. If a test is active its run becomes the current one again, otherwise
// run is cleared so that it does not point at a run the viewport has dropped.
void MachineScreen::_stop() {
  _resolved_link.disconnect();
  _progress_link.disconnect();
  _material_link.disconnect();
  if (viewport.has_own_run()) {
    viewport.remove_run();
    run = test_player.active() ? test_player.run.get() : nullptr;
    camera.following = false;
  }
}

void MachineScreen::_remove_finished_run() {
  if (viewport.has_own_run() && run && !run->running) _stop();
}

// Clearing won takes the phase out of "advance". The parts stay, so the player can launch the same
// layout again.
void MachineScreen::_replay() {
  if (!state) return;
  state->won = false;
  _stop();
  note.clear();
  refresh();
}

// With no test active, _stop() leaves run empty, so _reset() takes its second branch and clears
// the laid parts. This is what sets it apart from _edit(), which keeps them.
void MachineScreen::_restart() {
  _stop();
  _reset();
  camera.set_offset(0);
}

void MachineScreen::_edit() {
  _stop();
  note.clear();
  refresh();
}

void MachineScreen::_toggle_test() {
  if (!board_ready || !game) return;
  // An active test is merely paused or resumed; the checks below apply to starting a new one.
  if (test_player.active()) {
    _close_radial();
    test_player.toggle();
    return;
  }
  if (game->objective_pending || game->_story_showing()) return;
  if (!(phase() == "run" || practice_step())) return;
  const LevelResult checked = LevelData::validate(build_layout());
  if (!checked.ok) {
    _set_note(_say("bad_position"));
    return;
  }
  _close_radial();
  _stop();
  note.clear();
  if (!test_player.start(viewport.test_viewport(), checked.level, true)) {
    _set_note(_say("bad_position"));
    return;
  }
  // run is the test's by now: the run_changed link sets it, not this method.
  if (run && run->world().valid(run->traveller)) camera.follow_start(float(run->world().position(run->traveller).y));
}

void MachineScreen::_stop_test() {
  _finish_transform(true);
  _close_radial();
  test_player.stop();
  test_was_playing = false;
  refresh();
}

// Works in two stages. With a run or test present it only removes that and keeps the parts; with
// neither, it empties the layout and takes the lesson back to its intro. A player with a finished
// run therefore needs two resets to clear the field.
void MachineScreen::_reset() {
  if (!state) return;
  _finish_transform(true);
  _close_radial();
  if (run || test_player.active()) {
    if (test_player.active()) test_player.stop();
    _stop();
    run = nullptr;
    test_was_playing = false;
    note = _say("rewound");
  } else {
    state->parts.clear();
    state->selected.clear();
    state->tool.clear();
    state->step = "intro";
    _practice_rewound = false;
    note.clear();
  }
  refresh();
}

// ---- every frame -------------------------------------------------------------------------

void MachineScreen::process(float dt) {
  // A zero, negative or non-finite frame time is dropped here, before it can reach the tick sum in
  // _advance().
  if (!board_ready || !std::isfinite(dt) || dt <= 0) return;
  // A card closed by Back calls nothing here; the pointer comes back then.
  if (_card_up() != _card_was_up) _point_at();
  _advance(dt);
}

void MachineScreen::_advance(double dt) {
  camera.advance(float(dt));
  if (viewport.run()) {
    // Fixed physics ticks from the frame time.
    _tick_time += dt;
    // A frame of two and a half ticks takes two steps and carries the half over. The run is looked
    // up again each time round because a step can lead to its removal.
    while (viewport.run() && _tick_time >= physics::TICK) {
      _tick_time -= physics::TICK;
      viewport.step(physics::TICK);
    }
  } else {
    _tick_time = 0;
  }
  test_player.advance_view(dt);
  // The camera follows only while the run is going, so the player can scroll freely once it has
  // ended.
  if (run && run->running && run->world().valid(run->traveller))
    camera.follow(float(run->world().position(run->traveller).y));
  if (run) viewport.request_redraw();
}

// ---- the game screen's asks ----------------------------------------------------------------

bool MachineScreen::dismiss_sheet() {
  // True tells the caller that a menu was open and has been closed, false that there was nothing
  // to dismiss.
  if (radial.get()) {
    _close_radial();
    return true;
  }
  return false;
}

std::optional<float> MachineScreen::camera_offset() const {
  if (!board_ready) return std::nullopt;
  return camera.offset();
}

void MachineScreen::start_overview() {
  if (board_ready) camera.start_overview();
}

void MachineScreen::stop_overview() {
  if (board_ready) camera.stop_overview();
}

std::string MachineScreen::funnel_at(ui::Vec2 field_point) const { return board.funnel_at(field_point); }

void MachineScreen::show_funnel_badges(bool all, const std::string& funnel) {
  board.show_funnel_badges(all, funnel);
  board.request_redraw();
  viewport.request_redraw();
  // Badges decide which spots _target_rect() finds clear, so a change in them can move the
  // pointer.
  _point_at();
}

}  // namespace cranklet
