// Field page hosting: opening levels, the objective card, the record of a
// clear and its result card, the failure card, the budget counter and the
// way on after a clear.
#include <algorithm>
#include <cmath>
#include <set>

#include "field/garage_ui.hpp"
#include "game/game.hpp"
#include "game/overlays.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/character_names.hpp"
#include "model/economy.hpp"
#include "model/level_dialogue.hpp"
#include "model/mentor_portraits.hpp"
#include "field/art_regions.hpp"
#include "platform/text.hpp"
#include "ui/containers.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr gfx::Color OBJECTIVE_VEIL{0.17f, 0.10f, 0.06f, 0.66f};
constexpr gfx::Color RESULT_SHADE{0.17f, 0.10f, 0.06f, 0.64f};
constexpr gfx::Color OVER_BUDGET = gfx::Color::rgb(0x943c2a);
constexpr gfx::Color START_BADGE = gfx::Color::rgb(0xcfe6c0);
constexpr gfx::Color FINISH_BADGE = gfx::Color::rgb(0xf6e7a4);

// Stops the mouse over its whole rectangle, so a click beside a card can't reach the page
// underneath. It paints from its own origin, whatever rectangle the caller gives it.
class Veil : public ui::Control {
 public:
  explicit Veil(gfx::Color colour) : _colour(colour) { mouse_filter = ui::MouseFilter::stop; }
  void draw(gfx::Canvas& canvas) override { canvas.draw_rect({0, 0, size().x, size().y}, tinted(_colour)); }

 private:
  gfx::Color _colour;
};

}  // namespace

// ---- opening levels ---------------------------------------------------------------

void Game::_open_lesson(int number, bool replay) {
  // A level opens when it is cleared already or is the next one: with 4 completed, 1 to 5 pass and
  // 6 is ignored without a word. A profile with no count is treated as 0, which leaves level 1.
  const long long completed = json::int_or(progress->profile(), "completed", 0);
  if (number < 1 || number > Campaign::PLAYABLE_COUNT || number > completed + 1) return;
  // A number inside the campaign's range may still have no level; the player gets a message, and
  // the current page and level stay as they are.
  if (!Campaign::has_level(number)) {
    _message(say("next_trail") + " · " + std::to_string(number), say("soon") + "\n" + say("trail_note"), "workshop");
    return;
  }
  // Ten levels share a map page, counted from 0: level 10 gives page 0 and level 11 gives page 1.
  // Taking 1 off first keeps the tens on the page they end.
  map_page = (number - 1) / 10;
  level_number = number;
  field_visit.clear();
  // Asks for the objective card of the coming visit. While it is set, _open_reference refuses to
  // run; _accept_objective clears it.
  objective_pending = replay;
  // Levels 1 to 10 run on the lesson page with a LessonState; from 11 on they use the course page,
  // where the field screen itself knows whether it is won.
  if (number > 10) {
    _go("course");
    return;
  }
  // A won state must go before a replay, or _advance_after_victory would read the old win and move
  // on at once. An unfinished state stays, with its parts and its step.
  if (auto it = states.find(number); it != states.end() && it->second.won) states.erase(it);
  _go("lesson");
}

// The last level of a map page leads to the map instead of the next level: after 10 the call is
// _set_map_page(1), the page of 11 to 20, while after 7 level 8 opens with its objective card. The
// clear has to be stored first, since _open_lesson checks the number against the stored progress.
void Game::_continue_lesson(int number) {
  if (number % 10 == 0) {
    _set_map_page(number / 10);
    return;
  }
  _open_lesson(number + 1, true);
}

