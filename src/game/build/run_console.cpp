/*
 * Builds the test deck and the launch button, and keeps them in step with a test player. present
 * drops the old children, makes new ones and wires their presses to player seeks or to the owner's
 * callbacks. It then hooks the player's changed signal to refresh, which copies the player's state
 * back into the controls, so a press reaches the screen by way of the player. The launch button
 * runs through _press_launch, which decides between lifting the cover and launching. Until present
 * has run, refresh and set_cover_open return without effect, as their controls are null.
 */
#include "game/build/run_console.hpp"

#include <cmath>
#include <cstdio>

#include "canvas/canvas.hpp"
#include "field/garage_ui.hpp"
#include "platform/float_chars.hpp"

namespace cranklet {

namespace {

using field::GarageUi;
using gfx::Color;

// DECK is also the colour that dress mixes disabled faces and texts towards, so they sink into the
// strip.
constexpr Color DECK = Color::rgb(0x26312d);
constexpr Color DECK_EDGE = Color::rgb(0x141b18);
constexpr Color DECK_BUTTON = Color::rgb(0x3b4a44);
constexpr Color PLAY = Color::rgb(0x3f9c8c);
constexpr Color LAUNCH_RED = Color::rgb(0xd8402f);
constexpr Color LAUNCH_RIM = Color::rgb(0x8c2118);
constexpr Color GLASS{0.45f, 0.78f, 0.76f, 0.42f};
constexpr Color GLASS_EDGE{0.78f, 0.95f, 0.93f, 0.85f};
constexpr Color HINGE = Color::rgb(0x8f969a);

// One code point's upper case for Latin, Turkish and Russian letters.
char32_t upper_of(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // The Russian letters а to я lie 0x20 above their capitals: 0x44f becomes 0x42f.
  if (c >= 0x430 && c <= 0x44f) return c - 0x20;
  // This row, with ё in it, lies 0x50 above its capitals: ё at 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45f) return c - 0x50;
  // These letters have no shared distance to their capitals. The dotless ı becomes the plain ASCII
  // I, so a two-byte letter can turn into one byte.
  switch (c) {
    case U'ç': return U'Ç';
    case U'ğ': return U'Ğ';
    case U'ı': return U'I';
    case U'ö': return U'Ö';
    case U'ş': return U'Ş';
    case U'ü': return U'Ü';
    default: return c;
  }
}

// The lead byte carries the sequence length in its high bits and each following byte holds six
// bits. Ж, 0x416, gives 0xd0 (0xc0 | 0x10) and then 0x96 (0x80 | 0x16).
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xc0 | (c >> 6));
    out += char(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += char(0xe0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3f));
    out += char(0x80 | (c & 0x3f));
  } else {
    out += char(0xf0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3f));
    out += char(0x80 | ((c >> 6) & 0x3f));
    out += char(0x80 | (c & 0x3f));
  }
}

// A deck button: the glyph, with an ink bar beside it on the step buttons
// (-1 on the left, +1 on the right).
class DeckButton : public ui::Button {
 public:
  DeckButton(std::string glyph, int bar) : ui::Button(std::move(glyph)), _bar(bar) {}
  void draw(gfx::Canvas& canvas) override {
    ui::Button::draw(canvas);
    if (_bar == 0) return;
    const gfx::Vec2 mid = size() * 0.5f;
    // The bar's centre is 11 from the middle, so -1 covers mid.x - 12.5 to mid.x - 9.5 and +1
    // mirrors it.
    const float x = mid.x + float(_bar) * 11;
    Color ink = GarageUi::CREAM;
    // The bar is drawn here and not as button text, so text_disabled does not reach it and it
    // needs its own fading.
    if (disabled()) ink = ink.faded(0.45f);
    canvas.draw_rect({x - 1.5f, mid.y - 8, 3, 16}, tinted(ink));
  }

 private:
  int _bar;
};

