#pragma once
// The free build screen of the pages "course", "sandbox", "trial" and
// "opus_magnum": its set-up per mode on its own copy of the level, the field
// (viewport, board, camera and picture) in the mode's rectangle, the status
// line, and real runs: the run button's checks, the Opus Magnum countdown,
// the end of a run per mode and the camera that follows the cargo or, for
// the unchanged showcase, its stages.
//
// The pointer on the field: a tap selects a player's part, opens the parts
// picker on an empty spot or places the chosen tool there; a drag moves a
// part with a live preview and drops it on the nearest free spot. Every
// edit goes through `layout` (FreeLayout).
//
// Runs: a real run ends per mode (on rest on a course, after 12 s in the
// sandbox and on a trial, after 90 s in Opus Magnum); a course success
// records the level and plays the victory before the result card, a
// failure offers restart and edit. Test runs go through the console deck;
// a paused test may be edited and is rebuilt on the edited layout.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "game/board_gesture.hpp"
#include "game/build/build_placement.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/free_layout.hpp"
#include "game/build/opus_magnum.hpp"
#include "game/build/part_transform.hpp"
#include "game/build/radial_menu.hpp"
#include "game/field_screen.hpp"
#include "model/offered_definitions.hpp"
#include "platform/audio.hpp"
#include "platform/signal.hpp"
#include "simulation/test_player.hpp"

namespace cranklet {

class Game;
class OpusCountdown;
class RunConsole;
class Victory;

namespace ui {
class Button;
class Label;
}

class FreeMachine : public FieldScreen {
 public:
  static constexpr double SANDBOX_TIME = 12.0;
  static constexpr double OPUS_TIME = 90.0;
  static constexpr double CAMERA_SPEED = 1500.0;  // field units a second
  static constexpr double START_AT = 0.3;         // of the view, where the start box stands at an Opus launch
  static constexpr ui::Rect CONTENT_ERROR_RECT{48, 110, 384, 65};
  // A tap's reach in picture pixels, and how near a press must come to a
  // part's outline (field units) to count as directly on it.
  static constexpr double TAP_TOLERANCE = 6.0;
  static constexpr double ON_PART_TOLERANCE = 0.1;
  static constexpr double ROPE_PIN_REACH = 8.0;
  static constexpr double CELL = 48.0;

  explicit FreeMachine(audio::AudioSink& sink = audio::sink());
  ~FreeMachine() override;

  void show_field(Game& owner, int level_number, float page_height, const PartDefinition& definition,
                  bool custom_machine = false);

  // ---- FieldScreen ----
  bool dismiss_sheet() override;
  bool running() const override { return _running(); }
  bool won() const override { return _won; }
  std::optional<float> camera_offset() const override;
  void set_camera_offset(float offset) override { camera.set_offset(offset); }
  ui::Rect field_rect() const override { return board_rect; }

  bool _running() const;
  void _message(std::string caption = "");
  // The run button: checks, then the countdown (Opus Magnum) or the run.
  void _start();
  void _begin_run(const LevelDocument& validated);
  void _stop();
  // Opus Magnum: another whole machine, saved first; the board and the
  // camera take its height. "" when taken, else the refusal's key.
  std::string _replace_opus(const LevelDocument& machine);
  void process(float dt) override;

  // ---- two fingers on a held part (the game screen's touch router) ----
  bool _begin_transform(ui::Vec2 first, ui::Vec2 second) override;
  void _update_transform(ui::Vec2 first, ui::Vec2 second) override;
  void _finish_transform(bool canceled) override;
  std::unique_ptr<PartTransform> transform_gesture;
  BuildPlacement::Check transform_fits;

  // ---- pointer, picker and placing ----
  // Every pointer event of the field picture, in picture coordinates.
  void _field_input(ui::InputEvent& raw);
  // The part under a field point ("" none), fixed parts before the player's.
  std::string _hit(gfx::Vec2 point) const;
  // The electrical device whose input terminal is near the point, else the
  // source of the player's wire drawn near it, else "".
  std::string _electrical_at(gfx::Vec2 point) const;
  static constexpr double TERMINAL_REACH = 13.0;
  static constexpr double WIRE_REACH = 12.0;
  // The picker's first page; with a spot (cells) the chosen part is placed there.
  void _open_parts(std::optional<geometry::Vec2> spot = std::nullopt);
  void _show_radial(std::vector<RadialChoice> entries, std::string heading, std::string detail,
                    std::function<void()> back, bool root_page, int expanded = -1,
                    std::vector<RadialChoice> outer = {});
  void _close_radial();
  bool _can_choose(const std::string& id);
  void _choose(const std::string& id);
  void _cancel_tool();
  bool _choosing_rope() const;
  // Places the definition at the free spot nearest to `spot` (cells).
  bool _try_place(const std::string& id, geometry::Vec2 spot);
  void _place(geometry::Vec2 spot);
  // The held part moved by the pointer's travel since the press.
  std::optional<PartRecord> _drag_part(ui::Vec2 point) const;
  // A point of the game screen's canvas in field units.
  std::optional<geometry::Vec2> _field_at_screen(ui::Vec2 point) const;
  void _preview_drag(const PartRecord& copy);
  void _drop(const PartRecord& copy);
  // The board redrawn without preview and the controls under the field
  // built anew: the tray, and the "×" that drops a chosen tool.
  void _refresh();
  // The board drawn from the layout, with `preview` standing in for its part.
  void _refresh_board(const PartRecord* preview = nullptr);
  const PartRecord* _part(std::string_view id) const;
  std::vector<PartRecord> _all_parts() const { return layout.layout().parts; }
  double _tap_tolerance() const;

