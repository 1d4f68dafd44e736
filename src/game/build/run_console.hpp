#pragma once
// The control strip under the field of every build surface: a dark test
// deck (timeline, clock, previous, play/pause, next, stop) that drives a
// TestPlayer, and the launch button under its hinged glass cover, which
// only calls back into its owner. Texts come through a callable (strings
// key -> text), so the game speaks the player's language and the workshop
// Russian. A refresh on the player's `changed` updates the controls in
// place and builds nothing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/signal.hpp"
#include "simulation/test_player.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/slider.hpp"

namespace cranklet {

using Words = std::function<std::string(std::string_view key)>;

// The launch button: a red push button under a glass cover.
class LaunchButton : public ui::Button {
 public:
  bool opened = false;  // the cover is up
  std::string caption;  // drawn on the button ("run" in upper case)
  std::string label;    // under the button ("run_level" in upper case)

  void draw(gfx::Canvas& canvas) override;
};

class RunConsole : public ui::Control {
 public:
  static constexpr float LAUNCH_WIDTH = 92;
  static constexpr float GAP = 7;
  static constexpr float SLIDER_X = 66;
  static constexpr float BUTTON_HEIGHT = 44;
  static constexpr float BUTTON_RISE = 52;  // the buttons' top above the lower edge

  RunConsole();

  // Builds the console in `bounds` (the parent's coordinates) and shows
  // `test` (none: no test player). Connects to the player's `changed` for as
  // long as the console lives, and refreshes once.
  void present(const ui::Rect& bounds, Words labels, TestPlayer* test, std::function<void()> toggle,
               std::function<void()> stop, std::function<void()> launch, bool keep_open, bool may_launch,
               bool may_test);

  LaunchButton* launch_button = nullptr;
  TestPlayer* player = nullptr;
  ui::Button* toggle_button = nullptr;
  ui::Button* back_button = nullptr;
  ui::Button* next_button = nullptr;
  ui::Button* stop_button = nullptr;
  ui::Slider* timeline = nullptr;
  ui::Label* time = nullptr;
  ui::Label* title = nullptr;
  bool can_test = false;
  Words words;

  // The player opened the launch cover (a press on the shut cover).
  Signal<> cover_opened;

  // Lifts the cover (or lets it fall) without a press, as when the owner
  // rebuilds the console and the player's cover must stay as it was.
  void set_cover_open(bool open);

  // Updates the controls from the player.
  void refresh();
  void draw(gfx::Canvas& canvas) override;

  // Upper case of the game's three languages.
  static std::string upper(std::string_view text);
  static std::string clock_text(double seconds);

 private:
  std::string _say(std::string_view key) const { return words ? words(key) : std::string(key); }
  void _press_launch();

  std::function<void()> _launch;
  bool _keep_open = false;
  ScopedConnection _changed;
};

}  // namespace cranklet