gfx::StyleBox deck_style(Color face, float radius = 8) {
  gfx::StyleBox s;
  s.background = face;
  s.border = DECK_EDGE;
  s.set_border(2);
  s.set_radius(radius);
  return s;
}

// Derives the look of each state from one face colour: lighter on hover, darker when pressed,
// mixed 60 per cent into the deck when disabled.
void dress(ui::Button& b, Color face) {
  b.style_normal = deck_style(face);
  b.style_hover = deck_style(face.lightened(0.14f));
  b.style_pressed = deck_style(face.darkened(0.14f));
  b.style_disabled = deck_style(face.blended(DECK, 0.6f));
  b.style_focus = deck_style(gfx::colors::transparent);
  // Focus is an outline only. A filled centre would hide the face underneath.
  b.style_focus.draw_center = false;
  b.style_focus.border = GarageUi::CREAM;
  b.text_color = b.text_hover = b.text_pressed = GarageUi::CREAM;
  b.text_disabled = GarageUi::CREAM.blended(DECK, 0.6f);
  b.pointing_cursor = true;
  b.padding = 2;
}

void set_tip(ui::Button& b, const std::string& text) {
  b.tooltip = text;
  b.accessibility_name = text;
}

}  // namespace

std::string RunConsole::upper(std::string_view text) {
  std::string out;
  // None of the mappings gives a longer encoding than its input, so the input size is enough room.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xd1 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x8f matches no case and gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte, or a sequence cut off by the end of the text, moves on by a single byte, so
    // the loop still ends and nothing is read past the end.
    if (n == 0 || i + std::size_t(n) > text.size()) {
      out += text[i++];  // not UTF-8: kept as it is
      continue;
    }
    // The mask removes the length bits, then each further byte adds six. For я, bytes 0xd1 0x8f:
    // 0x11 << 6 is 0x440, and with 0x0f it makes 0x44f.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    append_utf8(out, upper_of(cp));
    i += std::size_t(n);
  }
  return out;
}

std::string RunConsole::clock_text(double seconds) {
  // llround has no defined result for NaN or infinity, so those show as 0.0.
  if (!std::isfinite(seconds)) seconds = 0;
  char buffer[32];
  // One decimal, rounded half away from zero, without the locale.
  const long long tenths = std::llround(seconds * 10);
  // Whole and decimal digit both come from the integer tenths: 12.34 gives 123 and "12.3". The
  // sign is written apart because -5 / 10 is 0 and would lose it; -0.5 still gives "-0.5", while
  // -0.04 rounds to 0 and gives "0.0".
  std::snprintf(buffer, sizeof buffer, "%s%lld.%lld", tenths < 0 ? "-" : "", std::llabs(tenths) / 10,
                std::llabs(tenths) % 10);
  return buffer;
}

// The strip itself takes no pointer input; its buttons and slider do.
RunConsole::RunConsole() { mouse_filter = ui::MouseFilter::ignore; }