  // One end of a rope being laid: on a part (its hook in the part's frame,
  // whole units) or, with no id, a pin on the board.
  struct RopeEnd {
    std::string id;
    geometry::Vec2 point;
    geometry::Vec2 hook;
  };
  void _rope_tap(gfx::Vec2 point);
  void _store_rope(const RopeEnd& first, const RopeEnd& hanging);
  // A rope's marker held so that its footprint (half of it given) stays in
  // the field; a footprint wider than the field has its bounds ordered.
  static geometry::Vec2 _rope_origin(geometry::Vec2 marker, geometry::Vec2 half, geometry::Vec2 extent);
  const PartRecord* _any_part(std::string_view id) const;
  std::optional<RopeEnd> rope_first;

  // ---- wiring ----
  static constexpr double WIRE_TARGET_REACH = 35.0;
  // A switch or timer with no wire of the level's own from it.
  bool _can_edit_wire(std::string_view id) const;
  // What the source may feed: a fixed source only the player's parts.
  std::vector<PartRecord> _wire_targets(std::string_view id) const;
  // From the source, or the selected part when none is given.
  void _start_wire(std::string source = "");
  // Connects the wiring source (or the selected part) to the target; ""
  // removes its wire. True when the wire was saved and taken.
  bool _set_wire(const std::string& target);
  void _cancel_wire();
  std::string wiring;
  // Terminal buttons and markers, in field picture pixels from the field's
  // origin; re-placed when the camera moves.
  ui::Handle<ui::Control> markers;
  ui::Button* wire_cancel_button = nullptr;
  ui::Button* wire_disconnect_button = nullptr;
  std::vector<ui::Button*> fixed_outputs;
  // The rope tool's controls: the first end's marker and Cancel.
  ui::Control* rope_marker = nullptr;
  ui::Button* rope_cancel_button = nullptr;

  BoardGesture gesture;
  bool pan_only = false;
  std::string tool;
  std::string selected;
  ui::Handle<RadialMenu> radial;

  Game* game = nullptr;
  int number = 0;
  bool opus = false;
  bool trial = false;
  float page_height = 920;
  FreeLayout layout;
  FieldViewport viewport;
  field::FieldCamera camera;
  field::Board board;
  FieldPicture* shot = nullptr;
  ui::Label* status = nullptr;
  // The controls under the field, rebuilt by `_refresh`; the launch button
  // under its cover (the test deck comes with test runs).
  ui::Handle<ui::Control> controls;
  ui::Button* parts_button = nullptr;
  ui::Button* cancel_tool_button = nullptr;
  RunConsole* console = nullptr;
  ui::Rect board_rect;
  OpusCountdown* countdown = nullptr;
  Run* run = nullptr;
  bool opus_showcase = false;
  std::string opus_stage;
  std::string last_message;

  // ---- runs, test runs and results (free_machine_runs.cpp) ----
  // Declared after the viewport it runs in, so it goes first.
  TestPlayer test_player;
  bool _won = false;  // a course victory was recorded; editing waits for Replay
  Json reward = Json::object();
  ui::Handle<Victory> _victory;
  bool _test_was_playing = false;
  ui::Handle<ui::Control> _clear_sheet;  // the confirmation before clearing
  void _toggle_test();
  void _stop_test();
  // Stops the run, closes what covers the field, says "rewound".
  void _rewind();
  // Before an edit: an ended real run goes, a paused test stays.
  void _edit_existing_run();
  void _replay();
  // The tray's reset: rewinds a run, else asks before clearing the layout.
  void _reset();
  void _clear_layout();
  // A part as the field shows it: its paused pose while a test is paused.
  PartRecord _visible(const PartRecord& part) const;
  std::vector<PartRecord> _visible_parts() const;

 private:
  std::string _say(std::string_view key) const;
  void _advance_view(double delta);
  void _resolved(bool success, int score);
  void _connect_test_player();
  void _sync_paused_test();
  void _test_run_changed(Run* next);
  void _test_changed();
  void _test_sought();
  void _after_victory();
  void _restart_after_failure();
  void _edit_after_failure();
  void _open_clear_sheet();
  void _close_clear_sheet();
  void _add_won_controls(ui::Control& parent);
  std::optional<float> _traveller_height() const;
  void _remove_ended_run();
  const DefinitionRef* _definition(std::string_view id) const;
  void _open_category(std::size_t index, int page, std::optional<geometry::Vec2> spot);
  void _picked(const std::string& id, std::optional<geometry::Vec2> spot);
  OfferedDefinitions _palette_in_order() const;
  std::string _title_of(const PartRecord& part) const;
  ui::Button* _terminal_button(const PartRecord& part, bool output, ui::Vec2 size, std::function<void()> action);
  void _place_markers();
  void _add_markers(ui::Control& parent);
  void _add_wiring_controls(ui::Control& parent);
  void _add_fixed_outputs(ui::Control& parent);
  void _add_rope_controls(ui::Control& parent);

  audio::AudioSink* _sink;
  double _tick_time = 0;
  bool _press_funnel = false;
  gfx::Vec2 _press_field;
  ScopedConnection _countdown_finished;
  ScopedConnection _run_resolved;
  std::vector<ScopedConnection> _run_events;
  std::vector<ScopedConnection> _test_events;
  bool _refresh_queued = false;
  ScopedConnection _camera_moved;
};

}  // namespace cranklet