// Takes the player onward after a clear. A call that comes late is dropped: a story is showing,
// another level is current, or the level on the page isn't won.
void Game::_advance_after_victory(int number) {
  if (_story_showing() || level_number != number) return;
  bool won = false;
  // The win is read from a different place on each page: the lesson keeps it in its LessonState,
  // the course asks its live field screen. On other pages won stays false.
  if (page == "lesson" && lesson_view) won = _state(number).won;
  if (page == "course") won = free_view && free_view->won();
  if (!won) return;
  // The flag is set before the story starts, so a second call goes straight on. When _show_story
  // returns true, its callback continues the lesson; when it returns false, the line below does,
  // so one call leads to one step onward.
  if (!_story_after_seen) {
    _story_after_seen = true;
    if (_show_story(number, "after_clear", [this, number] { _continue_lesson(number); })) return;
  }
  _continue_lesson(number);
}

// ---- entering a visit ---------------------------------------------------------------

void Game::_start_field_intro() {
  if (funnel_hints) funnel_hints->begin_intro();
  // Either handle can be empty, as the field screen goes with its page; then the hints begin
  // without a camera overview.
  FieldScreen* f = page == "lesson" ? lesson_view.get() : free_view.get();
  if (f && f->camera_offset()) f->start_overview();
}

void Game::_draw_objective() {
  const LevelDocument level = Campaign::load_level(level_number);
  // With no level there is nothing to accept, so the pending flag is cleared here; left set, it
  // would keep blocking whatever waits for the card.
  if (!Campaign::has_level(level_number)) {
    objective_pending = false;
    return;
  }
  ui::Control& root = *page_root.get();
  auto* layer = root.add<ui::Control>();
  // The card lies above a result card (18) and below a story (120). The layer itself lets the
  // mouse through; the veil and the card are what stop it.
  layer->z_index = CARD_DEPTH;
  layer->mouse_filter = ui::MouseFilter::ignore;
  layer->set_rect({0, 0, WIDTH, height});
  layer->add<Veil>(OBJECTIVE_VEIL)->set_rect({0, 0, WIDTH, height});
  // Rounding keeps the card on a whole coordinate when the page height is odd: 920 gives 283, and
  // 925 gives 286 instead of 285.5.
  const ui::Rect card_rect{(WIDTH - 418) / 2, std::round((height - 354) / 2), 418, 354};
  auto* card = GarageUi::panel(*layer, card_rect, GarageUi::WOOD, 18);
  card->mouse_filter = ui::MouseFilter::stop;
  auto* paper = GarageUi::panel(*card, {10, 10, 398, 334}, GarageUi::PAPER, 12);
  GarageUi::screws(*card, {0, 0, 418, 354});
  GarageUi::text(*paper, {16, 12, 366, 24}, say("objective_heading"), 16, GarageUi::RUST, true);
  const std::string own_title = json::string_or(level.data, "title", "");
  GarageUi::text(*paper, {16, 38, 366, 34}, _phrase(level_number, "title", own_title), 24, GarageUi::INK, true)
      ->set_font(gfx::Font::bold_of(24));
  // The general text stands in for a level without an objective phrase of its own. Above level 10
  // the level's intro, if it has one, is put on the line before it.
  std::string fallback = say("objective_default");
  if (level_number > 10) {
    const std::string intro = _phrase(level_number, "intro");
    if (!intro.empty()) fallback = intro + "\n" + fallback;
  }
  auto* objective = GarageUi::text(*paper, {20, 76, 358, 96}, _phrase(level_number, "objective", fallback), 16,
                                   GarageUi::INK, true);
  objective->set_wrap(true);
  objective->set_shrink_floor(12);

  // The start boxes on the left, the funnels on the right.
  std::vector<const Json*> badges;
  // The badges point into level.parts, so level must outlive the loop that draws them. They keep
  // the order the parts have in the level.
  for (const PartRecord& p : level.parts) {
    const std::string type = json::string_or(p.data, "type", "");
    if (type == "start" || type == "finish") badges.push_back(&p.data);
  }
  // A single badge is 240 wide and centred at x 79. Two or more are 176 wide, at x 16 and 206; a
  // third would start at 396 and pass the paper's 398, so the loop stops after two.
  const float badge_w = badges.size() > 1 ? 176 : 240;
  float bx = badges.size() > 1 ? 16 : (398 - badge_w) / 2;
  for (const Json* p : badges) {
    if (bx + badge_w > 398) break;
    _objective_funnel(*paper, {bx, 180, badge_w, 92}, *p);
    bx += badge_w + 14;
  }
  auto* accept = GarageUi::button(*paper, {(398 - 220) / 2.0f, 280, 220, 46}, say("objective_build"),
                                  [this] { _accept_objective(); }, GarageUi::GOLD);
  accept->accessibility_name = say("objective_build");
  _set_overlay(layer, CardKind::objective);
}

