#pragma once
// The field page of the ten guided lessons. The lesson fixes which part goes
// where, at which angle, and what the player then tunes; the player only
// confirms each step. The screen leads with the mentor's panel and a pulsing
// pointer at the next thing to touch, edits the game screen's in-memory
// lesson state in place and saves nothing itself: a pass is recorded by the
// game screen.
//
// The phase is derived from the state on every use and never stored, and the
// screen is rebuilt by every render of the game screen, so its connections to
// the test player, the run and the victory end with it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "field/guide_focus.hpp"
#include "game/board_gesture.hpp"
#include "game/build/build_picker.hpp"
#include "game/build/build_placement.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/part_transform.hpp"
#include "game/build/radial_menu.hpp"
#include "game/field_screen.hpp"
#include "game/funnel_hints.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "model/lesson_state.hpp"
#include "model/level_data.hpp"
#include "platform/geometry.hpp"
#include "platform/signal.hpp"
#include "simulation/test_player.hpp"
#include "ui/deferred.hpp"

namespace cranklet {

class Run;

class MachineScreen : public FieldScreen, public FunnelBoard {
 public:
  static constexpr float FIELD_TOP = 246;
  static constexpr float FIELD_MIN = 320;
  static constexpr float FIELD_MAX = 558;
  static constexpr float FIELD_FRAME = 6;
  static constexpr float TOOL_GAP = 11;
  static constexpr ui::Rect BUDGET_RECT{96, 197, 324, 29};
  static constexpr float REFERENCE_ROW = 176;
  static constexpr double CELL = 48.0;
  // A tap counts on the outline up to this many cells from its spot; the
  // tiny slack lets exactly that distance count despite rounding.
  static constexpr double OUTLINE_REACH = 1.2;
  static constexpr double OUTLINE_SLACK = 1e-4;
  static constexpr double TAP_TOLERANCE = 6.0;  // picture pixels
  static constexpr ui::Vec2 PETAL_TARGET{38, 34};
  static constexpr ui::Vec2 FIELD_TARGET{38, 32};
  static constexpr float GESTURE_TURN = 0.84f;
  static constexpr float GESTURE_SPREAD = 1.64f;
  static constexpr float GESTURE_PINCH = 0.65f;
  static constexpr double ROTATE_STEP = 15.0;

  MachineScreen();
  ~MachineScreen() override;

  void show_machine(Game& owner, int lesson_number, LessonState& layout, float height);

  // ---- phases -----------------------------------------------------------------
  std::string phase() const;
  // "" or the extra line of the practice lessons and lesson 1's cover.
  std::string cue() const;
  bool practice_step() const;
  bool gesture_step() const;

  // ---- FieldScreen ----------------------------------------------------------------
  bool dismiss_sheet() override;
  void use_reference(const std::vector<PartRecord>& pieces, const Json& wires) override;
  FunnelBoard* funnel_board() override { return board_ready ? this : nullptr; }
  bool running() const override;
  bool won() const override { return state && state->won; }
  std::optional<float> camera_offset() const override;
  void set_camera_offset(float offset) override { camera.set_offset(offset); }
  void start_overview() override;
  void stop_overview() override;
  ui::Rect field_rect() const override { return board_rect; }
  bool _begin_transform(ui::Vec2 first, ui::Vec2 second) override;
  void _update_transform(ui::Vec2 first, ui::Vec2 second) override;
  void _finish_transform(bool canceled) override;

  // ---- FunnelBoard ------------------------------------------------------------------
  std::string funnel_at(ui::Vec2 field_point) const override;
  void show_funnel_badges(bool all, const std::string& funnel) override;

  // ---- the build ------------------------------------------------------------------
  // The lesson's level with the player's parts after its own.
  LevelDocument build_layout() const { return build_layout(state ? state->parts : std::vector<PartRecord>{}); }
  LevelDocument build_layout(const std::vector<PartRecord>& parts) const;
  long long spending() const;
  std::optional<LessonPlacement> due() const;
  // The part the lesson tunes, or none.
  const PartRecord* tuned_part() const;
  // Every change through here: build, budget, validation; true when taken.
  bool _store_part(const PartRecord& part);