void RunConsole::present(const ui::Rect& bounds, Words labels, TestPlayer* test, std::function<void()> toggle,
                         std::function<void()> stop, std::function<void()> launch, bool keep_open, bool may_launch,
                         bool may_test) {
  // The old children go later and not at once, because launch may rebuild this console while the
  // old launch button's press is still being handled.
  free_children_later();
  set_rect(bounds);
  words = std::move(labels);
  player = test;
  can_test = may_test;
  _launch = std::move(launch);
  _keep_open = keep_open;

  const float W = bounds.w, H = bounds.h;
  // D is the deck's width, what the launch button and the gap leave over: 361 for a width of 460.
  // draw works it out again from the control's size, so the two formulas must agree.
  const float D = W - LAUNCH_WIDTH - GAP;

  title = add<ui::Label>(upper(_say("test_run")));
  title->set_font(gfx::Font::bold_of(12));
  title->color = GarageUi::CREAM;
  title->mouse_filter = ui::MouseFilter::ignore;
  title->set_rect({10, 6, SLIDER_X - 14, 20});

  timeline = add<ui::Slider>();
  // The slider takes the width left by the title and the clock. With D at 361 it runs from 66 to
  // 308, and the clock gets 43 from 310 on; the clock's width comes out as 43 for other values of
  // D too.
  timeline->set_rect({SLIDER_X, 5, std::max(0.0f, D - 119), 22});
  timeline->accessibility_name = _say("test_time");
  timeline->value_changed.connect(*this, [this](double value) {
    // refresh sets the range to frame indices in steps of 1, so the rounded value is the frame to
    // seek to.
    if (player && player->active()) player->seek(std::llround(value));
  });

  time = add<ui::Label>("");
  time->set_font(gfx::Font::of(13));
  time->color = GarageUi::CREAM;
  time->h_align = ui::HAlign::right;
  time->mouse_filter = ui::MouseFilter::ignore;
  time->set_rect({SLIDER_X + std::max(0.0f, D - 119) + 2, 6, std::max(0.0f, D - (SLIDER_X + D - 119) - 10), 20});

  // The 15 is the left margin of 7 plus spare room on the right. With D at 361 a quarter is 86.5,
  // so the buttons are 82.5 wide and start at 7, 93.5, 180 and 266.5.
  const float quarter = (D - 15) / 4;
  auto deck_button = [&](int index, std::string glyph, int bar, Color face) {
    auto* b = add<DeckButton>(std::move(glyph), bar);
    dress(*b, face);
    b->set_font(gfx::Font::of(index == 1 ? 24 : 18));
    b->set_rect({7 + float(index) * quarter, H - BUTTON_RISE, std::max(0.0f, quarter - 4), BUTTON_HEIGHT});
    return b;
  };
  back_button = deck_button(0, "◀", -1, DECK_BUTTON);
  toggle_button = deck_button(1, "▶", 0, PLAY);
  next_button = deck_button(2, "▶", 1, DECK_BUTTON);
  stop_button = deck_button(3, "■", 0, DECK_BUTTON);
  set_tip(*back_button, _say("test_previous"));
  set_tip(*next_button, _say("test_next"));
  set_tip(*stop_button, _say("test_stop"));
  // The cursor test keeps the target from falling below frame 0, and the cast makes the
  // subtraction signed.
  back_button->pressed.connect(*this, [this] {
    if (player && player->active() && player->cursor > 0) player->seek((long long)player->cursor - 1);
  });
  // The upper limit is kept by refresh, which disables this button once the cursor reaches the
  // last frame.
  next_button->pressed.connect(*this, [this] {
    if (player && player->active()) player->seek((long long)player->cursor + 1);
  });
  // An empty callback is left unconnected, since calling an empty std::function throws.
  if (toggle) toggle_button->pressed.connect(*this, std::move(toggle));
  if (stop) stop_button->pressed.connect(*this, std::move(stop));

  launch_button = add<LaunchButton>();
  launch_button->set_rect({W - LAUNCH_WIDTH, 0, LAUNCH_WIDTH, H});
  // A new console starts from the preference, not from the former cover. An owner that wants the
  // old state back must call set_cover_open after present.
  launch_button->opened = keep_open;
  launch_button->caption = upper(_say("run"));
  launch_button->label = upper(_say("run_level"));
  launch_button->pointing_cursor = true;
  launch_button->set_disabled(!may_launch);
  set_tip(*launch_button, _say(launch_button->opened ? "run_level" : "open_launch_cover"));
  launch_button->pressed.connect(*this, [this] { _press_launch(); });

  // Must come before the null test: with no new player nothing would replace the old connection,
  // and the former player would go on calling refresh.
  _changed.disconnect();
  if (player) _changed = player->changed.connect(*this, [this] { refresh(); });
  refresh();
}

