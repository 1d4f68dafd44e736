/*
 * Runs the game's single screen. After start has read the entry story and the languages,
 * navigation sets the page and queues a render, which drops the old page root and builds a new one
 * in a deferred call. Cards lie over the page as the overlay, and _back closes what is open before
 * it walks back through the pages. The touch router turns two fingers into a transform of the
 * field screen that _field_for_touch names. The profile held by progress supplies the language,
 * the sound setting and the unlocked map pages.
 */
#include "game/game.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/core/strings.hpp"
#include "game/profile_setup.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

[[maybe_unused]] void embolden(ui::Label* label) { label->set_font(gfx::Font::bold_of(label->font().size)); }

constexpr gfx::Color MESSAGE_SHADE{0.16f, 0.09f, 0.05f, 0.72f};

// A full-window layer that takes every pointer event, so nothing beneath a
// card reacts while it shows.
class Shade : public ui::Control {
 public:
  explicit Shade(gfx::Color colour) : _colour(colour) { mouse_filter = ui::MouseFilter::stop; }
  void draw(gfx::Canvas& canvas) override { canvas.draw_rect({0, 0, size().x, size().y}, tinted(_colour)); }

 private:
  gfx::Color _colour;
};

// The field screen when the program hands the game no maker of field
// screens (tests of the shell alone): the level's heading on the workbench,
// nothing to build. The program makes the build screens.
class PlainField : public FieldScreen {
 public:
  PlainField(std::string heading, float height) {
    set_rect({0, 0, Game::WIDTH, height});
    GarageUi::text(*this, {40, 300, 400, 60}, std::move(heading), 22, GarageUi::CREAM, true);
  }
};

bool is_field_page(std::string_view page) {
  return page == "lesson" || page == "course" || page == "sandbox" || page == "trial" || page == "opus_magnum";
}

}  // namespace

// ---- the touch router ----------------------------------------------------------

FieldTouches::FieldTouches() {
  mouse_filter = ui::MouseFilter::ignore;
  input_hook.connect(*this, [this](ui::InputEvent& e) { _input(e); });
}

// Ends a running gesture as cancelled, then forgets every finger. Drags from fingers still on the
// glass are ignored afterwards, because their pointers are no longer in _touches.
void FieldTouches::cancel() {
  if (FieldScreen* f = _field.get(); f && _pair.first >= 0) f->_finish_transform(true);
  _touches.clear();
  _first = -1;
  _field.reset();
  _pair = {-1, -1};
  _captured = false;
}

