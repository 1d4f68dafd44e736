#pragma once
// The game frame beside the story form: the selected line of a story draft
// as the game shows it, over the game screen the story plays on. A stripped
// game screen runs in an off-screen view of its own, with a save store that
// never writes and a story overlay that shows one line and takes no input.
//
// Building a game page is the expensive step, so it happens only when the
// event or the edited language changes (or after a new context); every other
// change replaces only what the overlay shows. The view draws once per
// request and never by itself.
//
// Where a page cannot show the view's picture (the browser's story form),
// each finished frame is captured, scaled to 390 x 780 and handed on as a
// PNG data URL. At most one capture is under way; requests that come while
// it runs are folded into one more capture of the newest state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "game/story_overlay.hpp"
#include "model/level_data.hpp"
#include "platform/signal.hpp"
#include "ui/offscreen_view.hpp"
#include "workshop/story_draft.hpp"

namespace cranklet {

// A save store with no file: it reads nothing, starts from a fresh document
// with its one default profile, and refuses every commit, so nothing the
// preview's screens try to store reaches the player's save.
class PreviewProgress : public Progress {
 public:
  PreviewProgress() : Progress("") {}
  bool _commit(SaveDocument next) override;
};

// The game screen of the preview: the authored level (when one is set)
// stands in for the campaign's on the field pages, and nothing of the
// game's own start-up or arrival runs.
class PreviewGame : public Game {
 public:
  PreviewGame(LevelDocument level, int number, GameServices services);

  // The level shown ({} for the entry story) and its journey level number
  // (0 for none).
  LevelDocument authored;
  int authored_number = 0;
  bool has_authored() const { return !authored.data.empty() || !authored.parts.empty(); }

  void start() override;
  void _present_entry() override {}
  LevelDocument field_level(int number) const override;
  bool _field_uses_blueprint() const override;
  std::string _field_heading() const override;
  std::string _phrase(int number, std::string_view step, std::string fallback = "") const override;
};

// One line of a story, as the game shows it, with no input and no fade.
class PreviewOverlay : public StoryOverlay {
 public:
  PreviewOverlay();
  // The line with its prompt: the close caption when it is the event's
  // last line, else the next caption.
  void display_line(const Json& line, const std::string& locale, const std::string& primary,
                    const std::string& next, const std::string& close, bool last, const std::string& background);
  // The event's background alone: no bubble, no portraits; the overlay
  // shows only when the background is a picture.
  void display_empty(const std::string& background);
  void _show_portraits(const std::vector<Json>& cast) override;
};

class StoryEditorPreview : public Trackable {
 public:
  static constexpr ui::Vec2 FRAME_SIZE{480, 960};
  static constexpr int CAPTURE_WIDTH = 390;
  static constexpr int CAPTURE_HEIGHT = 780;
  static constexpr std::string_view DATA_URL_PREFIX = "data:image/png;base64,";
  static constexpr gfx::Color BACKGROUND = gfx::Color::rgb(0x2b3a2f);

  struct Services {
    // Makes the preview game's field screens: the game's own hosting (a
    // plain stand-in when empty).
    std::function<FieldScreen*(Game&, ui::Control& parent, const FieldRequest&)> make_field;
    // Runs a call once after the next frame of the app is drawn. Given (the
    // web build), every request is followed by a capture and `rendered`.
    std::function<void(std::function<void()>)> after_next_frame;
    // The canvas a capture draws the view on when no page has drawn it.
    std::function<gfx::Canvas*()> canvas;
  };

  explicit StoryEditorPreview(Services services = {});
  ~StoryEditorPreview();

  // The level whose story is edited ({} for the entry story) and its
  // journey level number (0 for none); the next request rebuilds.
  void set_context(const LevelDocument& level, int number);
  // Shows the draft's selected line (or its event's empty scene).
  void present(const StoryDraft& draft);

  ui::OffscreenView viewport{FRAME_SIZE};
  ui::Handle<PreviewOverlay> overlay;
  ui::Handle<PreviewGame> _game;
  // A finished frame: DATA_URL_PREFIX and the base64 text of a PNG.
  Signal<std::string> rendered;

  std::uint64_t _revision = 0;
  bool _capturing = false;
  // Preview games built so far (a rebuild makes one).
  int builds = 0;

  // The captured frame as a data URL: the view's pixels scaled and encoded;
  // "" when there are none.
  static std::string encode_frame(const gfx::Image& frame);

 private:
  void _rebuild(const StoryDraft& draft);
  void _schedule_capture();
  void _capture_settled();
  void _capture_drawn(std::uint64_t revision);

  Services _services;
  LevelDocument _level;
  int _number = 0;
  // The [event, language] the current game was built for.
  std::pair<std::string, std::string> _backdrop_key;
  bool _keyed = false;
};

class Workshop;

// Gives the workshop its frame renderer: on the first story page opened a
// preview of its own is made with these services; the native story editor
// shows its live picture, and its captured frames (web builds) go to the
// workshop's story page.
void use_story_preview(Workshop& workshop, StoryEditorPreview::Services services);

}  // namespace cranklet
