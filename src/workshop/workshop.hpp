#pragma once
// The workshop: the authors' screen. It edits one level draft, kept in the
// per-user folder and written after every accepted change, in one of two
// modes: the authored level (editor mode) or the level as a player gets it
// (player-test mode, never written). Every accepted edit takes one undo
// snapshot in its mode's stack and ends with a full or a light commit.
//
// The object is one control; its level screen is built by _build_ui. The
// data side (draft, modes, commits, undo, placing) works the same whether
// or not the screen has been built, so it can be driven headless.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board_gesture.hpp"
#include "json/json.hpp"
#include "model/level_data.hpp"
#include "model/story_data.hpp"
#include "model/offered_definitions.hpp"
#include "model/part_record.hpp"
#include "platform/geometry.hpp"
#include "ui/deferred.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/control.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"

namespace cranklet {

class FrameLoop;
class FieldViewport;
class LocalProjectApi;
class PackEditor;
class AssetEditor;
struct PackTextCache;
class FieldPicture;
class RunConsole;
class RadialMenu;
class Run;
class TestPlayer;
class DialogueEditor;
class StoryDraft;
class StoryEditor;
class EditorWebPage;
class WebExchange;
class WebDialogue;
class StoryWebEditor;

namespace http {
class Client;
}
namespace page {
class Bridge;
}

namespace field {
class Board;
class FieldCamera;
class FieldTarget;
}  // namespace field

// What the workshop needs of the program around it.
struct WorkshopServices {
  // The per-user data folder that holds the draft and the settings file.
  std::string user_dir;
  // The platform's locale ("ru_RU.UTF-8", "en_US", ...); never changed.
  std::string locale = "ru";
  // The platform has a touchscreen (or, on the web, a coarse pointer).
  bool touch_input = false;
  // The author's pack library; empty means the stock pack only.
  Json library = Json::array();
  // The frame loop whose physics ticks step the field's runs; none in tests,
  // which step the field themselves.
  FrameLoop* loop = nullptr;
  // A web build's HTTP client (polled by its owner) and hosting page; with
  // both the workshop looks for the local project service.
  http::Client* http = nullptr;
  page::Bridge* page = nullptr;
};

// One undo step: the level as it was, with its packs shared between every
// snapshot that holds the same ones (packs carry sprites of megabytes).
struct LevelSnapshot {
  Json data = Json::object();  // the level's keys without "packs"
  std::shared_ptr<const Json> packs;
  std::vector<PartRecord> parts;
  std::shared_ptr<const CampaignBuild> guard;
  // Editor-mode snapshots carry the draft's journey binding.
  bool bound = false;
  int source_level = 0;
  std::string revision;
};

class Workshop : public ui::Control {
 public:
  static constexpr std::string_view DRAFT_FILE = "garage-draft-v1.json";
  static constexpr std::string_view BROKEN_DRAFT_FILE = "garage-draft-v1.json.bad";
  static constexpr std::string_view INTERFACE_FILE = "workshop-interface.cfg";
  static constexpr std::string_view SOURCE_LEVEL_KEY = "workshop_source_level";
  static constexpr std::string_view REVISION_KEY = "workshop_project_revision";
  static constexpr std::size_t UNDO_DEPTH = 40;
  static constexpr double HALF_CELL = 24.0;
  static constexpr double RAIL_SNAP = 13.0;
  static constexpr double DRAG_START = 5.0;
  static constexpr double HANDLE_REACH = 11.0;
  static constexpr double HIT_MIN = 27.0;
  static constexpr float COMPACT_BELOW = 870;
  static constexpr float FONT_SIZE = 15;
  static constexpr gfx::Color IVORY = gfx::Color::rgb(0xf1e6d3);
  static constexpr gfx::Color MUTED = gfx::Color::rgb(0xb8beb1);
  static constexpr gfx::Color ACCENT = gfx::Color::rgb(0xefb363);
  static constexpr gfx::Color PANEL = gfx::Color::rgb(0x263733);
  static constexpr gfx::Color BACKDROP = gfx::Color::rgb(0x182622);
  static constexpr gfx::Color STAGE_SURFACE = gfx::Color::rgb(0x101d19);

  explicit Workshop(WorkshopServices services);
  ~Workshop() override;

  // The start-up steps; run once, with the workshop in the tree.
  void start();
  // The data side of the start-up alone: the draft read, the first refresh.
  void start_headless();