// Draws what one start or finish accepts: its count, shape and material. Missing settings become
// an empty object, so the defaults below apply: a count of 1, any shape, and wood for a start but
// any material for a finish.
void Game::_objective_funnel(ui::Control& card, const ui::Rect& area, const Json& part) {
  const bool start = json::string_or(part, "type", "") == "start";
  const Json settings = json::find(part, "settings") ? part["settings"] : Json::object();
  auto* badge = GarageUi::panel(card, area, start ? START_BADGE : FINISH_BADGE, 12);
  std::string heading = say(start ? "objective_start" : "objective_finish");
  const long long count = json::int_or(settings, "count", 1);
  // A count of 1 goes unsaid; a count of 3 adds " ×3" to the heading.
  if (count > 1) heading += " ×" + std::to_string(count);
  GarageUi::text(*badge, {8, 4, area.w - 16, 22}, heading, 14, GarageUi::INK, true);
  const std::string form = json::string_or(settings, "form", "any");
  const std::string material = json::string_or(settings, "material", start ? "wood" : "any");
  if (form == "any") {
    GarageUi::part_icon(*badge, {10, 30, 26, 26}, start ? "start" : "finish");
    GarageUi::text(*badge, {42, 30, area.w - 50, 26}, say("objective_any_shape"), 13);
  } else {
    // The form's id serves both as the icon's key and as the text key, so a new form needs both.
    // The material below works the same way.
    GarageUi::part_icon(*badge, {10, 30, 26, 26}, form);
    GarageUi::text(*badge, {42, 30, area.w - 50, 26}, say(form), 13);
  }
  if (material == "any") {
    GarageUi::text(*badge, {42, 60, area.w - 50, 26}, say("objective_any_material"), 13);
  } else {
    GarageUi::surface_icon(*badge, {10, 60, 26, 26}, material);
    GarageUi::text(*badge, {42, 60, area.w - 50, 26}, say(material), 13);
  }
}

// Clearing the flag first makes a second press do nothing. The card is closed before the hints and
// the camera overview begin, and a press under a running story is ignored.
void Game::_accept_objective() {
  if (!objective_pending || _story_showing()) return;
  objective_pending = false;
  _close_overlay();
  _start_field_intro();
}

// ---- the lesson guide --------------------------------------------------------------------