void FieldTouches::_input(ui::InputEvent& e) {
  using ui::EventKind;
  // The first finger's mouse emulation stays swallowed while two fingers
  // hold the gesture; a release still arrives, as cancelled.
  if (e.emulated && _captured && (e.kind == EventKind::mouse_button || e.kind == EventKind::mouse_motion)) {
    if (e.kind == EventKind::mouse_motion || (e.button == ui::MouseButton::left && e.pressed)) {
      e.handled = true;
    } else if (e.button == ui::MouseButton::left) {
      // The release is marked cancelled but not handled, so a control that took the first finger's
      // press still learns that it ended, without reading it as a click.
      e.canceled = true;
    }
    return;
  }
  if (e.kind != EventKind::touch && e.kind != EventKind::touch_drag) return;
  const auto update = [this] {
    if (_pair.first < 0) return;
    FieldScreen* f = _field.get();
    // The screen can be rebuilt or covered by a card in mid-gesture. The pair is then dropped and
    // the old screen, if it still lives, is told to cancel; _captured stays set, so the fingers
    // left down stay swallowed.
    if (!f || !active_field || active_field() != f) {
      if (f) f->_finish_transform(true);
      _pair = {-1, -1};
      return;
    }
    f->_update_transform(_touches[_pair.first], _touches[_pair.second]);
  };
  if (e.kind == EventKind::touch_drag) {
    // Only fingers whose press was recorded are followed. A drag by a third finger updates its
    // position but does not move the part.
    if (_touches.count(e.pointer)) {
      _touches[e.pointer] = e.position;
      if (e.pointer == _pair.first || e.pointer == _pair.second) update();
    }
    if (_captured) e.handled = true;
    return;
  }
  if (e.pressed) {
    if (e.canceled) return;
    _touches[e.pointer] = e.position;
    // Further fingers during a gesture are recorded, so that the capture lasts until they lift
    // too, but they do not join the pair.
    if (_captured) {
      e.handled = true;
      return;
    }
    if (_touches.size() == 1) {
      _first = e.pointer;
      // The first finger fixes the field for the whole touch; a second finger can begin a gesture
      // only if that same field is still the active one.
      _field = active_field ? active_field() : nullptr;
      return;
    }
    FieldScreen* f = _field.get();
    // All conditions must hold, the field's own consent last. When the field refuses, nothing is
    // captured and the press goes on to the ordinary controls.
    if (_touches.size() == 2 && _touches.count(_first) && f && active_field && active_field() == f &&
        f->_begin_transform(_touches[_first], e.position)) {
      _pair = {_first, e.pointer};
      _captured = true;
      e.handled = true;
    }
    return;
  }
  // A finger lifted or cancelled.
  const bool was_captured = _captured;
  // Lifting either finger of the pair ends the transform, even while the other stays down.
  if (_pair.first >= 0 && (e.pointer == _pair.first || e.pointer == _pair.second)) {
    FieldScreen* f = _field.get();
    const bool changed = !f || !active_field || active_field() != f;
    // The lift's own position is applied before finishing, so the part ends where the finger left.
    // A cancelled lift or a changed field skips this and finishes as cancelled.
    if (!e.canceled && !changed) {
      _touches[e.pointer] = e.position;
      f->_update_transform(_touches[_pair.first], _touches[_pair.second]);
    }
    if (f) f->_finish_transform(e.canceled || changed);
    _pair = {-1, -1};
  }
  _touches.erase(e.pointer);
  // Capture is released with the last finger, not with the pair, so a finger left over from a
  // gesture cannot start acting as a mouse halfway. was_captured was read earlier so that this
  // final lift is swallowed as well.
  if (_touches.empty()) {
    _first = -1;
    _field.reset();
    _captured = false;
  }
  if (was_captured) e.handled = true;
}

// ---- the game screen -------------------------------------------------------------

Game::Game(std::unique_ptr<Progress> store, GameServices services)
    : progress(std::move(store)), _services(std::move(services)) {
  // The two hooks split the input: _input sees events ahead of the controls, while _unhandled gets
  // a cancel that nothing else has used.
  set_fill_parent(true);
  mouse_filter = ui::MouseFilter::ignore;
  input_hook.connect(*this, [this](ui::InputEvent& e) { _input(e); });
  unhandled_input.connect(*this, [this](ui::InputEvent& e) { _unhandled(e); });
  for (const auto& l : LocaleChoice::LANGUAGES) languages.emplace_back(std::string(l.code), std::string(l.name));
}

Game::~Game() = default;

// Does its work once; later calls return at once. It needs the screen to be in a tree already,
// since _queue_render does nothing without one.
void Game::start() {
  if (_started) return;
  _started = true;
  // The page is drawn for the window's size from the first rebuild on,
  // before the tree's layout has placed the screen.
  if (ui::Control* p = parent()) set_size(p->size());
  _apply_sound_effects();
  _setup_field_rendering();
  part_definitions = Campaign::ordered_shop_definitions();

  // A package without an entry story simply has none; one that is there
  // but does not read is reported.
  _entry_story = Json::object();
  if (files::exists(data::path(StoryData::ENTRY_PATH))) {
    const ValidationResult entry = StoryData::read_entries();
    if (entry.ok) {
      _entry_story = entry.value;
    } else {
      log_warning("entry story: " + entry.error);
    }
  }
  // Adds a language found in story or dialogue data once. Its code doubles as its name, since only
  // the built-in choices carry a proper one.
  const auto add_language = [this](const std::string& code) {
    const bool known = std::any_of(languages.begin(), languages.end(), [&](const auto& l) { return l.first == code; });
    if (!known) languages.emplace_back(code, code);
  };
  for (const std::string& code : StoryData::languages(_entry_story)) add_language(code);
  // Loads each playable level once, just to gather the languages that its dialogue and story are
  // written in.
  for (int number = 1; number <= Campaign::PLAYABLE_COUNT; ++number) {
    const LevelDocument level = Campaign::load_level(number);
    if (const Json* d = json::find(level.data, "dialogue"))
      for (const std::string& code : DialogueData::languages(*d)) add_language(code);
    if (const Json* s = json::find(level.data, "story"))
      for (const std::string& code : StoryData::languages(*s)) add_language(code);
  }
  chat_source = json::string_or(progress->profile(), "chat_source", "general");
  if (_services.set_title) _services.set_title(say("game"));
  _queue_render();
}