  // ---- state (Parts of the workshop name these; other screens use them) ----
  LevelDocument admin_level;
  LevelDocument player_level;
  bool has_player_level = false;
  std::string player_source;
  bool playing_as_user = false;
  std::string player_kit = "basic";
  std::deque<LevelSnapshot> history, player_history;
  long long last_score = -1;
  int _source_lesson = 0;
  std::string _source_revision;
  std::string selected;
  std::string placing;
  bool dragging = false, dragged = false;
  geometry::Vec2 drag_origin, drag_offset;
  std::optional<PartRecord> size_drag;
  geometry::Vec2 size_handle, size_pointer;
  bool snap = true;
  int next_id = 1;
  std::map<std::string, DefinitionRef> catalog_index;
  bool show_field = false;
  std::string pack_filter;
  bool _keep_cover_open = false;
  // The board's ghost: a candidate part and whether it may be placed.
  std::optional<PartRecord> draft;
  bool valid_draft = true;
  // The status line's text (shown on the screen when it is built).
  std::string status_text;

  // The current level: the authored one in editor mode, the player's one
  // in player-test mode (the same object, not a copy).
  LevelDocument& level() { return playing_as_user ? player_level : admin_level; }
  const LevelDocument& level() const { return playing_as_user ? player_level : admin_level; }
  std::deque<LevelSnapshot>& undo_stack() { return playing_as_user ? player_history : history; }

  // ---- draft file and commits ----
  std::string draft_path() const;
  std::string interface_path() const;
  LevelDocument _read_draft();
  // Writes the draft (editor mode only); false when it was refused or failed.
  bool _persist();
  void _changed(const std::string& message);
  // The light commit's tail: the change is already made in place after a
  // _checkpoint; saves, enables undo and redraws. False when the change
  // was taken back (the draft text would have been too long).
  bool _light_commit();
  void _status(const std::string& message);
  void _refresh();
  void _refresh_score();
  std::string score_text() const;

  // ---- modes, undo, replacement ----
  void _switch_mode(bool to_player);
  void _checkpoint();
  void _undo();
  void _replace(LevelDocument next, const std::string& message, bool checkpoint = true, int source_lesson = -1,
                const std::string& revision = "", bool persist = true);
  void _clear_tools();
  void _new_level();
  void _demo_level();
  void _relay_level();
  void _load_example(LevelDocument next, const std::string& note);
  LevelDocument _authored_level() const;
  std::optional<LevelDocument> _verified_run_layout();
  // True when the title was changed.
  bool _rename(const std::string& text, const std::string& language);
  std::string _title_for(const std::string& language) const;
  bool _run_blocks_editing() const;
  void _clear_run();
  bool _read_cover_preference();
  void _set_cover_preference(bool open);
  std::string _say(std::string_view key) const;

  // ---- board editing ----
  bool player_locked(const PartRecord& part) const;
  const PartRecord* _lookup(std::string_view id) const;
  int _index(std::string_view id) const;
  std::string _hit(geometry::Vec2 at) const;
  PartRecord _new_part_at(geometry::Vec2 at);
  static double _default_angle(std::string_view kind);
  PartRecord _moved(const PartRecord& part, geometry::Vec2 at) const;
  geometry::Vec2 _snap_rails(const PartRecord& part, geometry::Vec2 at) const;
  std::string _placement_issue(const PartRecord& part) const;
  std::vector<PartRecord> _entries_with(const PartRecord& part) const;
  // True when the part was stored.
  bool _put(const PartRecord& part);
  std::vector<PartRecord> _hanging_targets(std::string_view rope_id, std::string_view exclude = "",
                                           bool fixed_end = true) const;
  std::string _nearest_hanging_target(geometry::Vec2 at) const;
  void _remove_selected();
  void _rotate(double degrees);
  void _change_setting(const std::string& key, const Json& value);
  void _show_draft(const std::optional<PartRecord>& part);
  std::string _label_size(const PartRecord& part) const;
  void _shift_size(int direction);
  // What a part shows as: a paused test's moved body, else the stored record.
  PartRecord visible_part(const PartRecord& part) const;
  std::function<PartRecord(const PartRecord&)> visible_part_hook;

