#pragma once
// The game screen: the one root of the game. It owns the player's progress,
// the current page and the page history, and rebuilds the whole visible page
// from its own state at the end of the frame in which anything changed. It
// routes input, hosts the field screens, and shows the modal cards.
//
// Nothing on a page is updated in place: a change of state queues one
// rebuild, which drops the page's controls, its card and its field screen
// and draws them anew. What survives a rebuild lives in the fields below.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/board_gesture.hpp"
#include "game/core/progress.hpp"
#include "game/developer_contact.hpp"
#include "game/field_screen.hpp"
#include "game/funnel_hints.hpp"
#include "game/scenery.hpp"
#include "json/json.hpp"
#include "model/lesson_state.hpp"
#include "model/level_data.hpp"
#include "model/offered_definitions.hpp"
#include "model/part_record.hpp"
#include "model/run_record.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/label.hpp"
#include "ui/picture.hpp"

namespace cranklet {

// What the game screen needs of the program around it.
struct GameServices {
  std::function<void(const std::string&)> set_title;
  std::function<void(bool muted)> mute_effects;
  // The build carries developer mode (a debug or tester build).
  bool developer_mode_available = false;
  // The platform already turns the first finger into mouse events.
  bool touch_emulates_mouse = true;
  // Makes the field screen of a field page; a stand-in when empty.
  std::function<FieldScreen*(Game&, ui::Control& parent, const FieldRequest&)> make_field;
  // What the community page's report says of the device; empty asks SDL
  // without a window.
  std::function<DeviceFacts()> device_facts;
};

// The build-points counter of a field page.
struct BudgetCounter {
  ui::Handle<ui::Button> button;
  ui::Handle<ui::Label> spent;
  ui::Handle<ui::Label> base;
};

// The one modal card of a page and what Back does with it.
enum class CardKind { none, message, objective, result, failure, purchase, profile, deletion };

// Routes two-finger touches on a field page to its field screen's part
// transform; the last child of the game screen, so it hears every event first.
class ProfileSetup;

class FieldTouches : public ui::Control {
 public:
  FieldTouches();
  std::function<FieldScreen*()> active_field;
  void cancel();

 private:
  void _input(ui::InputEvent& e);
  std::map<int, ui::Vec2> _touches;
  int _first = -1;
  ui::Handle<FieldScreen> _field;
  std::pair<int, int> _pair{-1, -1};
  bool _captured = false;
};

class Game : public ui::Control {
 public:
  static constexpr float WIDTH = 480;
  static constexpr float HEIGHT = 920;
  static constexpr int RESULT_DEPTH = 18;
  static constexpr int CARD_DEPTH = 20;
  static constexpr int STORY_DEPTH = 120;
  static constexpr int PAW_TAPS_TO_UNLOCK = 5;
  static constexpr std::string_view ALLIANCE_YARD = scenery::YARD;
  static constexpr std::string_view MENU_DEVELOPER = "art/mentor-menu-developer.png";

  struct Tab {
    std::string_view name;
    float width;
  };
  static constexpr std::array<Tab, 6> TABS{{{"journey", 88}, {"union", 70}, {"shop", 73},
                                           {"workshop", 81}, {"feed", 67}, {"pets", 70}}};
  static constexpr std::array<std::string_view, 2> DEVELOPMENT_TABS{"union", "feed"};
  static constexpr float ACTIVITY_Y = 321.0f;
  static constexpr float ACTIVITY_STEP = 69.0f;
  static constexpr float CHAT_BOTTOM_OFFSET = 140.0f;
  static constexpr std::array<ui::Vec2, 11> MENU_PAW{{{0.781f, 0.433f}, {0.818f, 0.423f}, {0.848f, 0.44f},
                                                      {0.879f, 0.466f}, {0.895f, 0.508f}, {0.879f, 0.539f},
                                                      {0.848f, 0.562f}, {0.754f, 0.568f}, {0.735f, 0.527f},
                                                      {0.738f, 0.48f},  {0.759f, 0.448f}}};

  Game(std::unique_ptr<Progress> store, GameServices services);
  ~Game() override;

  // The start-up steps; run once, with the screen already in the tree.
  virtual void start();