void Game::_setup_field_rendering() {
  // The two field controllers; the touch router stays the last child.
  funnel_hints = add<FunnelHints>();
  // Added after the hints so that it lies last; _render moves it to the front again after adding a
  // new page root.
  _field_touches = add<FieldTouches>();
  _field_touches->set_fill_parent(true);
  // The router asks for the field anew at each step instead of holding an answer, which is how it
  // notices a card, a story or a rebuild.
  _field_touches->active_field = [this] { return _field_for_touch(); };
}

// ---- texts -------------------------------------------------------------------------

std::string Game::language() const {
  return json::string_or(progress->profile(), "language", Progress::system_language());
}

std::string Game::say(std::string_view key) const { return Strings::line(key, language()); }

std::string Game::part_name(const PartDefinition& definition) const {
  // A definition whose id equals its base is the plain part, named by the translated strings if
  // they have a row for it. Other definitions take their title from the catalog.
  const std::string id = json::string_or(definition, "id", "");
  const std::string base = json::string_or(definition, "base", "");
  if (!id.empty() && id == base && Strings::row(base)) return say(base);
  return Catalog::definition_title(definition, language());
}

std::string Game::surface_option_name(std::string_view section, std::string_view id) const {
  // One id has two names: oil as a liquid in a tray, and oil as a coating on a surface. Other ids
  // are their own string keys.
  if (id == "oil") return say(section == "liquids" ? "tray_oil" : "oil_coating");
  return say(id);
}

std::string Game::part_note(std::string_view kind) const {
  const std::string key = std::string(kind) + "_note";
  // The row is checked first, so a part without a note gives an empty string.
  return Strings::row(key) ? say(key) : std::string();
}

// ---- geometry ------------------------------------------------------------------------

float Game::column_left() const { return std::round((size().x - WIDTH) / 2); }

// In the page root's coordinates, which start at the column's left edge. With a margin of 100 on
// the left, the window begins at x = -100.
ui::Rect Game::whole_window() const { return {-column_left(), 0, size().x, height}; }

// ---- rendering -------------------------------------------------------------------------

void Game::_queue_render() {
  // Many changes in one go end in one rebuild. Without a tree the flag stays unset, so a later
  // call can still queue the render.
  if (render_pending) return;
  ui::UiTree* t = tree();
  if (!t) return;
  render_pending = true;
  // The deferred call may run after the game is destroyed; the handle then gives null and the
  // render is skipped.
  ui::Handle<Game> self(this);
  t->call_deferred([self] {
    if (Game* g = self.get()) g->_render();
  });
}

void Game::on_resized() {
  // Layout confirms the size again and again; only a real change rebuilds.
  if (size().x != _rendered_size.x || size().y != _rendered_size.y) _queue_render();
  if (ProfileSetup* card = profile_card.get()) card->lay_out({0, 0, size().x, size().y});
}

bool Game::_story_showing() const { return static_cast<bool>(_story_layer); }