  // ---- palette, kits, inspector helpers ----
  void _select_tool(const std::string& id);
  void _set_kit(const std::string& kit);
  void _check_kit();
  std::vector<std::string> _materials(const std::vector<std::string>& allowed) const;
  std::vector<std::string> _materials() const;
  PartRecord _inlet() const;
  std::string _campaign_difficulty(long long part_count) const;
  std::string _apply_rope_settings(const std::string& part_id, const std::string& length,
                                   const std::string& hook_from, const std::string& hook_to);
  void _change_wire(const std::string& source_id, const std::string& target_id);
  void _set_traveller_material(const std::string& value);
  void _set_field_theme(const std::string& theme);
  void _set_field_height(int rows);
  void _toggle_campaign_budget(bool enabled);
  void _toggle_field_walls(bool enabled);
  void _toggle_kit(const std::string& key, bool value);
  void _set_timer_delay(const std::string& timer_id, long long delay);

  // ---- the level screen ----
  // Controls of the level screen; empty before _build_ui.
  ui::Handle<ui::ScrollContainer> _level_scroll;
  ui::Handle<ui::BoxContainer> columns;
  ui::Handle<ui::Panel> left, right;
  ui::Handle<ui::VBox> stage, palette, inspector;
  ui::Handle<ui::Label> status, scores;
  ui::Handle<ui::ScrollBar> field_scroll;
  ui::Handle<ui::OptionList> kit_menu, pack_menu;
  ui::Handle<ui::Button> machine_tab, field_tab;
  bool compact = false;
  // The field pointer's tap-versus-drag tracking, and whether it rests on
  // a size handle (the drag shape shows then).
  BoardGesture gesture;
  bool over_handle = false;

  // ---- board input ----
  // A field point under a point of the field picture.
  std::optional<geometry::Vec2> _world(ui::Vec2 point) const;
  void _board_input(ui::InputEvent& event);
  void _grab_part(geometry::Vec2 at);
  void _finish_board_gesture(const ui::InputEvent& event);
  std::optional<geometry::Vec2> _pick_size_handle(geometry::Vec2 at) const;
  void _preview_size(geometry::Vec2 at);
  void _end_size_drag(bool apply);
  void _cancel_tools();
  void _key_input(ui::InputEvent& event);
  void _pointer_left_field();

  field::Board& board();
  field::FieldTarget& field_target();
  // The off-screen field: the board's picture, its physics world and runs.
  FieldViewport& viewport_2d();
  field::FieldCamera& camera();

  // The compact layout's stage height for a window of that size.
  static float compact_stage_height(float width, float height);
  void _fit_desktop_stage();
  void _refresh_palette();
  void _refresh_size_controls();
  void _refresh_hints();
  void _show_level_hint(const std::string& actor, const std::string& caption);
  const std::string& shown_hint_actor() const { return _hint_actor; }
  void _load_lesson(int number);

  // ---- local project service ----
  struct ProjectTools {
    ui::Handle<ui::Panel> panel;
    ui::Handle<ui::Button> save, build, reload;
    ui::Handle<ui::Label> notice;
  };
  std::unique_ptr<LocalProjectApi> _project_api;
  std::string _entry_revision;
  std::string _project_notice;
  bool _project_busy = false;
  bool _project_building = false;
  std::string _project_conflict;
  std::vector<ProjectTools> _project_tools;
  void _add_project_tools(ui::Control& column);
  int _project_number() const;
  std::string _project_document() const;
  std::string _project_revision() const;
  bool _project_can_save() const;
  void _refresh_project_tools();
  void _project_message(const std::string& text);
  void _reload_project_source();
  void _open_project_source(int number);
  void _save_project();
  void _build_project_apk();
  void _poll_build();
  void _receive_build(int status, const Json& reply);
  // The page the tools act on: the open workspace page, else the level.
  std::string _project_page() const { return _workspace_stack.empty() ? "level" : _workspace_page(); }
  // Counts replacements of the level draft, so a late reply can tell.
  unsigned long long _draft_generation = 0;
  // The radial parts picker: the categories, or one category's page.
  void _open_parts(const std::string& group = "", int page = 0);
  ui::Handle<RadialMenu> _parts_radial;
  std::string _parts_group;
  int _parts_page = 0;
  void _reset_run();
  void _level_settings();
  void _campaign_difficulty_options(ui::Control& box, const std::string& language);
  static std::vector<std::string> difficulty_choices(long long part_count);
  // The definition ids the palette offers now.
  std::vector<std::string> _palette_ids() const;

