// Stories on the game screen: the entry events of the packaged entry story
// (first launch, first visits, activities, journey pages) and the level
// stories before the start and after the clear; what shows on arrival.
#include <algorithm>

#include "game/game.hpp"
#include "game/story_overlay.hpp"
#include "model/campaign.hpp"
#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "ui/tree.hpp"

namespace cranklet {

namespace {

// Returns copies, so the lines outlive the level document that _show_story() loads locally. A
// missing event or one that is not an array gives an empty list, which callers take as no story.
std::vector<Json> lines_of(const Json& story, std::string_view event) {
  std::vector<Json> out;
  if (const Json* lines = json::find(story, event); lines && lines->is_array())
    for (const Json& line : *lines) out.push_back(line);
  return out;
}

// A missing or malformed list counts as nothing seen, and entries that are not strings are passed
// over.
bool seen(const Json& profile, std::string_view event) {
  const Json* events = json::find(profile, "entry_events");
  if (!events || !events->is_array()) return false;
  return std::any_of(events->begin(), events->end(), [&](const Json& e) { return e.is_string() && e.get_ref<const std::string&>() == event; });
}

}  // namespace

// Runs through what may appear on arrival in order of priority and starts at most one story per
// call. Finished stories call it again, so the next item gets its turn.
void Game::_present_entry() {
  if (render_pending || _story_showing()) return;
  if (_present_first_run()) return;
  if (_show_entry_story()) return;
  if (page != "lesson" && page != "course") return;
  if (!_story_before_seen) {
    // Set before the story starts, because its callback comes back here and would otherwise play
    // the same story again.
    _story_before_seen = true;
    if (_show_story(level_number, "before_start", [this] { _present_entry(); })) return;
  }
  if (objective_pending) {
    _draw_objective();
  } else if (_field_intro_pending) {
    _start_field_intro();
  }
  // An objective takes the place of the intro, so the pending intro is dropped in that case too.
  _field_intro_pending = false;
}

bool Game::_show_entry_story() {
  if (page == "menu") return _dispatch_entry_event(std::string(StoryData::FIRST_LAUNCH));
  const bool journey = page == "journey";
  // The journey page's own event waits until something has been completed; other pages try theirs
  // on arrival.
  if (!journey || json::int_or(progress->profile(), "completed", 0) > 0) {
    const bool remember = !(journey || page == "opus_magnum");
    if (_dispatch_entry_event(page, remember)) return true;
  }
  if (journey || page == "lesson" || page == "course") {
    if (map_page >= 0 && map_page <= _last_unlocked_map_page()) {
      const std::string event = StoryData::journey_page_event(map_page);
      // Level map_page * 10 + 1 is the first of its page, such as 21 for page 2. Without that
      // level the page's story is held back.
      if (!event.empty() && Campaign::has_level(map_page * 10 + 1) && _dispatch_entry_event(event, false)) return true;
    }
  }
  return false;
}

// True means the story is playing and the continuation will be run by _finish_entry_event(). On
// false the continuation is dropped and the caller has to act itself.
bool Game::_dispatch_entry_event(const std::string& event, bool remember_empty, std::function<void()> continuation) {
  if (_story_showing()) return false;
  if (!StoryData::find_event(StoryData::ENTRY_EVENTS(), event) || seen(progress->profile(), event)) return false;
  std::vector<Json> lines = lines_of(_entry_story, event);
  if (lines.empty()) {
    if (remember_empty) progress->remember_entry_event(event);
    return false;
  }
  _play_story(std::move(lines), std::string(DialogueData::DEFAULT_LANGUAGE),
              [this, event, continuation] { _finish_entry_event(event, continuation); },
              StoryData::background(_entry_story, event));
  return true;
}

void Game::_finish_entry_event(const std::string& event, std::function<void()> continuation) {
  const bool first = event == StoryData::FIRST_LAUNCH;
  // Recorded before anything else is presented, or _present_entry() would find the event unseen
  // and play it again.
  progress->remember_entry_event(event, first && json::int_or(progress->profile(), "completed", 0) == 0);
  if (first) {
    _open_lesson(1, true);
    return;
  }
  if (continuation) {
    // Deferred, so it runs after the story's completion handling has returned.
    if (ui::UiTree* t = tree()) t->call_deferred(continuation);
    return;
  }
  _present_entry();
}

// False means that nothing was started and finished will not be called.
bool Game::_show_story(int level, const std::string& event, std::function<void()> finished) {
  if (_story_showing()) return false;
  const LevelDocument document = Campaign::load_level(level);
  const Json* story = json::find(document.data, "story");
  if (!story) return false;
  std::vector<Json> lines = lines_of(*story, event);
  if (lines.empty()) return false;
  std::string language(DialogueData::DEFAULT_LANGUAGE);
  if (const Json* dialogue = json::find(document.data, "dialogue"))
    language = json::string_or(*dialogue, "default_language", language);
  _play_story(std::move(lines), language, std::move(finished), StoryData::background(*story, event));
  return true;
}

void Game::_play_story(std::vector<Json> lines, const std::string& default_language, std::function<void()> finished,
                       const std::string& background) {
  auto* story = add<StoryOverlay>();
  story->z_index = STORY_DEPTH;
  story->set_size(size());
  _story_layer = story;
  if (_field_touches) _field_touches->move_to_front();
  // The handler needs its own connection to disconnect itself, but that exists only after
  // connect() returns. The shared holder is filled then and read when the signal fires.
  auto once = std::make_shared<Connection>();
  *once = story->completed.connect(*this, [this, once, finished] {
    once->disconnect();
    _finish_story(finished);
  });
  // Started after the handler is connected, so the completion cannot be missed.
  story->play(std::move(lines), language(), default_language, say("next"), say("close"), background);
}

void Game::_finish_story(std::function<void()> finished) {
  if (ui::Control* story = _story_layer.get()) {
    story->queue_free();
    // The handle is emptied before finished() runs, since finished() may start another story that
    // stores its own layer here.
    _story_layer.reset();
    if (_render_after_story) _queue_render();
  }
  if (finished) finished();
}

}  // namespace cranklet
