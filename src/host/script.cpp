/*
 * Turns a text script into steps and plays them against a running host through the same event
 * queue that real input uses. parse_script() reads the whole text first and stops at the first bad
 * line. ScriptPlayer then wakes at the end of each host frame and runs steps until one takes up
 * the frame. Input steps push SDL events that the app loop handles in a later frame, so the steps
 * after them see the result, while steps that only look at the screen share a frame. The first
 * failure ends the run with a message that lists the visible controls.
 */
#include "host/script.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/sdl_canvas.hpp"
#include "host/screen_host.hpp"
#include "platform/files.hpp"
#include "platform/float_chars.hpp"
#include "platform/text.hpp"
#include "ui/control.hpp"

namespace cranklet {

namespace {

constexpr int DEFAULT_DRAG_FRAMES = 10;
// The limit for wait and drag alike; 100000 itself is still accepted.
constexpr int MAX_FRAMES = 100000;

// A carriage return is cut only at the end, which lets scripts with Windows line endings parse.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!(s = trim(s)).empty()) {
    const auto end = s.find_first_of(" \t");
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return out;
}

bool number(std::string_view w, float& out) {
  const auto v = text::read_double(w);
  // Infinity and NaN are refused, as neither could become a position on the window.
  if (!v || !std::isfinite(*v)) return false;
  out = float(*v);
  return true;
}

bool frame_count(std::string_view w, int& out) {
  const auto v = text::parse_int(w);
  // Both ends of the range are included, so 0 passes here and drag has to refuse it on its own. A
  // failure leaves the output as it was.
  if (!v || *v < 0 || *v > MAX_FRAMES || w.starts_with('+')) return false;
  out = int(*v);
  return true;
}

// A quoted text with \" and \\ escapes, or the bare rest of the line.
bool name_argument(std::string_view rest, std::string& out, std::string& why) {
  rest = trim(rest);
  if (rest.empty()) {
    why = "a name is missing";
    return false;
  }
  // Without an opening quote the whole rest is the name, inner spaces included, as in: key Left
  // Shift.
  if (!rest.starts_with('"')) {
    out = std::string(rest);
    return true;
  }
  out.clear();
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    // Only these two pairs are escapes: "a \"b\" \n" gives a "b" \n, with the last backslash kept
    // as it is.
    if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
      out += rest[++i];
    } else if (c == '"') {
      if (!trim(rest.substr(i + 1)).empty()) {
        why = "text after the closing quote";
        return false;
      }
      return true;
    } else {
      out += c;
    }
  }
  why = "the quote is not closed";
  return false;
}

// A file name of our own making: letters, digits, '-', '_' and '.', not
// starting with a dot, so a shot never leaves its folder.
bool safe_shot_name(std::string_view n) {
  if (n.empty() || n.size() > 100 || n.front() == '.') return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

void collect(const ui::Control& c, std::vector<const ui::Control*>& out) {
  // A hidden control, or one waiting to be freed, cuts off its whole subtree. Controls without a
  // name are passed over below, but their children are still visited.
  if (!c.visible() || c.is_queued_for_free()) return;
  if (!c.accessible_name().empty()) out.push_back(&c);
  for (std::size_t i = 0; i < c.child_count(); ++i) collect(*c.child(i), out);
}

std::vector<const ui::Control*> named(const ui::Control& root, std::string_view name) {
  std::vector<const ui::Control*> all;
  collect(root, all);
  // Several controls with the same name all stay in the list, because press has to tell one match
  // from many.
  std::erase_if(all, [&](const ui::Control* c) { return c->accessible_name() != name; });
  return all;
}

}  // namespace