  // ---- widget helpers with the workshop's look ----
  static gfx::StyleBox _style(gfx::Color color, float radius, float inset);
  static void _theme(ui::Button& button);
  static void _theme(ui::EditControl& edit);
  static ui::Label* _label(ui::Control& parent, const std::string& text, float font_size, gfx::Color color);
  static ui::Button* _button(ui::Control& parent, const std::string& text, std::function<void()> callback);
  static ui::Button* _toggle(ui::Control& parent, const std::string& text, std::function<void(bool)> callback);
  static ui::CheckBox* _check(ui::Control& parent, const std::string& text, bool on,
                              std::function<void(bool)> callback);
  static ui::OptionList* _options(ui::Control& parent, const std::vector<std::string>& rows, int chosen,
                                  std::function<void(int)> callback);
  static ui::VBox* _vbox(ui::Control& parent, float gap);
  static ui::Panel* _panel(ui::Control& parent);
  static void _remove_children(ui::Control& parent);

  // ---- interface language ----
  bool english() const;
  std::string language() const;

  const WorkshopServices& services() const { return _services; }
  // Draft writes that failed so far (the status line says so each time).
  int failed_writes = 0;
  // Drops the story draft that the level story page holds open, when set.
  std::function<void()> drop_story_draft;

  // ---- mentor lines and stories ----
  static constexpr std::string_view ENTRY_STORY_FILE = "entry-story.json";
  static constexpr std::string_view BROKEN_ENTRY_STORY_FILE = "entry-story.json.bad";
  static constexpr std::string_view ENTRY_REVISION_FILE = "entry-story-project.sha256";
  static constexpr std::string_view ENTRY_REPLACED_FILE = "entry-story-replaced.json";
  // The game's entry story as the workshop holds it (a cleaned story).
  Json entry_story = Json::object();
  // Per story page ("story", "entry_story"): its open draft, and the story
  // the draft was made from or last saved to.
  std::map<std::string, std::shared_ptr<StoryDraft>> _story_sessions;
  std::map<std::string, Json> _story_sources;
  // The native editors (none before the pages are built, and in a web build).
  ui::Handle<DialogueEditor> dialogue_editor;
  ui::Handle<StoryEditor> story_editor;
  // The frame renderer beside the story form, made on the first story page
  // opened by make_story_preview (left unset, the pages show no frame).
  struct StoryPreviewSeam {
    std::function<void(const LevelDocument& level, int journey_level)> set_context;
    std::function<void(const StoryDraft& draft)> present;
    std::function<gfx::Picture(gfx::Canvas&)> picture;
  };
  std::function<StoryPreviewSeam(Workshop&)> make_story_preview;
  std::optional<StoryPreviewSeam> _story_preview;
  std::string entry_story_path() const;
  // The start-up's part: the entry story read, the level story's draft
  // dropped whenever another level replaces the draft.
  void _start_stories();
  void _read_entry_story_file();
  void _open_dialogue();
  std::string _save_dialogue(const Json& dialogue);
  void _open_story();
  void _open_entry_story();
  void _edit_story(const std::string& page, const Json& document, const EventTable& events);
  void _prepare_story(const std::string& page, const std::string& title);
  void _preview_story(const StoryDraft& draft);
  void _receive_story_frame(const std::string& encoded);
  std::string _commit_story(const Json& story, const std::string& page);
  std::string _save_story(const Json& story);
  std::string _save_entry_story(const Json& story);
  void _story_exchange(bool importing);
  std::string _import_story_draft(const std::string& text, const std::string& page);
  void _import_entry_story();
  std::string _read_entry_story(const std::string& text);
  void _export_entry_story();
  // The project's entry story as the service sent it.
  void _receive_project_entry_story(const std::string& source, const std::string& revision, const std::string& path);
  // The page's events and title: the level's for "story", the game's for
  // "entry_story".
  static const EventTable& story_events(const std::string& page);
  std::string story_title(const std::string& page) const;
  // Drops the page's draft, so the next opening starts from its story.
  void _drop_story(const std::string& page);
  // A broken entry story file that could not be set aside is never
  // overwritten.
  bool _entry_story_blocked = false;
  // ---- workspace pages: every editor besides the board (workspace.cpp) ----
  // Page ids, the top page last; empty while the level screen shows. Ask
  // _workspace_page() which page is open, never the list.
  std::vector<std::string> _workspace_stack;
  std::string _workspace_page() const { return _workspace_stack.empty() ? "" : _workspace_stack.back(); }
  // The exchange page's title, set by whoever opens it.
  std::string _exchange_caption;
  // The HTML section presented over the page body (web builds), or none.
  EditorWebPage* _active_web = nullptr;
  // The heading title of a page id ("" for an unknown one).
  std::string workspace_title(const std::string& page) const;
  // A web build: the page around us provides its elements.
  bool web_build() const;
  void _build_workspace();
  ui::Control* _mount_editor(std::unique_ptr<ui::Control> editor);
  void _show_workspace(const std::string& page, bool nested = false);
  void _back_workspace();
  void _refresh_workspace();
  void _position_web();
  void _schedule_position_web();
  // The layer's controls, built hidden by _build_workspace.
  ui::Handle<ui::Panel> _workspace_layer, _workspace_body;
  ui::Handle<ui::Button> _workspace_back;
  ui::Handle<ui::Label> _workspace_title;
  ui::Handle<ui::Control> _story_actions;
  ui::Handle<ui::Button> _story_code_button, _story_import_button;
  // The native editor mounted for each page id (the two story pages share
  // one).
  std::map<std::string, ui::Handle<ui::Control>> _workspace_editors;
  // Where each page's editor comes from. _build_workspace mounts what
  // these make, in the order of the page table; a page not built yet has
  // an empty body. Each editor's file defines its own.
  std::unique_ptr<ui::Control> _make_exchange_page();
  std::unique_ptr<ui::Control> _make_pack_editor();
  std::unique_ptr<ui::Control> _make_geometry_editor();
  std::unique_ptr<ui::Control> _make_dialogue_editor();
  std::unique_ptr<ui::Control> _make_story_editor();
  // The HTML section a web build shows for a page instead of a native
  // editor ("story", "entry_story", "dialogue", "exchange"), or none.
  EditorWebPage* _web_section(const std::string& page);
  EditorWebPage* _story_web_section();
  // The browser's sections bound to the page's dialogue or story draft.
  void _edit_web_dialogue(const Json& value);
  void _edit_web_story(const std::string& page, const std::string& title);
  EditorWebPage* _dialogue_web_section();
  EditorWebPage* _exchange_web_section();