// Does not emit cover_opened, which stands for a press on the shut cover.
void RunConsole::set_cover_open(bool open) {
  if (!launch_button) return;
  launch_button->opened = open;
  set_tip(*launch_button, _say(open ? "run_level" : "open_launch_cover"));
}

// With keep_open off, the first press lifts the cover and emits cover_opened, and the second shuts
// it and launches. With keep_open on the cover stays up, so each press launches.
void RunConsole::_press_launch() {
  if (!launch_button) return;
  std::function<void()> launch;
  if (launch_button->opened) {
    // The cover falls shut again unless the preference keeps it up.
    launch_button->opened = _keep_open;
    // Launching works on a local copy, because a rebuild inside the call assigns _launch anew and
    // would destroy the function while it runs. For the same reason the tip is set before the call
    // and no member is used after it.
    launch = _launch;
  } else {
    launch_button->opened = true;
  }
  set_tip(*launch_button, _say(launch_button->opened ? "run_level" : "open_launch_cover"));
  if (launch) {
    launch();  // may rebuild the owner's controls, this console included
  } else {
    cover_opened.emit();
  }
}

void RunConsole::refresh() {
  if (!timeline) return;
  // No player and an inactive player are treated alike: slider at 0, clock at 0.0, stepping and
  // stop disabled.
  const bool test = player && player->active();
  const std::size_t frames = test ? player->frame_count() : 0;
  // The test for zero avoids unsigned wrap-around. 120 frames give 119.
  const std::size_t last = frames > 0 ? frames - 1 : 0;
  // The range spans at least 0 to 1, so a test with no frame or one frame does not give the slider
  // an empty range.
  timeline->set_range(0, double(std::max<std::size_t>(1, last)));
  timeline->set_step(1);
  timeline->set_value(test ? double(player->cursor) : 0.0);
  // The slider can be dragged only in a paused test with at least two frames.
  timeline->editable = test && !player->playing && frames > 1;
  timeline->mouse_filter = ui::MouseFilter::stop;

  back_button->set_disabled(!test || player->cursor == 0);
  next_button->set_disabled(!test || player->cursor >= last);
  stop_button->set_disabled(!test);
  // Without a running test can_test alone decides; an ended test also blocks the button, as there
  // is nothing left to resume.
  toggle_button->set_disabled(!can_test || (test && player->ended));
  const bool playing = test && player->playing;
  toggle_button->set_text(playing ? "Ⅱ" : "▶");
  // Three states share the button: playing offers pause, a paused test resume, and no test run.
  set_tip(*toggle_button, _say(playing ? "test_pause" : test ? "test_resume" : "test_run"));

  std::string pattern = _say("test_seconds");
  const std::string seconds = clock_text(test ? player->clock : 0.0);
  const auto at = pattern.find("%s");
  // The time is put in by search and not by a printf call, so other percent signs in a translation
  // do no harm. A pattern without %s shows the bare number.
  time->set_text(at == std::string::npos ? seconds : pattern.replace(at, 2, seconds));
}

void RunConsole::draw(gfx::Canvas& canvas) {
  const float D = size().x - LAUNCH_WIDTH - GAP;
  // At a width of 99 or less the launch button and gap leave no deck to paint.
  if (D <= 0) return;
  gfx::StyleBox deck = deck_style(DECK, 12);
  deck.shadow = GarageUi::SHADOW;
  deck.shadow_size = 4;
  deck.shadow_offset = {0, 3};
  canvas.draw_style_box({0, 0, D, size().y}, deck);
}