void Game::_render() {
  // Cleared before any early return, so that a request made during or after this render is queued
  // again and not taken for one still waiting.
  render_pending = false;
  // The profile card and the story must not be torn down by a rebuild. The request is noted in a
  // flag and the page stays as it is.
  if (overlay && overlay_kind == CardKind::profile) {
    _render_dropped = true;
    return;
  }
  if (_story_showing()) {
    _render_after_story = true;
    return;
  }
  _render_after_story = false;
  ++renders;

  const std::string visit =
      (page == "lesson" || page == "course") ? page + ":" + std::to_string(level_number) : std::string();
  _kept_offset.reset();
  // The visit key tells a new visit from a redraw of the same one: "lesson:3" again keeps the
  // camera, while "lesson:4" or "course:3" starts the intro afresh. Other pages have an empty key,
  // so coming back from the map counts as a new visit.
  if (visit != field_visit) {
    _field_intro_pending = !visit.empty();
    _story_before_seen = _story_after_seen = false;
  } else if (!visit.empty()) {
    FieldScreen* f = page == "lesson" ? lesson_view.get() : free_view.get();
    // Read here because the old screen's handles are reset further down. A screen without a camera
    // yields 0.
    _kept_offset = f && f->camera_offset() ? *f->camera_offset() : 0.0f;
  }
  field_visit = visit;
  // The profile clean-up mode and its selection last only while the settings page is being
  // redrawn.
  if (page != "settings") {
    profile_cleanup = false;
    profile_selection.clear();
  }
  // These pages attach the hints again when their field is drawn; elsewhere the hints must let go
  // of the board.
  if (funnel_hints && page != "lesson" && page != "course" && page != "sandbox" && page != "trial") funnel_hints->leave();

  // From here on nothing of the old page may be used: its root is queued for freeing, and the
  // handles to its card, screens and labels are cleared so that later code cannot reach them.
  if (ui::Control* old = page_root.get()) old->queue_free();
  overlay.reset();
  overlay_kind = CardKind::none;
  _failure_edit = nullptr;
  _rebuild_on_close = false;
  lesson_view.reset();
  free_view.reset();
  tab_buttons.clear();
  coin_label.reset();
  _menu_mentor.reset();

  _rendered_size = size();
  // The page is at least HEIGHT tall, even in a shorter window. This must be set before the root,
  // the background and the cards, which are all measured by it.
  height = std::max(size().y, HEIGHT);
  auto* root = add<ui::Control>();
  root->mouse_filter = ui::MouseFilter::ignore;
  root->set_rect({column_left(), 0, WIDTH, height});
  page_root = root;
  if (_field_touches) _field_touches->move_to_front();

  _draw_background();
  if (page == "menu") {
    _draw_menu();
    if (progress->opening().unreadable && !_unreadable_told) {
      // Told once, before anything else the menu may open; the menu is
      // drawn again once it is closed.
      _unreadable_told = true;
      _message(say("game"), say("save_unreadable"), "workshop");
      // Set after the message is up, because this render cleared the flag earlier. Closing the
      // card through _back then redraws the menu, and with _unreadable_told set that pass goes on
      // to _present_entry.
      _rebuild_on_close = true;
      return;
    }
    _present_entry();
    return;
  }
  if (page == "developer_contact") {
    _draw_developer_contact();
    return;
  }
  _draw_header();
  if (page == "profile" || page == "settings" || page == "inventory") _draw_profile_area();
  if (page == "pets") _draw_pets();
  if (page == "chat") _draw_chat();
  if (page == "union" || page == "feed") _draw_network();
  if (is_field_page(page)) {
    // The activities go in before the field, so the field lies over them; they are moved clear
    // afterwards, once the field screen exists and can tell its rectangle.
    if (page == "sandbox") _draw_activities();
    _draw_field_page();
    if (page == "sandbox" && free_view) _keep_activities_clear(free_view->field_rect());
  }
  if (page == "journey") _draw_map();
  if (page == "shop") _draw_shop();
  if (page == "workshop") _draw_workshop();
  if (page != "opus_magnum" && page != "lesson" && page != "course" && page != "trial") _draw_footer();
  if (page == "journey" || page == "workshop" || page == "shop" || page == "union" || page == "feed")
    _draw_activities();
  if (page == "lesson" || page == "course") {
    FieldScreen* f = page == "lesson" ? lesson_view.get() : free_view.get();
    // The offset is put back only if the new screen has a camera as well. On a new visit
    // _kept_offset is empty and the screen keeps its own starting view.
    if (f && _kept_offset && f->camera_offset()) f->set_camera_offset(*_kept_offset);
  }
  _present_entry();
}