  // ---- text exchange (text_exchange.cpp) ----
  // A receiver takes the whole text and answers "" when it took it over
  // (the page then closes) or a message for the error line.
  using ExchangeReceiver = std::function<std::string(const std::string&)>;
  // The one entry of every exchange: an import page with a receiver, or an
  // export page showing raw.
  void _open_text_exchange(bool importing, const std::string& raw, ExchangeReceiver receiver,
                           const std::string& caption);
  void _confirm_exchange();
  // "import", "level" or "draft": the level screen's three buttons.
  void _exchange(const std::string& action);
  // The receiver of level and draft texts.
  std::string _import_text(const std::string& raw);
  // The native page's state and controls.
  std::string edit_action = "import";
  ExchangeReceiver exchange_import;
  ui::Handle<ui::TextEdit> exchange_text;
  ui::Handle<ui::Label> exchange_error;
  ui::Handle<ui::Button> exchange_submit;
  std::shared_ptr<WebExchange> web_exchange;
  // The browser's mentor-lines and story sections (web builds), made on
  // first use and kept.
  std::shared_ptr<WebDialogue> web_dialogue;
  std::shared_ptr<StoryWebEditor> story_web_editor;
  // ---- runs and recorded tests ----
  // The run on the field: a plain run or the recorded test's current run.
  Run* run = nullptr;
  std::unique_ptr<TestPlayer> test_player;
  bool _test_was_playing = false;
  ui::Handle<RunConsole> _run_console;
  ui::Handle<ui::Button> play;
  bool _has_run() const;
  void _start_run();
  void _run_ended(bool success, int points, const std::string& message);
  void _toggle_test();
  void _stop_test();
  void _test_run_changed(Run* next);
  void _test_state_changed();
  void _view_test_frame();
  void _close_parts();
  // Every frame: the test player's view, the camera on a running traveller.
  void process(float dt) override;

  // ---- the pack page and the author's pack library ----
  // The library file at start-up: the stock catalogue when missing; a
  // broken file is set aside first and the start-up notice says so.
  Json _read_library();
  // The pack editor's commit receiver: "" when the draft took the packs.
  std::string _commit_packs(const Json& packs, const Json& enabled);
  void _open_packs();
  void _pack_exchange(const std::string& action, const Json& pack);
  void _place_definition(const std::string& id);
  // Built with the workspace pages (or on first use without them).
  PackEditor& pack_editor();
  // The sprite page over the pack page, for the pack form's definition.
  void _open_geometry(const std::string& kind, const Json& asset);
  AssetEditor* asset_editor() const;
  // A broken library that could not be set aside is never overwritten.
  bool _library_blocked = false;
  // The program handed the library in: no file is read for it.
  bool _library_given = false;
  // Library writes that failed so far.
  int failed_library_writes = 0;