ScriptParse parse_script(std::string_view text) {
  ScriptParse r;
  int line_number = 0;
  // Empty text still goes through once and ends as a valid script without steps.
  while (!text.empty() || line_number == 0) {
    // Blank lines and comments count too, so the number in an error matches the line in the
    // script.
    ++line_number;
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::string_view line = trim(raw);
    if (line.empty() || line.starts_with('#')) {
      if (text.empty()) break;
      continue;
    }
    ScriptStep step;
    step.line = line_number;
    step.source = std::string(line);
    const auto w = words(line);
    const std::string_view verb = w[0];
    // The line is trimmed, so the verb starts at its first character. Names are read from this
    // rest and not from the word list, which would lose quotes around spaces and repeated spaces.
    const std::string_view rest = line.substr(verb.size());
    std::string why;
    bool good = true;
    auto numbers = [&](std::size_t from, std::size_t count, std::vector<float>& out) {
      for (std::size_t i = from; i < from + count; ++i) {
        float v = 0;
        if (i >= w.size() || !number(w[i], v)) return false;
        out.push_back(v);
      }
      return true;
    };
    std::vector<float> n;
    if (verb == "tap") {
      step.kind = ScriptStep::Kind::tap;
      good = w.size() == 3 && numbers(1, 2, n);
      if (good) step.from = {n[0], n[1]};
      else why = "tap takes X Y";
    } else if (verb == "drag") {
      step.kind = ScriptStep::Kind::drag;
      step.frames = DEFAULT_DRAG_FRAMES;
      // A count of 0 is refused because _run() divides by it. With only the four coordinates
      // given, the default count stays.
      good = (w.size() == 5 || w.size() == 6) && numbers(1, 4, n) &&
             (w.size() == 5 || (frame_count(w[5], step.frames) && step.frames > 0));
      if (good) {
        step.from = {n[0], n[1]};
        step.to = {n[2], n[3]};
      } else {
        why = "drag takes X1 Y1 X2 Y2 and a frame count above 0";
      }
    } else if (verb == "press" || verb == "expect" || verb == "shot") {
      step.kind = verb == "press" ? ScriptStep::Kind::press
                  : verb == "expect" ? ScriptStep::Kind::expect
                                     : ScriptStep::Kind::shot;
      good = name_argument(rest, step.name, why);
      if (good && step.kind == ScriptStep::Kind::shot && !safe_shot_name(step.name)) {
        good = false;
        why = "a shot name is letters, digits, '-', '_' and '.'";
      }
    } else if (verb == "key") {
      step.kind = ScriptStep::Kind::key;
      good = name_argument(rest, step.name, why);
      if (good) {
        step.key = SDL_GetKeyFromName(step.name.c_str());
        if (step.key == SDLK_UNKNOWN) {
          good = false;
          why = "no key is named \"" + step.name + "\"";
        }
      }
    } else if (verb == "text") {
      step.kind = ScriptStep::Kind::text;
      // The reason stays empty only when the opening quote is missing; otherwise name_argument()
      // has already given a more exact one.
      good = trim(rest).starts_with('"') && name_argument(rest, step.name, why);
      if (!good && why.empty()) why = "text takes a quoted text";
    } else if (verb == "back") {
      step.kind = ScriptStep::Kind::back;
      good = w.size() == 1;
      if (!good) why = "back takes nothing";
    } else if (verb == "wait") {
      step.kind = ScriptStep::Kind::wait;
      good = w.size() == 2 && frame_count(w[1], step.frames);
      if (!good) why = "wait takes a frame count";
    } else {
      good = false;
      why = "no step is called \"" + std::string(verb) + "\"";
    }
    if (!good) {
      // Steps read before the bad line stay in the result, and ok is set only at the very end, so
      // a caller has to look at ok before playing them.
      r.error = text::fill("line %s: %s: %s", {text::format_int(line_number), step.source, why});
      return r;
    }
    r.steps.push_back(std::move(step));
    if (text.empty()) break;
  }
  r.ok = true;
  return r;
}

std::vector<std::string> visible_names(const ui::Control& root) {
  std::vector<const ui::Control*> all;
  collect(root, all);
  std::vector<std::string> out;
  for (const auto* c : all) out.push_back(c->accessible_name());
  return out;
}