void Game::_draw_background() {
  ui::Control& root = *page_root.get();
  const ui::Rect window = whole_window();
  if (page == "menu") {
    GarageUi::picture(root, window, GarageUi::art(GarageUi::MAP), true);
  } else if (page == "journey") {
    _draw_journey_background(window);
  } else if (page == "union") {
    scenery::add(root, window, ALLIANCE_YARD);
  } else if (page == "course" && _field_uses_blueprint()) {
    _blueprint_backdrop(window);
  } else {
    GarageUi::picture(root, window, GarageUi::art(GarageUi::GARAGE), true);
  }
}

void Game::_blueprint_backdrop(const ui::Rect& area) {
  // The blueprint paper: a deep blue sheet with its grid of fine lines.
  class Blueprint : public ui::Control {
   public:
    Blueprint() { mouse_filter = ui::MouseFilter::ignore; }
    void draw(gfx::Canvas& canvas) override {
      canvas.draw_rect({0, 0, size().x, size().y}, tinted(gfx::Color::rgb(0x1d4f7a)));
      const gfx::Color line = tinted(gfx::Color{1, 1, 1, 0.12f});
      for (float x = 0; x <= size().x; x += 24) canvas.draw_line({x, 0}, {x, size().y}, line, 1, false);
      for (float y = 0; y <= size().y; y += 24) canvas.draw_line({0, y}, {size().x, y}, line, 1, false);
    }
  };
  page_root->add<Blueprint>()->set_rect(area);
}

void Game::_draw_field_page() {
  ui::Control& root = *page_root.get();
  FieldRequest request;
  request.page = page;
  request.height = height;
  if (page == "lesson") {
    request.kind = FieldRequest::Kind::machine;
    request.number = level_number;
  } else {
    request.number = page == "course" ? level_number : 0;
    if (page == "trial") request.definition = trial_definition;
    request.opus = page == "opus_magnum";
  }
  FieldScreen* screen = nullptr;
  // The maker receives the page root as the parent for its screen. A missing maker or a null
  // result leads to the plain field, so screen is set from here on.
  if (_services.make_field) screen = _services.make_field(*this, root, request);
  if (!screen) {
    auto* plain = root.add<PlainField>(page == "lesson" || page == "course" ? _field_heading() : say(page), height);
    screen = plain;
  }
  if (page == "lesson")
    lesson_view = screen;
  else
    free_view = screen;
  if (funnel_hints && page != "opus_magnum") {
    // The key decides whether the hints start their intro again: "lesson:3" for a level,
    // "sandbox:0" for the sandbox, and the definition's id for a trial. A redraw with the same key
    // only repeats the present badges.
    std::string key = page + ":";
    if (page == "trial") {
      key += json::string_or(trial_definition, "id", "");
    } else {
      key += std::to_string(request.number);
    }
    // On level pages the badges wait until the objective and the field's intro are done; the
    // sandbox and the trial show them at once.
    const bool wait = (page == "lesson" || page == "course") && (objective_pending || _field_intro_pending);
    funnel_hints->attach(key, screen, screen->funnel_board(), wait);
  }
}

// ---- field pages --------------------------------------------------------------------

FieldScreen* Game::_field_for_touch() const {
  // With a card or a story on top no field is active, so no new gesture starts and a running one
  // is cancelled at its next move.
  if (overlay || _story_showing()) return nullptr;
  if (page == "lesson") return lesson_view.get();
  if (page == "course" || page == "sandbox" || page == "trial" || page == "opus_magnum") return free_view.get();
  return nullptr;
}

std::string Game::_phrase(int number, std::string_view step, std::string fallback) const {
  // A title without a given fallback falls back to the numbered level name; other steps keep the
  // fallback they were passed.
  if (step == "title" && fallback.empty()) fallback = text::fill(say("level_name"), {std::to_string(number)});
  return Campaign::dialogue(number, step, language(), fallback);
}

LevelDocument Game::field_level(int number) const { return Campaign::load_level(number); }

std::string Game::_field_heading() const {
  return std::to_string(level_number) + " · " + _phrase(level_number, "title");
}

LessonState& Game::_state(int number) { return states[number]; }