void LaunchButton::draw(gfx::Canvas& canvas) {
  const float w = size().x;
  const gfx::Vec2 centre{w / 2, 35};
  // The radius is 28 at the usual width of 92 and shrinks once the button is narrower than 72.
  const float r = std::min(28.0f, w / 2 - 8);
  // Nearly every colour passes through here, so disabling greys panel, button and glass together.
  auto tone = [this](Color c) { return tinted(disabled() ? c.tinted(Color{0.66f, 0.66f, 0.66f, 1}) : c); };
  // The panel the button sits in.
  canvas.draw_rounded_rect({0, 0, w, size().y}, 12, tone(Color::rgb(0x30231c)));
  canvas.draw_rounded_rect({3, 3, w - 6, size().y - 6}, 10, tone(Color::rgb(0x4a382c)));
  // The push button: a darker rim, the face, a small highlight.
  const bool down = looks_pressed();
  canvas.draw_circle(centre + gfx::Vec2{0, 2}, r + 3, tone(Color{0, 0, 0, 0.35f}));
  canvas.draw_circle(centre, r + 2, tone(LAUNCH_RIM));
  canvas.draw_circle(centre + gfx::Vec2{0, down ? 1.5f : 0}, r - 2, tone(down ? LAUNCH_RED.darkened(0.12f) : LAUNCH_RED));
  canvas.draw_circle(centre + gfx::Vec2{-r * 0.35f, -r * 0.4f}, r * 0.22f, tone(Color{1, 1, 1, 0.35f}));
  // Hinge blocks at the top.
  canvas.draw_rect({centre.x - r + 2, 2, 10, 5}, tone(HINGE));
  canvas.draw_rect({centre.x + r - 12, 2, 10, 5}, tone(HINGE));
  // At a width of 92 the shut glass is 66 by 70 from (13, 5). It reaches down to 75, past the rim,
  // which ends at 65.
  if (!opened) {
    // The shut glass cover with its glints and latch plate.
    const gfx::Rect glass{centre.x - r - 5, 5, 2 * r + 10, 2 * r + 14};
    canvas.draw_rounded_rect(glass, 10, tone(GLASS));
    gfx::StyleBox edge;
    edge.draw_center = false;
    edge.border = GLASS_EDGE;
    edge.set_border(2);
    edge.set_radius(10);
    canvas.draw_style_box(glass, edge);
    canvas.draw_line({glass.x + 8, glass.y + 12}, {glass.x + 18, glass.y + 6}, tone(Color{1, 1, 1, 0.7f}), 2);
    canvas.draw_line({glass.x + 8, glass.y + 20}, {glass.x + 26, glass.y + 8}, tone(Color{1, 1, 1, 0.45f}), 2);
    canvas.draw_rect({centre.x - 8, glass.y + glass.h - 5, 16, 6}, tone(HINGE));
  } else {
    // Flipped up: only a narrow strip of the glass shows above the button.
    const gfx::Rect strip{centre.x - r - 5, 0, 2 * r + 10, 6};
    canvas.draw_rounded_rect(strip, 3, tone(GLASS.with_alpha(0.7f)));
    canvas.draw_rect({strip.x, strip.y + strip.h - 1.5f, strip.w, 1.5f}, tone(GLASS_EDGE));
  }
  // The caption last, readable through the glass.
  const gfx::Font font = gfx::Font::bold_of(13);
  const auto m = canvas.measure_text(caption, font);
  const gfx::Vec2 at{centre.x - m.width / 2, centre.y - canvas.line_height(font) / 2};
  // Four dark copies, each one unit off, form an outline that keeps the cream caption legible on
  // both glass and red.
  for (gfx::Vec2 d : {gfx::Vec2{-1, 0}, gfx::Vec2{1, 0}, gfx::Vec2{0, -1}, gfx::Vec2{0, 1}})
    canvas.draw_text(caption, at + d, font, tone(LAUNCH_RIM.darkened(0.3f)));
  canvas.draw_text(caption, at, font, tone(GarageUi::CREAM));
  const gfx::Font small = gfx::Font::bold_of(10);
  const auto lm = canvas.measure_text(label, small);
  canvas.draw_text(label, {w / 2 - lm.width / 2, size().y - 20}, small, tone(GarageUi::CREAM));
}

}  // namespace cranklet