  // ---- state -----------------------------------------------------------------
  std::unique_ptr<Progress> progress;
  std::string page = "menu";
  std::vector<std::string> previous_pages;
  ui::Handle<ui::Control> page_root;
  ui::Handle<ui::Control> overlay;
  CardKind overlay_kind = CardKind::none;
  ui::Handle<ui::Label> coin_label;
  int level_number = 1;
  int map_page = 0;
  std::map<int, LessonState> states;
  float height = HEIGHT;
  std::vector<std::pair<std::string, std::string>> languages;
  bool render_pending = false;
  bool _render_after_story = false;
  ui::Handle<FieldScreen> lesson_view, free_view;
  struct TabParts {
    ui::Handle<ui::Button> button;
    ui::Handle<ui::Control> icon;
    ui::Handle<ui::Label> caption;
  };
  std::map<std::string, TabParts> tab_buttons;
  // Every definition the shop and the workshop page offer, in offer order.
  OfferedDefinitions part_definitions;
  PartDefinition trial_definition = Json::object();
  Json course_reward = Json::object();
  bool objective_pending = false;
  std::string field_visit;
  bool _field_intro_pending = false;
  FunnelHints* funnel_hints = nullptr;
  FieldTouches* _field_touches = nullptr;
  ui::Handle<ui::Control> _story_layer;
  Json _entry_story = Json::object();
  bool _story_before_seen = false, _story_after_seen = false;
  ui::Handle<ui::PictureRect> _menu_mentor;
  std::set<std::string> _developer_profiles;
  int _paw_taps = 0;
  BoardGesture _paw_gesture;
  std::string workshop_part = "ramp", shop_section = "parts", material_section = "materials";
  float shop_scroll_offset = 0;
  std::string chat_source = "general", open_chat = "general";
  bool profile_cleanup = false;
  std::vector<std::string> profile_selection;
  // The edit action of the failure card, which Back takes.
  std::function<void()> _failure_edit;
  // Rebuilds so far (what tests count).
  int renders = 0;

  // ---- rendering ---------------------------------------------------------------
  void _queue_render();
  void _render();
  // The whole window in column coordinates.
  ui::Rect whole_window() const;
  float column_left() const;
  void _blueprint_backdrop(const ui::Rect& area);

  // ---- texts ---------------------------------------------------------------------
  std::string language() const;
  std::string say(std::string_view key) const;
  std::string part_name(const PartDefinition& definition) const;
  std::string surface_option_name(std::string_view section, std::string_view id) const;
  std::string part_note(std::string_view kind) const;

  // ---- navigation ------------------------------------------------------------------
  void _go(const std::string& next, int journey_page = -1);
  void _push(const std::string& next);
  void _back();
  void _message(const std::string& title, const std::string& line, std::string_view icon);
  void _development(const std::string& title, const std::string& line, std::string_view icon);
  void _set_map_page(int next);
  int _last_unlocked_map_page() const;
  bool _story_showing() const;
  // Sets the one card of the page, releasing the one before.
  void _set_overlay(ui::Control* card, CardKind kind);
  void _close_overlay();

  // ---- field pages -------------------------------------------------------------------
  FieldScreen* _field_for_touch() const;
  // The level a field screen shows for a number (the campaign's).
  virtual LevelDocument field_level(int number) const;
  virtual bool _field_uses_blueprint() const { return level_number > 100; }
  virtual std::string _field_heading() const;
  virtual std::string _phrase(int number, std::string_view step, std::string fallback = "") const;
  // The funnel hints and the touch router that the field screens expect.
  void _setup_field_rendering();
  LessonState& _state(int number);

  // ---- menu, header, footer -----------------------------------------------------------
  void _draw_menu();
  void _draw_header();
  void _draw_footer();
  void _draw_chat_shortcut();
  void _draw_activities();
  // The sandbox's activity buttons moved clear of its field's frame (a tall
  // page gives the field the column's width but for the buttons' own).
  void _keep_activities_clear(const ui::Rect& field);
  std::vector<ui::Handle<ui::Control>> _activity_buttons;
  void _tap_tab(const std::string& tab);
  bool _tab_available(std::string_view tab) const;
  void refresh_lesson_tabs();
  void _open_activity(const std::string& key);
  bool _in_tutorial() const { return page == "lesson"; }
  bool _developer_mode_available() const { return _services.developer_mode_available; }
  bool _developer_enabled() const;
  void _handle_menu_paw(const ui::InputEvent& event);
  bool _menu_paw_contains(ui::Vec2 point) const;
  void _reset_paw_taps();
  ui::Button* _settings_button(const ui::Rect& area);
  void _apply_sound_effects();
  void _show_chat(const std::string& channel);
  bool _hide_development() const;