ScriptPlayer::ScriptPlayer(ScreenHost& host, std::vector<ScriptStep> steps, std::string shots_dir,
                           std::string script_name)
    : _host(host), _steps(std::move(steps)), _shots(std::move(shots_dir)), _script(std::move(script_name)) {
  // Follows the end of every frame and not the drawn signal: an unchanged screen is not drawn, and
  // a wait would then never count down.
  _drawn = _host.frame_ended.connect([this] { _on_drawn(); });
}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::_on_drawn() {
  if (_finished) return;
  if (_waiting > 0) {
    --_waiting;
    return;
  }
  // Runs on until a step takes the frame. For tap, expect, shot the tap ends this frame, and the
  // next one runs expect and shot together, after the tap was handled.
  while (_next < _steps.size()) {
    const ScriptStep& step = _steps[_next];
    bool consumed = false;
    // _fail() has already ended the run by now.
    if (!_run(step, consumed)) return;
    if (step.kind == ScriptStep::Kind::drag && _drag_frame >= 0) return;  // the drag goes on next frame
    ++_next;
    // When the last step takes the frame, the end of the list is noticed one frame later, so its
    // input is handled before on_end is called.
    if (consumed) return;
  }
  _finish();
}

void ScriptPlayer::_finish() {
  if (_finished) return;
  // Set before the callback, so on_end is called at most once even if something in it leads back
  // here.
  _finished = true;
  _drawn.disconnect();
  if (on_end) on_end(_failure.empty());
}

void ScriptPlayer::_fail(const ScriptStep& step, const std::string& why) {
  // This text is never empty, which is what makes _finish() report false.
  _failure = text::fill("%s, line %s: %s: %s\nvisible controls:", {_script, text::format_int(step.line), step.source, why});
  const auto names = visible_names(_host.tree().root());
  if (names.empty()) _failure += " none";
  for (const auto& n : names) _failure += "\n  " + n;
  _finish();
}

void ScriptPlayer::_push_mouse(Uint32 type, gfx::Vec2 design) {
  // SDL's mouse events carry window points, which the input adapter maps back to design units.
  // Rounding to whole points can move the spot a little: on a window of half the design's size, by
  // up to one design unit.
  const gfx::Vec2 p = _host.to_window(design);
  SDL_Event e{};
  e.type = type;
  e.button.windowID = _host.app().window() ? SDL_GetWindowID(_host.app().window()) : 0;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = int(std::lround(p.x));
  e.button.y = int(std::lround(p.y));
  SDL_PushEvent(&e);
}

void ScriptPlayer::_push_motion(gfx::Vec2 design, gfx::Vec2 previous) {
  const gfx::Vec2 p = _host.to_window(design);
  const gfx::Vec2 q = _host.to_window(previous);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = _host.app().window() ? SDL_GetWindowID(_host.app().window()) : 0;
  e.motion.which = 0;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = int(std::lround(p.x));
  e.motion.y = int(std::lround(p.y));
  // The difference is taken between rounded positions, so the steps add up to the whole way. A
  // drag from 0 to 10 points in 3 frames passes 3, 7 and 10 and reports 3, 4 and 3.
  e.motion.xrel = e.motion.x - int(std::lround(q.x));
  e.motion.yrel = e.motion.y - int(std::lround(q.y));
  SDL_PushEvent(&e);
}

void ScriptPlayer::_push_key(SDL_Keycode key) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The back key's scancode is given outright; for other keys it is looked up in the current
    // keyboard layout.
    e.key.keysym.scancode = key == SDLK_AC_BACK ? SDL_SCANCODE_AC_BACK : SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
}