  // ---- refresh, guide, tool row and pointer --------------------------------------------
  void refresh();
  void _set_note(std::string text);
  void _rebuild_guide();
  void _rebuild_tools();
  void _point_at();
  // True while one of the game screen's cards (the failure card, the result
  // card, a message) covers the page and takes every pointer event.
  bool _card_up() const;
  // Keeps the guide panel's own hand (on its Next button) off a card.
  void _shade_guide_focus();
  // A target on the field around a point in cells; none when it is scrolled
  // out of the field rectangle. With a part id the spot must pick that part.
  std::optional<ui::Rect> _target_rect(geometry::Vec2 cells, const std::string& part = "");
  void _refresh_board(const PartRecord* preview = nullptr);

  // ---- runs -----------------------------------------------------------------------
  void _start();
  void _resolved(bool success);
  void _stop();
  void _toggle_test();
  void _stop_test();
  void _reset();
  void _replay();
  void _restart();
  void _edit();

  // ---- input, picker, placing and tuning -------------------------------------------------
  void _field_input(ui::InputEvent& raw);
  void _tap(geometry::Vec2 field_point);
  void _pick_radial(bool place_at_once);
  void _choose(const std::string& id, bool place_at_once);
  void _place_from_radial(const std::string& id);
  bool _place(geometry::Vec2 cells);
  void _tune_radial(bool second_page = false);
  void _apply_tune(const std::string& action, const Json& value);
  void _close_radial();

  // ---- what tests and the game screen read --------------------------------------------
  Game* game = nullptr;
  int number = 0;
  LessonState* state = nullptr;
  LevelDocument level;
  field::Board board;
  field::FieldCamera camera;
  FieldViewport viewport;
  FieldPicture* picture = nullptr;
  Run* run = nullptr;
  TestPlayer test_player;
  ui::Handle<RadialMenu> radial;
  TrayControls tray;
  std::string note;
  field::GuideFocus* pointer = nullptr;
  ui::Handle<ui::Control> guide;
  ui::Handle<ui::Control> tools;
  BudgetCounter budget_counter;
  long long budget_limit = 0;
  long long budget_base = 0;
  ui::Rect board_rect;
  bool board_ready = false;
  bool test_was_playing = false;
  bool _practice_rewound = false;
  BoardGesture gesture;
  std::unique_ptr<PartTransform> transform_gesture;
  BuildPlacement::Check transform_fits;
  std::optional<PartRecord> preview;
  float page_height = 920;

 private:
  std::string _say(std::string_view key) const;
  std::string _language() const;
  int _spring_level() const;
  bool _blueprint() const;
  bool _owns(const std::string& kind) const;
  DefinitionRef _definition(const std::string& kind) const;
  PartRecord _made(const LessonPlacement& p, std::string_view id) const;
  ui::Rect _screen_rect(const ui::Control& control) const;
  std::optional<geometry::Vec2> _field_at_screen(ui::Vec2 point) const;
  double _tap_tolerance() const;
  void _show_radial(std::vector<RadialChoice> entries, std::string heading, std::string detail,
                    std::function<void()> back, bool root_page, int expanded = -1,
                    std::vector<RadialChoice> outer = {});
  void _open_part_page(bool place_at_once);
  std::string _tuned_id() const;
  void _advance(double delta);
  void process(float dt) override;
  void _remove_finished_run();
  void _queue_refresh();

  // The layout the store rule last accepted, until the board takes it.
  std::optional<LevelDocument> _accepted;
  double _tick_time = 0;
  bool _pan_only = false;
  bool _press_funnel = false;
  gfx::Vec2 _press_field;
  ui::DeferredOnce _refresh_later;
  bool _card_was_up = false;
  ScopedConnection _run_changed, _changed, _sought, _resolved_link, _progress_link, _material_link, _cover_link,
      _camera_moved;
};

}  // namespace cranklet