  // ---- field hosting -----------------------------------------------------------------
  void _open_lesson(int number, bool replay);
  void _continue_lesson(int number);
  void _advance_after_victory(int number);
  virtual void _present_entry();
  // ---- stories ---------------------------------------------------------------------
  bool _show_entry_story();
  bool _dispatch_entry_event(const std::string& event, bool remember_empty = true,
                             std::function<void()> continuation = nullptr);
  void _finish_entry_event(const std::string& event, std::function<void()> continuation);
  bool _show_story(int level, const std::string& event, std::function<void()> finished);
  void _play_story(std::vector<Json> lines, const std::string& default_language, std::function<void()> finished,
                   const std::string& background = "screen");
  void _finish_story(std::function<void()> finished);
  void _start_field_intro();
  void _draw_objective();
  void _objective_funnel(ui::Control& card, const ui::Rect& area, const Json& part);
  void _accept_objective();
  ui::Control* lesson_guide(ui::Control& parent, int number, const std::string& note, const std::string& phase,
                            const Json& dialogue, const std::string& cue = "");
  ui::Control* _guide_panel(ui::Control& parent, const std::string& caption, const std::string& action,
                            std::function<void()> callback, const std::string& portrait, const std::string& speaker);
  bool lesson_result(int number, const RunRecord& run, bool physical_success);
  bool record_course(int number, long long points, long long base, long long spent);
  void show_course_result(const ui::Rect& board_rect, const Json& result, std::function<void()> advance,
                          std::function<void()> replay);
  void show_run_failure(const ui::Rect& board_rect, std::function<void()> restart, std::function<void()> edit);
  BudgetCounter add_budget_counter(ui::Control& parent, const ui::Rect& area);
  void update_budget_counter(BudgetCounter& counter, long long spent, long long limit, long long base);
  void _show_budget_help();
  ui::Button* add_reference_button(ui::Control& parent, float y);
  void _open_reference();

  // ---- journey map (journey_page.cpp) ---------------------------------------------------
  void _draw_journey_background(const ui::Rect& full_area);
  bool _journey_uses_blueprint(int index) const;
  void _draw_map();
  void _draw_next_levels();
  std::string _map_page_title(int index) const;
  void _draw_crate(int slot, ui::Vec2 center, long long completed, bool blueprint);
  void _tap_mound(int number);

  // ---- shop (shop_page.cpp) ---------------------------------------------------------------
  static constexpr std::array<Tab, 5> SHOP_TABS{
      {{"parts", 65}, {"materials", 89}, {"modifiers", 109}, {"resources", 76}, {"treats", 85}}};
  struct SubTab {
    std::string_view section, caption;
  };
  static constexpr std::array<SubTab, 3> MATERIAL_TABS{
      {{"materials", "standard_materials"}, {"fibers", "fibers"}, {"liquids", "liquids"}}};
  ui::Handle<ui::ScrollContainer> shop_scroll;
  void _draw_shop();
  void _draw_material_tabs(float y);
  void _select_shop_section(const std::string& section);
  void _select_material_section(const std::string& section);
  void _open_treat_shop();
  ui::Button* _catalog_tab(const ui::Rect& area, const std::string& caption, std::function<void()> action,
                           bool active);
  ui::Control* _shop_list(const ui::Rect& area);
  ui::Control* _catalog_card(ui::Control& cards, float card_height, float width = 330);
  void _shop_part(ui::Control& cards, const PartDefinition& definition);
  void _surface_card(ui::Control& cards, const std::string& section, const std::string& id, bool inventory = false);
  std::string _material_fit(std::string_view section, std::string_view id) const;
  void _draw_shop_parts(ui::Control& cards);
  void _draw_shop_options(ui::Control& cards, const std::string& section);
  void _draw_shop_resources(ui::Control& cards);
  void _draw_shop_treats(ui::Control& cards);
  // A paper card with the kind's icon and title, a note and a gold button.
  ui::Button* _item_card(float y, std::string_view kind, const std::string& note, const std::string& action,
                         std::function<void()> callback, ui::Control* parent = nullptr, float x = 62,
                         float width = 356);
  ui::Control* _resource_strip(float y);
  void _purchase_price(ui::Button& button, long long price);
  ui::Control* _resource_row(ui::Control& parent, const ui::Rect& area, const std::string& caption, long long coins,
                             long long bolts = -1, float font_size = 16);
  ui::Control* _amount_row(ui::Control& parent, const ui::Rect& area);
  ui::Label* _resource_amount(ui::Control& row, std::string_view kind, long long amount, float font_size);
  ui::Label* _resource_text(ui::Control& row, const std::string& caption, float font_size);
  bool _buy_part(const PartDefinition& definition);
  void _purchase_offer(const PartDefinition& definition);
  bool _buy_bolt();
  bool _buy_surface(const std::string& section, const std::string& id);
  bool _buy_treat(const std::string& id);
  void _open_trial(const PartDefinition& definition);
  void _remember_shop_scroll();
  // The shop's definitions in offer order, without the empty ones.
  std::vector<DefinitionRef> _offered_definitions() const;