// ---- navigation -------------------------------------------------------------------------

int Game::_last_unlocked_map_page() const {
  const long long completed = json::int_or(progress->profile(), "completed", 0);
  // Ten completed levels open one more map page: 9 gives page 0, 10 gives page 1, 25 gives page 2.
  // The clamp stops at page 20 and keeps a negative count at 0.
  return int(std::clamp<long long>(completed / 10, 0, 20));
}

void Game::_set_map_page(int next) {
  // A page out of range or still locked is refused, not clamped, so the current page stays as it
  // is.
  if (next < 0 || next > _last_unlocked_map_page()) return;
  _go("journey", next);
}

void Game::_go(const std::string& next, int journey_page) {
  _reset_paw_taps();
  // A jump forgets the history, so _back then follows the fixed order of pages. A negative
  // journey_page opens the last unlocked map page.
  previous_pages.clear();
  if (next == "journey") map_page = journey_page < 0 ? _last_unlocked_map_page() : journey_page;
  page = next;
  _queue_render();
}

void Game::_push(const std::string& next) {
  // Pushing the current page would make _back return to the same place, so it does nothing. A
  // caller that wants a redraw must queue it itself, as _show_chat does.
  if (next == page) return;
  _reset_paw_taps();
  previous_pages.push_back(page);
  page = next;
  _queue_render();
}

void Game::_close_overlay() {
  // _rebuild_on_close is left alone here; _back reads and clears it before closing, and _render
  // clears it on a rebuild.
  if (ui::Control* card = overlay.get()) card->queue_free();
  overlay.reset();
  overlay_kind = CardKind::none;
  _failure_edit = nullptr;
}

void Game::_set_overlay(ui::Control* card, CardKind kind) {
  // The former card is freed first, so the card passed in must not be the one already held. A null
  // card just leaves the overlay empty.
  _close_overlay();
  overlay = card;
  overlay_kind = card ? kind : CardKind::none;
}

// Takes one step back per call, and the order of the checks is the rule: story, failure card,
// profile card, pending objective, other cards, open sheets, history, and last the fixed parent of
// the page.
void Game::_back() {
  if (_story_showing()) return;
  if (overlay && overlay_kind == CardKind::failure) {
    // Runs a copy, because the action may close the overlay, and _close_overlay clears
    // _failure_edit while it would still be running.
    if (auto edit = _failure_edit) edit();
    return;
  }
  if (overlay && overlay_kind == CardKind::profile) {
    // A profile card that cannot be cancelled swallows the step, so the player stays on it.
    if (const ProfileSetup* card = profile_card.get(); card && card->cancellable) _close_profile_setup();
    return;
  }
  // Backing out before the objective is accepted leaves the level for its map page instead of just
  // closing the card.
  if (objective_pending && (page == "lesson" || page == "course")) {
    objective_pending = false;
    _set_map_page(map_page);
    return;
  }
  if (overlay) {
    // The shop is redrawn after its cards close, as is a page that asked for it. The flag is read
    // before _close_overlay and reset so that it works once.
    const bool rebuild = page == "shop" || _rebuild_on_close;
    _rebuild_on_close = false;
    _close_overlay();
    if (rebuild) _queue_render();
    return;
  }
  if (FieldScreen* f = free_view.get(); f && f->dismiss_sheet()) return;
  if (FieldScreen* f = lesson_view.get(); f && f->dismiss_sheet()) return;
  // Pages opened by _push return in reverse order. After _go the list is empty and the branches
  // below decide.
  if (!previous_pages.empty()) {
    page = previous_pages.back();
    previous_pages.pop_back();
    _queue_render();
    return;
  }
  if (page == "lesson" || page == "course") {
    _set_map_page(map_page);
  } else if (page == "sandbox") {
    _go("workshop");
  } else if (page == "journey" && map_page > 0) {
    // The map steps back one page at a time: from page 2 to 1, then 0, and from there to the menu.
    _set_map_page(map_page - 1);
  } else if (page == "journey") {
    _go("menu");
  } else if (page != "menu") {
    _go("journey");
  }
}