ui::Control* Game::lesson_guide(ui::Control& parent, int number, const std::string& note, const std::string& phase,
                                const Json& dialogue, const std::string& cue) {
  LessonState& state = _state(number);
  const bool has_parts = !state.parts.empty();
  // The state's own step is the starting point, and a phase not listed below leaves it in place.
  // Whether any part is placed yet chooses between the first and the second wording of a phase.
  std::string step = state.step;
  std::string action;
  if (phase == "advance") {
    // Of all phases this one alone sets an action, and a non-empty action is what gives the panel
    // its button to the next level.
    step = "success";
    action = say("next");
  } else if (phase == "choose") {
    step = has_parts ? "choose_second" : "intro";
  } else if (phase == "place") {
    step = has_parts ? "place_second" : "place";
  } else if (phase == "rotate") {
    step = "placed";
  } else if (phase == "material" || phase == "size_up" || phase == "form_next" || phase == "power_down" ||
             phase == "power_up") {
    step = "tune";
  } else if (phase == "run") {
    // A hint left by lesson_result after a failed run stays on show during the next run. Otherwise
    // level 2 and levels from 6 up say "ready", and levels 1, 3, 4 and 5 say "placed".
    if (state.step != "hint") step = (number == 2 || number >= 6) ? "ready" : "placed";
  }
  const std::string lang = language();
  // A cue replaces the step only when the dialogue has a line for it and no note is given, so an
  // unknown cue can't blank the caption.
  if (note.empty() && !cue.empty() && !DialogueData::line(dialogue, cue, lang).empty()) step = cue;
  // A step without a line falls back to the intro line. A note then replaces the words, though the
  // step still takes part in choosing the portrait.
  std::string caption = DialogueData::line(dialogue, step, lang, DialogueData::line(dialogue, "intro", lang));
  if (!note.empty()) caption = note;
  const std::string emotion = DialogueData::emotion(dialogue, step, step == "hint" && note.empty());
  // These steps have another speaker, with a fixed portrait and a name of its own. No phase above
  // sets them, so they arrive through the cue or the state's step.
  const bool cat = step == "cover_closed" || step == "test_watch" || step == "test_rewind";
  const std::string portrait = cat ? std::string(field::art::MURKA_EXPLAIN) : MentorPortraits::texture(emotion);
  const std::string speaker = cat ? CharacterNames::murka(lang) : say("mentor");
  std::function<void()> callback;
  if (!action.empty()) callback = [this, number] { _continue_lesson(number); };
  return _guide_panel(parent, caption, action, callback, portrait, speaker);
}

ui::Control* Game::_guide_panel(ui::Control& parent, const std::string& caption, const std::string& action,
                                std::function<void()> callback, const std::string& portrait,
                                const std::string& speaker) {
  auto* layer = parent.add<ui::Control>();
  layer->mouse_filter = ui::MouseFilter::ignore;
  layer->set_rect({0, 0, WIDTH, height});
  const ui::Rect panel_rect{82, 91, 382, 102};
  GarageUi::panel(*layer, panel_rect, GarageUi::PAPER, 14);
  GarageUi::picture(*layer, {8, 80, 96, 118}, GarageUi::art(portrait));
  GarageUi::text(*layer, {116, 95, 329, 25}, speaker, 16, GarageUi::RUST)->set_font(gfx::Font::bold_of(16));
  // Counts characters, not bytes, so text in a non-Latin script isn't made small too early. Up to
  // 98 the size is 15, from 99 to 150 it is 14, and beyond that 12.
  const std::size_t length = text::code_points(caption).size();
  const float size = length <= 98 ? 15 : length <= 150 ? 14 : 12;
  const ui::Rect text_rect{116, 119, 333, 68};
  auto* label = GarageUi::text(*layer, text_rect, caption, size, GarageUi::INK);
  label->set_wrap(true);
  label->set_shrink_floor(0);
  if (label->content_minimum_size().y > text_rect.h) {
    // Too long for its place: the same rectangle scrolls.
    auto* scroll = layer->add<ui::ScrollContainer>();
    scroll->set_rect(text_rect);
    // Removing the label hands its ownership to this pointer, which keeps it alive until the
    // scroll container takes it. Its position is reset because it now counts from the container's
    // corner, not the layer's.
    std::unique_ptr<ui::Control> owned = layer->remove_child(label);
    label->set_position({0, 0});
    label->set_size({text_rect.w - 8, label->content_minimum_size().y});
    scroll->add_child(std::move(owned));
  }
  if (!action.empty()) {
    auto* b = GarageUi::button(*layer, {panel_rect.x + panel_rect.w - 120, panel_rect.y + panel_rect.h + 6, 120, 42},
                               action, [callback] { if (callback) callback(); }, GarageUi::GOLD);
    GarageUi::focus(*layer, b->rect());
  }
  return layer;
}

// ---- results ------------------------------------------------------------------------