  // ---- workshop page, inventory, character upgrade (workshop_page.cpp) -------------------
  void _draw_workshop();
  void _draw_workshop_parts(float y);
  void _select_workshop_part(const std::string& kind);
  void _open_sandbox();
  void _draw_inventory();
  // The upgrade block with its top at y; returns the y under it.
  float _draw_character_upgrade(float y, ui::Control* parent = nullptr);
  ui::Control* _character_effects(ui::Control& parent, const ui::Rect& area, const std::string& caption,
                                  long long coin_percent);
  bool _upgrade();
  // ---- profiles, settings, pets, chats and community (profile_page.cpp,
  // settings_page.cpp, pet_page.cpp, chat_pages.cpp) ----------------------------
  void _draw_profile_area();
  void _draw_profile_page();
  void _draw_settings();
  void _draw_profile_list(const ui::Rect& area);
  void _edit_profiles(bool enabled);
  void _select_profile_for_removal(bool checked, const std::string& id, ui::Label* tick, ui::Button* remove_button);
  void _update_delete_button(ui::Button* button);
  void _confirm_profile_removal();
  void _delete_profiles(const std::vector<std::string>& ids);
  void _switch_profile(const std::string& id);
  void _profile_switched(const std::string& destination = "menu");
  void _create_profile();
  std::string _engineer_name(long long number) const;
  std::string _profile_name(const std::string& id) const;
  void _change_language(const std::string& language);
  void _change_sound_effects(bool enabled);
  void _change_launch_cover(bool open);
  void _change_development_visibility(bool enabled, ui::Button* checkbox);
  void _open_profile_setup(bool new_profile, bool edit_profile = false);
  bool _save_profile_setup(const std::string& nickname, int avatar, bool new_profile, bool edit_profile);
  void _close_profile_setup();
  // The first-run card: the menu of a profile never configured nor played.
  bool _present_first_run();
  void _draw_pets();
  void _draw_chat();
  void _draw_network();
  void _draw_back_row();
  void _draw_developer_contact();
  std::string _report_details() const;
  ui::Handle<ProfileSetup> profile_card;
  // A rebuild was asked for while the profile card stood.
  bool _render_dropped = false;
  // The pets page's clock and the seed of its blink delays (tests fix both).
  std::function<double()> pet_clock;
  unsigned pet_seed = 0;
  // The community page's links and report; tests put recording fakes here.
  DeveloperContact::Services contact;

  void on_resized() override;

 private:
  void _input(ui::InputEvent& e);
  void _unhandled(ui::InputEvent& e);
  void _draw_background();
  void _draw_field_page();
  std::string _active_id() const;

  GameServices _services;
  bool _started = false;
  bool _unreadable_told = false;
  ui::Vec2 _rendered_size{-1, -1};
  bool _rebuild_on_close = false;
  std::optional<float> _kept_offset;
};

}  // namespace cranklet
