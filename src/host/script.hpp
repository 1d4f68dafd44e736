#pragma once
// The scripted driver: plays a script of input steps on a screen host, one
// step per line, through real SDL events, the input adapter and the router,
// so a screen is tested as a player works it. Coordinates are design units.
//
//   tap X Y                   press and release at the point
//   drag X1 Y1 X2 Y2 [FRAMES] press, move over FRAMES frames (10), release
//   press NAME                tap the one visible control named NAME
//   key NAME                  press and release a key by its SDL name
//   text "…"                  typed text (\" and \\ escape)
//   back                      the platform's back request
//   wait FRAMES               let frames pass
//   shot NAME                 write the last drawn frame as NAME.png
//   expect NAME               a visible control is named NAME
//
// Blank lines and lines starting with '#' are skipped. A name is the rest
// of the line, or a quoted text. Steps run at the end of a frame, after its
// drawing; an input step's events are handled in the next frame, so the
// step after it sees that frame drawn.
#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.hpp"
#include "platform/signal.hpp"

namespace cranklet::ui {
class Control;
}

namespace cranklet {

class ScreenHost;

struct ScriptStep {
  enum class Kind { tap, drag, press, key, text, back, wait, shot, expect };
  Kind kind = Kind::wait;
  int line = 0;
  std::string source;  // the line as written
  gfx::Vec2 from;
  gfx::Vec2 to;
  int frames = 0;
  std::string name;  // press, shot, expect; the text of text
  SDL_Keycode key = SDLK_UNKNOWN;
};

struct ScriptParse {
  bool ok = false;
  std::vector<ScriptStep> steps;
  std::string error;  // "line N: ..." when not ok
};

ScriptParse parse_script(std::string_view text);

// The accessible names of the visible controls, in tree order.
std::vector<std::string> visible_names(const ui::Control& root);

class ScriptPlayer {
 public:
  // Shots go into the folder (made when missing); "" refuses shot steps.
  ScriptPlayer(ScreenHost& host, std::vector<ScriptStep> steps, std::string shots_dir, std::string script_name);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  bool finished() const { return _finished; }
  bool failed() const { return !_failure.empty(); }
  // The whole failure report: the step, its line, what went wrong and the
  // names of the visible controls.
  const std::string& failure() const { return _failure; }
  // Heard once, when the last step has run or a step failed.
  std::function<void(bool ok)> on_end;

 private:
  void _on_drawn();
  // Runs the step; false when it failed. `consumed` says whether the step
  // waits for the next frame.
  bool _run(const ScriptStep& step, bool& consumed);
  void _fail(const ScriptStep& step, const std::string& why);
  void _finish();
  void _push_mouse(Uint32 type, gfx::Vec2 design);
  void _push_motion(gfx::Vec2 design, gfx::Vec2 previous);
  void _push_key(SDL_Keycode key);

  ScreenHost& _host;
  std::vector<ScriptStep> _steps;
  std::string _shots;
  std::string _script;
  std::size_t _next = 0;
  int _waiting = 0;
  int _drag_frame = -1;  // frames into the drag in progress, -1 when none
  bool _finished = false;
  std::string _failure;
  ScopedConnection _drawn;
};

}  // namespace cranklet