bool Game::lesson_result(int number, const RunRecord& run, bool physical_success) {
  LessonState& state = _state(number);
  const int spring = int(json::int_or(progress->profile(), "spring_level", 1));
  // Nothing is scored or stored for a run that doesn't pass; the "hint" step makes the guide show
  // its hint next.
  if (!Campaign::passed(number, run, physical_success, spring)) {
    state.step = "hint";
    return false;
  }
  // Cost and score cover different parts: the cost counts every part in the lesson's state, the
  // score just those the run used and has an entry for.
  const long long spent = Economy::spending(state.parts);
  long long score = 0;
  for (const std::string& id : run.used)
    if (auto it = run.entries.find(id); it != run.entries.end()) score += Catalog::points(it->second);
  const long long base = Campaign::budget(Campaign::load_level(number));
  // The win is marked after the progress has been stored. If storing fails, the player is told and
  // the state stays unwon, so _advance_after_victory won't move on.
  if (!record_course(number, score, base, spent)) {
    _message(say("profile"), say("save_error"), "workshop");
    return false;
  }
  state.won = true;
  state.step = "success";
  state.reward = course_reward;
  return true;
}

bool Game::record_course(int number, long long points, long long base, long long spent) {
  // The balances are read before and after complete(), and the reward is the difference: 120 coins
  // before and 150 after show as 30, and a clear that pays nothing shows 0. The stars come from
  // this run's cost alone. On failure course_reward keeps its former value.
  const long long coins = json::int_or(progress->profile(), "coins", 0);
  const long long bolts = json::int_or(progress->profile(), "bolts", 0);
  if (!progress->complete(number, points, spent)) return false;
  const long long now_coins = json::int_or(progress->profile(), "coins", 0);
  course_reward = Json::object();
  course_reward["stars"] = Economy::star_rating(base, spent);
  course_reward["coins"] = std::max(0LL, now_coins - coins);
  course_reward["bolts"] = std::max(0LL, json::int_or(progress->profile(), "bolts", 0) - bolts);
  // The header's label is changed in place, so the new balance shows without waiting for a
  // rebuild.
  if (ui::Label* label = coin_label.get()) label->set_text(std::to_string(now_coins));
  return true;
}

void Game::show_course_result(const ui::Rect& board_rect, const Json& result, std::function<void()> advance,
                              std::function<void()> replay) {
  // Ends a two-finger gesture still in progress, so it can't go on moving a part under the card.
  if (_field_touches) _field_touches->cancel();
  ui::Control* root = page_root.get();
  if (!root) return;
  auto* layer = root->add<ui::Control>();
  layer->z_index = RESULT_DEPTH;
  layer->mouse_filter = ui::MouseFilter::ignore;
  layer->set_rect({0, 0, WIDTH, height});
  // The veil covers the whole window, which can reach beyond the column the layer is sized to;
  // whole_window() is already in column coordinates.
  layer->add<Veil>(RESULT_SHADE)->set_rect(whole_window());
  const float centre_y = board_rect.y + board_rect.h / 2;
  // The card is centred on the column across and on the board downwards; 112 is half its height of
  // 224.
  const ui::Rect card_rect{(WIDTH - 384) / 2, centre_y - 112, 384, 224};
  auto* card = GarageUi::panel(*layer, card_rect);
  card->mouse_filter = ui::MouseFilter::stop;
  GarageUi::text(*card, {16, 12, 352, 30}, say("result_title"), 22, GarageUi::INK, true)
      ->set_font(gfx::Font::bold_of(22));
  const int stars = int(json::int_or(result, "stars", 0));
  auto* rating = card->add<Rating>(stars);
  rating->set_rect({(384 - 180) / 2.0f, 46, 180, 56});
  rating->accessibility_name = text::fill(say("result_stars"), {std::to_string(stars)});
  const long long coins = json::int_or(result, "coins", 0), bolts = json::int_or(result, "bolts", 0);
  // Each reward shown takes 100 units, and the two comparisons add up as 0, 1 or 2. Both rewards
  // start at x 92 and 192, a single one at 142, so the row stays centred.
  float x = 384.0f / 2 - ((coins > 0) + (bolts > 0)) * 50.0f;
  if (coins > 0) {
    GarageUi::resource_icon(*card, {x, 110, 26, 26}, "coins");
    GarageUi::text(*card, {x + 30, 110, 66, 26}, "+" + std::to_string(coins), 17);
    x += 100;
  }
  if (bolts > 0) {
    GarageUi::resource_icon(*card, {x, 110, 26, 26}, "bolt");
    GarageUi::text(*card, {x + 30, 110, 66, 26}, "+" + std::to_string(bolts), 17);
  }
  // A handle, not the bare pointer, goes into the callbacks, as a rebuild may drop the layer
  // before they run.
  ui::Handle<ui::Control> self(layer);
  const auto close_then = [this, self](std::function<void()> then) {
    return [this, self, then] {
      // The card closes before the follow-up runs, so a card opened by that follow-up isn't the
      // one closed. The follow-up runs even if this card is no longer the current one, unlike on
      // the failure card.
      if (overlay.get() == self.get() && self) _close_overlay();
      if (then) then();
    };
  };
  GarageUi::button(*card, {24, 158, 160, 48}, say("replay"), close_then(std::move(replay)));
  GarageUi::button(*card, {200, 158, 160, 48}, say("next"), close_then(std::move(advance)), GarageUi::GOLD);
  _set_overlay(layer, CardKind::result);
}

