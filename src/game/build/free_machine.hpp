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
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "game/game.hpp"
#include "model/offered_definitions.hpp"
#include "platform/audio.hpp"
#include "platform/signal.hpp"
#include "simulation/test_player.hpp"
#include "ui/deferred.hpp"

namespace cranklet {

class Game;
class OpusCountdown;
class RunConsole;
class Victory;

namespace ui {
class Button;
class Label;
class LineEdit;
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
  // Stands as just cleared (the story preview's "after_clear").
  void show_won() override;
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
  // Closed, and the next menu opens on its first page.
  void _dismiss_radial();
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
  // The opacity of a terminal button's fill over the part under it.
  static constexpr float TERMINAL_FILL = 0.5f;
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
  // The launch cover as the player left it, carried over every rebuild.
  bool cover_open = false;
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
  void _toggle_test();
  void _stop_test();
  // Stops the run, closes what covers the field, says "rewound".
  void _rewind();
  // Before an edit: an ended real run goes, a paused test stays.
  void _edit_existing_run();
  void _replay();
  // A part as the field shows it: its paused pose while a test is paused.
  PartRecord _visible(const PartRecord& part) const;
  std::vector<PartRecord> _visible_parts() const;

  // ---- settings petals, access rules (free_machine_settings.cpp) ----
  static constexpr double TURN_STEP = 15.0;  // degrees a rotation petal turns
  // More petals than this on a page are cut into pages of PAGE_PETALS.
  static constexpr int MAX_PETALS = 7;
  static constexpr int PAGE_PETALS = 6;
  // The settings shown on the first page by their own pictogram.
  static constexpr std::array<std::string_view, 13> SETTING_PICTOGRAMS{
      "power", "rpm", "mass", "delay", "damping", "airflow", "from", "to", "bend_profile", "bend_direction",
      "gap_position", "tray_direction", "boat_position"};
  struct ValueIcon {
    std::string_view value;
    std::string_view glyph;
  };
  // Glyphs of option values without a picture; any other value shows "◇".
  static constexpr std::array<ValueIcon, 9> VALUE_ICONS{{{"any", "◇"},
                                                         {"forward", "→"},
                                                         {"reverse", "←"},
                                                         {"right", "→"},
                                                         {"left", "←"},
                                                         {"gentle_bend", "╲"},
                                                         {"quarter_bend", "⤵"},
                                                         {"left_bend", "↩"},
                                                         {"right_bend", "↪"}}};
  static std::string_view _value_glyph(std::string_view value);
  // The offer section a value's swatch comes from ("" none).
  static std::string_view _option_section(std::string_view key, std::string_view value);
  // A page of the selected part's settings radial: "" the first page,
  // "rotation", "size", "part_material", "surface_modifier", "wire" or a
  // setting key. `start` is the petal page shown; none opens the page that
  // holds the current value.
  void _radial_page(const std::string& page = "", std::optional<int> start = std::nullopt);
  // Runs a petal's edit, then shows its page again.
  void _radial_edit(const std::string& page, const std::function<void()>& edit);
  RadialChoice _value_petal(const std::string& key, const std::string& value) const;
  std::string _item_title(const PartRecord* part) const;
  std::string _setting_title(std::string_view kind, std::string_view key) const;
  std::string _option_name(std::string_view key, std::string_view value) const;
  std::string _option_detail(std::string_view key, std::string_view value, bool hull = false) const;
  void _rotate(double change);
  void _resize(int change);
  void _step_setting(const std::string& key, long long change);
  void _set_choice(const std::string& value, const std::string& key);
  void _remove();
  // Commits an edited copy of the selected part; false when refused.
  bool _update_selected(const PartRecord& copy);
  std::vector<std::string> _material_choices(std::string_view kind) const;
  std::vector<std::string> _modifier_choices() const;
  std::vector<std::string> _setting_choices(std::string_view kind, std::string_view key) const;
  // Materials, coatings, liquids and cargo materials held to what the
  // player may choose; `placing` for a new part, else a restored one.
  PartRecord _apply_surface_access(PartRecord part, bool placing = false) const;
  // The tried definition's base on a trial; the restore rule installed.
  void _set_up_access(const PartDefinition& definition);
  std::string trial_base;
  // The settings page on show ("" the first), while the settings radial is open.
  std::string radial_page;

  // ---- header, sheets, hints (free_machine_sheets.cpp) ----
  static constexpr ui::Rect HINT_CARD{20, 141, 440, 86};
  static constexpr float HINT_X = 350;
  static constexpr float HINT_STEP = 57;
  static constexpr float MESSAGE_LONG = 76;  // characters beyond which the status is set smaller
  // The Back button, the course's budget counter and hint buttons, the Opus
  // field-height button and the status line.
  void _build_header();
  // The header's share of a refresh: the height button, the budget counter.
  void _refresh_header();
  // Below the tray when idle: the reference button (course) and the
  // showcase button (Opus Magnum, developer mode).
  void _add_idle_extras(ui::Control& layer);
  // A sheet over the whole screen; returns the column its rows go into.
  ui::Control* _open_sheet(const std::string& title, const ui::Rect& rect, const PartRecord* part = nullptr);
  void _close_sheet();
  void _open_height_sheet();
  void _set_height(const std::string& rows);
  void _ask_showcase();
  void _load_showcase();
  void _reset();
  void _clear_layout();
  void _show_hint(const std::string& actor, const std::string& hint);
  // Developer mode's reference solution on a course, as the player's parts.
  void use_reference(const std::vector<PartRecord>& items, const Json& connections) override;
  void _close_hint();
  ui::Handle<ui::Control> sheet;
  ui::Control* sheet_column = nullptr;
  ui::Handle<ui::Control> hint_card;
  std::string hint_actor;
  std::vector<ui::Button*> hint_buttons;
  ui::Button* back_button = nullptr;
  ui::Button* field_height_button = nullptr;
  ui::Button* reference_button = nullptr;
  ui::Button* showcase_button = nullptr;
  ui::Control* status_plate = nullptr;
  BudgetCounter budget_counter;
  // The rows of the open sheet, for the play-throughs.
  ui::LineEdit* height_box = nullptr;
  ui::Button* sheet_confirm = nullptr;
  ui::Button* sheet_cancel = nullptr;
  ui::Button* sheet_close = nullptr;
  // The tray's reset button of the last refresh.
  ui::Button* reset_button = nullptr;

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
  ui::DeferredOnce _refresh_later;
  ScopedConnection _camera_moved;
};

}  // namespace cranklet
