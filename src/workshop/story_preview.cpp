#include "workshop/story_preview.hpp"

#include <algorithm>

#include "canvas/image_ops.hpp"
#include "model/campaign.hpp"
#include "model/economy.hpp"
#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "platform/base64.hpp"

namespace cranklet {

namespace {

bool is_activity(std::string_view event) {
  return std::any_of(StoryData::ACTIVITY_EVENTS.begin(), StoryData::ACTIVITY_EVENTS.end(),
                     [&](const auto& e) { return e.id == event; });
}

}  // namespace

// ---- the store ------------------------------------------------------------------

bool PreviewProgress::_commit(SaveDocument) { return false; }

// ---- the game ---------------------------------------------------------------------

PreviewGame::PreviewGame(LevelDocument level, int number, GameServices services)
    : Game(std::make_unique<PreviewProgress>(), std::move(services)),
      authored(std::move(level)),
      authored_number(number) {}

void PreviewGame::start() {
  // None of the game's own start-up: no window title, no entry story, no
  // level reading, no rebuild of its own. The preview builds the page.
  progress = std::make_unique<PreviewProgress>();
  if (ui::Control* p = parent()) set_size(p->size());
  _setup_field_rendering();
  part_definitions = Campaign::ordered_shop_definitions();
}

LevelDocument PreviewGame::field_level(int number) const {
  if (has_authored()) return authored;
  return Game::field_level(number);
}

bool PreviewGame::_field_uses_blueprint() const {
  if (has_authored()) return json::string_or(authored.data, "theme", "") == "blueprint";
  return Game::_field_uses_blueprint();
}

std::string PreviewGame::_field_heading() const {
  if (has_authored() && authored_number == 0) return LevelData::localized_title(authored, language());
  return Game::_field_heading();
}

std::string PreviewGame::_phrase(int number, std::string_view step, std::string fallback) const {
  if (!has_authored()) return Game::_phrase(number, step, std::move(fallback));
  if (step == "title") fallback = LevelData::localized_title(authored, language());
  const Json* dialogue = json::find(authored.data, "dialogue");
  if (!dialogue || !dialogue->is_object()) return DialogueData::line(DialogueData::empty(), step, language(), fallback);
  return DialogueData::line(*dialogue, step, language(), fallback);
}

// ---- the overlay ------------------------------------------------------------------

PreviewOverlay::PreviewOverlay() { mouse_filter = ui::MouseFilter::ignore; }

void PreviewOverlay::display_line(const Json& line, const std::string& locale, const std::string& primary,
                                  const std::string& next, const std::string& close, bool last,
                                  const std::string& background) {
  // One line played as the whole story reads the close prompt; played as
  // the first of two it reads the next prompt.
  std::vector<Json> lines{line};
  if (!last) lines.push_back(line);
  play(std::move(lines), locale, primary, next, close, background);
  show();
}

void PreviewOverlay::display_empty(const std::string& background) {
  set_background(background);
  if (_bubble) _bubble->hide();
  for (ui::PictureRect* p : _portraits)
    if (p) p->hide();
  // "screen" shows the bare game screen; a picture shows alone.
  set_visible(_backdrop && !_backdrop->source.empty());
}

void PreviewOverlay::_show_portraits(const std::vector<Json>& cast) {
  StoryOverlay::_show_portraits(cast);
  // The frame is a still: stacked portraits stand fully shown at once.
  if (ui::Tween* t = _reveal.get()) t->advance(1.0f);
}

// ---- the preview ------------------------------------------------------------------

StoryEditorPreview::StoryEditorPreview(Services services) : _services(std::move(services)) {
  // The window's colour behind the game, as the game screen stands on it.
  viewport.background = BACKGROUND;
}

StoryEditorPreview::~StoryEditorPreview() = default;

void StoryEditorPreview::set_context(const LevelDocument& level, int number) {
  _level = level;
  _number = std::max(0, number);
  _keyed = false;
  _backdrop_key = {};
}

void StoryEditorPreview::present(const StoryDraft& draft) {
  const std::pair<std::string, std::string> key{draft.event, draft.locale};
  if (!_keyed || key != _backdrop_key || !overlay || !_game) {
    _backdrop_key = key;
    _keyed = true;
    _rebuild(draft);
  }
  PreviewOverlay* o = overlay.get();
  PreviewGame* game = _game.get();
  const auto lines = draft.lines();
  if (o && game) {
    if (draft.index < 0 || draft.index >= static_cast<long long>(lines.size())) {
      o->display_empty(draft.background());
    } else {
      const bool last = draft.index + 1 >= static_cast<long long>(lines.size());
      o->display_line(draft.line(), draft.locale, draft.default_language, game->say("next"), game->say("close"), last,
                      draft.background());
    }
  }
  ++_revision;
  viewport.request_redraw();
  if (_services.after_next_frame && !_capturing) _schedule_capture();
}

void StoryEditorPreview::_rebuild(const StoryDraft& draft) {
  if (PreviewGame* old = _game.get()) old->queue_free();
  if (PreviewOverlay* old = overlay.get()) old->queue_free();
  _game.reset();
  overlay.reset();

  const bool level_story = !_level.data.empty() || !_level.parts.empty();
  const std::string& event = draft.event;
  LevelDocument shown;
  int number = 0;
  if (level_story) {
    number = _number;
    // The reference machine shows only once the level is cleared.
    shown = event == "after_clear" ? _level : LevelData::for_player(_level);
  }
  GameServices services;
  services.make_field = _services.make_field;
  auto* game = viewport.root().add<PreviewGame>(std::move(shown), number, std::move(services));
  game->set_rect({0, 0, FRAME_SIZE.x, FRAME_SIZE.y});
  game->start();
  game->progress->profile()["language"] = draft.locale;
  ++builds;

  if (!level_story) {
    const long long journey = StoryData::journey_page_index(event);
    if (journey >= 0) {
      // The page as the player first meets it: its first level is current.
      game->page = "journey";
      game->map_page = static_cast<int>(journey);
      game->progress->profile()["completed"] = JourneyPages::first_level(journey) - 1;
    } else if (is_activity(event)) {
      game->page = "journey";
      game->map_page = 0;
    } else {
      game->page = event == StoryData::FIRST_LAUNCH ? std::string("menu") : event;
      game->level_number = event == "course" ? Campaign::LESSON_COUNT + 1 : 1;
      if (event == "trial") {
        if (const auto ramp = game->part_definitions.find("ramp"); ramp != game->part_definitions.end() && ramp->second)
          game->trial_definition = *ramp->second;
      }
    }
  } else {
    const int level = _number > 0 ? _number : Campaign::LESSON_COUNT + 1;
    game->level_number = level;
    game->map_page = (level - 1) / 10;
    game->page = Campaign::guided(level) ? "lesson" : "course";
    if (event == "after_clear" && game->page == "lesson") game->_state(level).won = true;
  }
  game->_render();
  if (level_story && event == "after_clear")
    if (FieldScreen* f = game->free_view.get()) f->show_won();
  _game = game;

  auto* o = viewport.root().add<PreviewOverlay>();
  o->z_index = Game::STORY_DEPTH;
  o->set_rect({0, 0, FRAME_SIZE.x, FRAME_SIZE.y});
  overlay = o;
}

// ---- capture ------------------------------------------------------------------------

void StoryEditorPreview::_schedule_capture() {
  _capturing = true;
  std::weak_ptr<void> life = life_token();
  _services.after_next_frame([this, life] {
    if (!life.expired()) _capture_settled();
  });
}

void StoryEditorPreview::_capture_settled() {
  // The page built by the request has settled; now the frame to keep.
  const std::uint64_t revision = _revision;
  viewport.request_redraw();
  std::weak_ptr<void> life = life_token();
  _services.after_next_frame([this, life, revision] {
    if (!life.expired()) _capture_drawn(revision);
  });
}

void StoryEditorPreview::_capture_drawn(std::uint64_t revision) {
  // No page showed the view live: it is drawn here.
  if (viewport.redraw_requested()) {
    if (gfx::Canvas* c = _services.canvas ? _services.canvas() : viewport.canvas()) viewport.render(*c);
  }
  _capturing = false;
  if (_revision != revision) {
    // Newer requests came meanwhile: only the newest state is emitted.
    _schedule_capture();
    return;
  }
  const std::string url = encode_frame(viewport.read());
  if (!url.empty()) rendered.emit(url);
}

std::string StoryEditorPreview::encode_frame(const gfx::Image& frame) {
  if (!frame.valid()) return {};
  // The frame stands on an opaque background; what the renderer's blending
  // leaves a step short of opaque is rounding, and goes.
  gfx::Image solid = frame;
  for (std::size_t i = 3; i < solid.rgba.size(); i += 4) solid.rgba[i] = 255;
  const std::string png = gfx::encode_png(gfx::resize_lanczos(solid, CAPTURE_WIDTH, CAPTURE_HEIGHT));
  if (png.empty()) return {};
  return std::string(DATA_URL_PREFIX) + base64::encode(png);
}

}  // namespace cranklet