void Game::show_run_failure(const ui::Rect& board_rect, std::function<void()> restart, std::function<void()> edit) {
  if (_field_touches) _field_touches->cancel();
  ui::Control* root = page_root.get();
  if (!root) return;
  auto* card = root->add<FailureOverlay>(say("failure_restart"), say("failure_edit"));
  card->z_index = CARD_DEPTH;
  card->set_rect(whole_window());
  // The card measures its centre from its own left edge, which is the window's. With the window
  // starting at x -60 and a board from 40 to 440, the centre is 240 + 60 = 300.
  card->centre = {board_rect.x + board_rect.w / 2 - whole_window().x, board_rect.y + board_rect.h / 2};
  ui::Handle<ui::Control> self(card);
  const auto close_then = [this, self](std::function<void()> then) {
    return [this, self, then] {
      // A callback from a card that is gone or replaced does nothing at all, so neither restart
      // nor edit can act on a later page.
      if (!self || overlay.get() != self.get()) return;
      _close_overlay();
      if (then) then();
    };
  };
  card->restart_requested.connect(*card, close_then(std::move(restart)));
  auto on_edit = close_then(std::move(edit));
  card->edit_requested.connect(*card, on_edit);
  _set_overlay(card, CardKind::failure);
  // Back and the card's edit button share this one function, so both close the card and then edit.
  // Kept past the card's life it is harmless, as its guard returns early.
  _failure_edit = on_edit;
}

// ---- the budget counter --------------------------------------------------------------

BudgetCounter Game::add_budget_counter(ui::Control& parent, const ui::Rect& area) {
  auto* b = GarageUi::button(parent, area, "", [this] { _show_budget_help(); }, GarageUi::CREAM);
  // The widths and gaps of the row add up to 196, so an area 240 wide starts it at x 22. The steps
  // of 106 and 74 below are partial sums of the same numbers; change them together.
  const float row = 22 + 4 + 70 + 10 + 22 + 4 + 40 + 8 + 16;
  float x = (area.w - row) / 2;
  GarageUi::resource_icon(*b, {x, (area.h - 22) / 2, 22, 22}, "build_points");
  // The labels start empty, and update_budget_counter fills them. The counter holds handles, so it
  // can outlive the page's controls.
  BudgetCounter counter;
  counter.button = b;
  counter.spent = GarageUi::text(*b, {x + 26, 0, 70, area.h}, "", 15);
  x += 106;
  GarageUi::resource_icon(*b, {x, (area.h - 22) / 2, 22, 22}, "base_limit");
  counter.base = GarageUi::text(*b, {x + 26, 0, 40, area.h}, "", 15);
  x += 74;
  GarageUi::pictogram(*b, {x, (area.h - 16) / 2, 16, 16}, "info");
  return counter;
}