 protected:
  WorkshopServices _services;
  std::shared_ptr<const Json> _packs_share;
  bool _checkpoint_pending = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::string _startup_notice;

  // A broken draft that could not be set aside is never overwritten.
  bool _draft_blocked = false;

  LevelSnapshot _snapshot();
  static LevelDocument _document(const LevelSnapshot& snapshot);
  void _restore(const LevelSnapshot& snapshot);
  // The campaign settings of the authored view: the reference's budget and
  // difficulty.
  void _apply_authored_campaign(Json& data) const;
  // The packs' text in the draft, and the packs it was written from.
  mutable std::string _packs_text;
  mutable std::shared_ptr<const Json> _packs_text_of;
  // Each pack's text within the draft, with the pack it was written from.
  mutable std::vector<std::pair<Json, std::string>> _draft_pack_texts;
  // The packs the catalogue index was last built from.
  std::shared_ptr<const Json> _catalog_packs;
  // The draft's text; false when it is too long to read back.
  bool _draft_text(std::string& out) const;
  bool _write_draft(const std::string& text);
  // A refused commit: the checkpoint taken for it is taken back.
  void _take_back();

  // The screen's side of the commits; each does nothing before _build_ui.
 public:
  void _build_ui();
  void _resize_layout();
  void _set_campaign_difficulty(const std::string& id);

 protected:
  void _show_status();
  void _light_refresh();
  void _clear_gesture();
  void _scroll_to_top();
  void _draw_run_console();
  void _refresh_ui();
  void _refresh_catalog();
  void _refresh_inspector();
  void _redraw_board();
  void _refresh_field();
  void _make_field();
  void _build_field(ui::Control& surface);
  void _place_picture();
  ui::Rect _picture_rect() const;
  void _style_scroll_bar(ui::ScrollBar& bar);
  void _field_scrolled(float value);
  ui::LineEdit* _title_input(ui::Control& parent, const std::string& language);
  std::vector<std::string> _available_packs() const;
  // The definitions the picker offers, in pack order.
  OfferedDefinitions _picker_offer() const;
  const Json* _pack(std::string_view id) const;
  void _material_option(ui::Control& parent, const std::string& title, const std::string& current,
                        const std::vector<std::string>& allowed, std::function<void(std::string)> changed);
  void _rope_controls(ui::Control& box, const PartRecord& rope, const std::string& language);
  void _wire_controls(ui::Control& box, const PartRecord& source, const std::string& language);

  bool _built = false;
  ui::DeferredOnce _refresh_later;
  std::vector<ScopedConnection> _run_connections, _test_connections;
  std::optional<float> _traveller_height() const;
  void _connect_test_player();
  void _sync_paused_test();
  void _queue_refresh();
  bool _grid = true;
  std::unique_ptr<FieldViewport> _viewport;
  std::unique_ptr<field::FieldCamera> _camera;
  std::unique_ptr<field::Board> _board;
  ScopedConnection _camera_moved;
  ui::Handle<ui::Control> _picture, _field_surface, _console_space, _size_row, _hint_buttons, _hint_card;
  std::string _hint_actor;
  ui::Handle<ui::Button> _editor_toggle, _player_toggle, _new_button, _undo_button, _parts_button, _reset_button,
      _minus, _plus, _grid_toggle, _snap_toggle;
  ui::Handle<ui::CheckBox> _cover_check;
  ui::Handle<ui::Label> _size_text, _field_size, _title_ru_label, _title_en_label;
  ui::Handle<ui::LineEdit> _title_ru, _title_en;
  ui::Handle<ui::OptionList> _theme_menu, _journey_list;
  std::vector<ui::Handle<ui::Control>> _editor_only;
  std::vector<std::string> _kit_rows, _pack_rows;
  std::string _palette_key;
  ui::Handle<PackEditor> _pack_editor;
  ui::Handle<AssetEditor> _asset_editor;
  // Texts of packs and definitions kept for the library and draft writes.
  mutable std::shared_ptr<PackTextCache> _library_texts;
};

}  // namespace cranklet