void Game::_message(const std::string& title, const std::string& line, std::string_view icon) {
  _close_overlay();
  ui::Control* root = page_root.get();
  // Before the first render there is no page to hold the card, and the message is dropped.
  if (!root) return;
  auto* layer = root->add<ui::Control>();
  layer->mouse_filter = ui::MouseFilter::ignore;
  layer->set_rect({0, 0, WIDTH, height});
  // The shade is added before the card, so it lies beneath it and stops presses beside the card.
  // It covers the whole window, not just the column.
  layer->add<Shade>(MESSAGE_SHADE)->set_rect(whole_window());
  // Centred in the column and rounded to whole units: at a height of 920 the top is (920 - 319) /
  // 2 = 300.5, rounded to 301.
  const ui::Rect card_rect{(WIDTH - 382) / 2, std::round((height - 319) / 2), 382, 319};
  auto* card = GarageUi::panel(*layer, card_rect);
  card->mouse_filter = ui::MouseFilter::stop;
  GarageUi::icon(*card, {(382 - 96) / 2.0f, 18, 96, 96}, icon);
  embolden(GarageUi::text(*card, {20, 122, 342, 34}, title, 24, GarageUi::INK, true));
  auto* text = GarageUi::text(*card, {24, 160, 334, 80}, line, 18, GarageUi::INK, true);
  text->set_wrap(true);
  // Closes through _back, not _close_overlay, so that a rebuild asked for by the page or by
  // _rebuild_on_close still happens.
  GarageUi::button(*card, {(382 - 180) / 2.0f, 250, 180, 50}, say("close"), [this] { _back(); }, GarageUi::GOLD);
  _set_overlay(layer, CardKind::message);
}

void Game::_development(const std::string& title, const std::string& line, std::string_view icon) {
  _message(title, say("soon") + "\n" + line, icon);
}

// ---- input -------------------------------------------------------------------------------

void Game::_input(ui::InputEvent& e) {
  if (e.kind == ui::EventKind::focus_lost) {
    // Lifts may not arrive once the window has lost focus, so the gesture ends here and no finger
    // stays recorded as down.
    if (_field_touches) _field_touches->cancel();
    return;
  }
  if (_story_showing()) return;
  if (page == "menu") {
    _handle_menu_paw(e);
    return;
  }
  if (!e.is_press()) return;
  if (page == "lesson" || page == "course") {
    FieldScreen* f = page == "lesson" ? lesson_view.get() : free_view.get();
    if (f && f->camera_offset()) {
      const ui::Rect r = f->field_rect();
      const ui::Vec2 p = f->to_local(e.position);
      // A press outside the field picture stops the overview; one inside is left to the field
      // screen. The right and bottom edges count as outside. The event is not marked handled, so
      // the pressed control still gets it.
      if (!(p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h)) f->stop_overview();
    }
  }
}

void Game::_unhandled(ui::InputEvent& e) {
  if (!e.is_cancel()) return;
  e.handled = true;
  _back();
}

// ---- profile-bound services --------------------------------------------------------------

std::string Game::_active_id() const { return json::string_or(progress->data, "active", "1"); }

void Game::_apply_sound_effects() {
  const bool on = json::bool_or(progress->profile(), "sound_effects", true);
  // The setting says whether effects are on, the service whether they are muted, hence the
  // negation. A profile without the setting has them on.
  if (_services.mute_effects) _services.mute_effects(!on);
}

bool Game::_hide_development() const { return json::bool_or(progress->profile(), "hide_development", false); }

void Game::_show_chat(const std::string& channel) {
  // With development features hidden the chat does not open, and neither the open channel nor the
  // saved source changes.
  if (_hide_development()) return;
  open_chat = channel;
  // Direct messages are opened without becoming the chat source, so the channel chosen before is
  // kept.
  if (channel != "direct") {
    chat_source = channel;
    // A failed save is not told: the strip follows the channel until the
    // game closes or the profile changes.
    progress->set_chat_source(channel);
  }
  // _push ignores the page already shown, so a change of channel within the chat needs its own
  // redraw.
  if (page == "chat") {
    _queue_render();
  } else {
    _push("chat");
  }
}

}  // namespace cranklet