void Game::update_budget_counter(BudgetCounter& counter, long long spent, long long limit, long long base) {
  // A level without a budget has no limit: its sentinel is no number to show.
  const std::string limit_text = limit == Economy::NO_LIMIT ? std::string("∞") : std::to_string(limit);
  const std::string spent_text = std::to_string(spent) + " / " + limit_text;
  if (ui::Label* l = counter.spent.get()) {
    l->set_text(spent_text);
    // Spending exactly the limit still counts as within budget: 500 / 500 keeps the normal ink,
    // 501 / 500 changes colour.
    l->color = spent > limit ? OVER_BUDGET : GarageUi::INK;
    l->accessibility_name = say("build_points") + " " + spent_text;
  }
  if (ui::Label* l = counter.base.get()) {
    l->set_text(std::to_string(base));
    l->accessibility_name = say("base_limit") + " " + std::to_string(base);
  }
  if (ui::Button* b = counter.button.get()) {
    // The button's spoken name carries all three numbers in one sentence, since the icons between
    // the labels say nothing aloud.
    b->accessibility_name =
        text::fill(say("budget_status"), {std::to_string(spent), limit_text, std::to_string(base)});
    b->tooltip = b->accessibility_name + "\n" + say("budget_help");
  }
}

void Game::_show_budget_help() { _message(say("build_points"), say("budget_help"), "workshop"); }

}  // namespace cranklet

namespace cranklet {

// ---- the reference build (developer mode) ---------------------------------------------

ui::Button* Game::add_reference_button(ui::Control& parent, float y) {
  // Returns null outside developer mode, so a caller has to test the result before using it.
  if (!_developer_enabled()) return nullptr;
  auto* b = field::GarageUi::button(parent, {8, y + 61, 52, 44}, "", [this] { _open_reference(); },
                                    field::GarageUi::CREAM);
  field::GarageUi::pictogram(*b, {12, 8, 28, 28}, "reference");
  b->tooltip = b->accessibility_name = say("build_reference");
  return b;
}

void Game::_open_reference() {
  // The reference build waits until the objective card has been accepted, and needs a page that
  // hosts a field.
  if (!_developer_enabled() || (page != "lesson" && page != "course") || objective_pending) return;
  if (!Campaign::has_level(level_number)) {
    _message(say("build_reference"), say("content_error"), "workshop");
    return;
  }
  const LevelDocument full = Campaign::load_reference(level_number);
  std::vector<PartRecord> parts;
  std::set<std::string> ids;
  for (const PartRecord& p : full.parts) {
    // The reference build is made of the parts with scope "test"; the rest are skipped. Each is
    // copied and given scope "player", so it reaches the field as if the player had placed it.
    if (json::string_or(p.data, "scope", "") != "test") continue;
    PartRecord copy = p;
    copy.data["scope"] = "player";
    ids.insert(json::string_or(p.data, "id", ""));
    parts.push_back(std::move(copy));
  }
  Json wires = Json::array();
  // This runs once ids is complete. A wire is kept if at least one end is a reference part: with a
  // in ids, a to b stays even if b belongs to the level, while b to c is left out.
  if (const Json* connections = json::find(full.data, "connections"); connections && connections->is_array())
    for (const Json& w : *connections)
      if (ids.count(json::string_or(w, "from", "")) || ids.count(json::string_or(w, "to", ""))) wires.push_back(w);
  if (page == "lesson") {
    // A lesson receives the parts with an empty list of wires; the course below gets the wires
    // too.
    if (FieldScreen* f = lesson_view.get()) f->use_reference(parts, Json::array());
  } else if (FieldScreen* f = free_view.get()) {
    f->use_reference(parts, wires);
  }
}

}  // namespace cranklet