bool ScriptPlayer::_run(const ScriptStep& step, bool& consumed) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::tap:
      _push_mouse(SDL_MOUSEBUTTONDOWN, step.from);
      _push_mouse(SDL_MOUSEBUTTONUP, step.from);
      consumed = true;
      return true;
    case Kind::drag: {
      // The first call only presses, and each later one moves. With 10 frames the button goes down
      // in one frame, then ten moves from 0.1 to 1.0 of the way follow, one per frame, the last of
      // them with the release: 11 frames in all.
      if (_drag_frame < 0) {
        _push_mouse(SDL_MOUSEBUTTONDOWN, step.from);
        _drag_frame = 0;
        return true;
      }
      const auto at = [&](int f) {
        const float t = float(f) / float(step.frames);
        return step.from + (step.to - step.from) * t;
      };
      ++_drag_frame;
      _push_motion(at(_drag_frame), at(_drag_frame - 1));
      if (_drag_frame >= step.frames) {
        _push_mouse(SDL_MOUSEBUTTONUP, step.to);
        _drag_frame = -1;
        consumed = true;
      }
      return true;
    }
    case Kind::press: {
      const auto found = named(_host.tree().root(), step.name);
      // Two controls of the same name fail as well, since the step could not say which one it
      // means.
      if (found.size() != 1) {
        _fail(step, found.empty() ? "no visible control is named \"" + step.name + "\""
                                  : text::fill("%s visible controls are named \"%s\"",
                                               {text::format_int(static_cast<long long>(found.size())), step.name}));
        return false;
      }
      // The middle of what shows of it.
      const auto& root = _host.tree().root();
      // With a root of 480 x 920, a control at (100, 900) of size 200 x 60 is cut to a height of
      // 20, so the press lands at (200, 910). Its own middle, at 930, would be outside the window.
      gfx::Rect r = found[0]->global_rect().intersection({0, 0, root.size().x, root.size().y});
      if (r.empty()) {
        _fail(step, "the control named \"" + step.name + "\" lies outside the window");
        return false;
      }
      _push_mouse(SDL_MOUSEBUTTONDOWN, r.center());
      _push_mouse(SDL_MOUSEBUTTONUP, r.center());
      consumed = true;
      return true;
    }
    case Kind::key:
      _push_key(step.key);
      consumed = true;
      return true;
    case Kind::back:
      _push_key(SDLK_AC_BACK);
      consumed = true;
      return true;
    case Kind::text: {
      // SDL's text event holds at most 31 bytes: whole characters go in
      // pieces that fit.
      std::string_view rest = step.name;
      while (!rest.empty()) {
        // A UTF-8 continuation byte right after the cut means the cut splits a character, so it
        // moves back. Twenty two-byte letters are 40 bytes: the cut at 31 moves to 30, fifteen
        // letters go first and five follow in a second event.
        std::size_t n = std::min<std::size_t>(rest.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::copy_n(rest.data(), n, e.text.text);
        e.text.text[n] = '\0';
        SDL_PushEvent(&e);
        rest.remove_prefix(n);
      }
      consumed = true;
      return true;
    }
    // wait 3, met at the end of frame 5, leaves 2 to count: frames 6 and 7 use them up and the
    // next step runs in frame 8. wait 0 takes no frame, so the next step runs at once.
    case Kind::wait:
      // This frame counts as the first.
      _waiting = std::max(0, step.frames - 1);
      consumed = step.frames > 0;
      return true;
    case Kind::shot: {
      // Fetched anew for each shot, since resize_headless() replaces the canvas.
      auto* canvas = _host.headless_canvas();
      if (!canvas) {
        _fail(step, "shots need the headless canvas (--headless)");
        return false;
      }
      if (_shots.empty()) {
        _fail(step, "no folder for shots was given (--shots DIR)");
        return false;
      }
      if (auto made = files::make_directories(_shots); !made) {
        _fail(step, made.error);
        return false;
      }
      // The extension is added to whatever name was given: menu becomes menu.png, and menu.png
      // becomes menu.png.png.
      const std::string file = files::join(_shots, step.name + ".png");
      if (!canvas->save_png(file)) {
        _fail(step, "could not write " + file);
        return false;
      }
      return true;
    }
    case Kind::expect: {
      // One match is enough and several are fine, unlike for press. The check is made once, so a
      // control that appears later needs a wait before this step.
      if (named(_host.tree().root(), step.name).empty()) {
        _fail(step, "no visible control is named \"" + step.name + "\"");
        return false;
      }
      return true;
    }
  }
  return true;
}

}  // namespace cranklet
