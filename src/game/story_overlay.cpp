/*
 * Plays a list of story lines as a layer over the page. play() stores lines and captions,
 * set_background() builds the controls once and picks the backdrop, and _show_line() fills
 * portraits, speaker, body and prompt for the line at _index. Filling only queues a layout;
 * layout() then measures the text and places the bubble, and the portraits above it. _input()
 * turns events into scrolling, kept in _scroll, or into _advance(). Advancing past the last line
 * sets _closing, and input is then swallowed without effect until play() starts again.
 */
#include "game/story_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "field/garage_ui.hpp"
#include "host/rich_text.hpp"
#include "model/story_data.hpp"
#include "model/story_markup.hpp"
#include "model/story_portrait_layout.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr gfx::Color FRAME = gfx::Color::rgb(0x27312a);
constexpr gfx::Color LABEL = gfx::Color::rgb(0x754121);
constexpr gfx::Color SHADE{0.08f, 0.05f, 0.03f, 1};
constexpr float BAR = 6;

class Fill : public ui::Control {
 public:
  explicit Fill(gfx::Color c) : colour(c) { mouse_filter = ui::MouseFilter::ignore; }
  // Left open to change, since set_background() sets the alpha of the shade through it.
  gfx::Color colour;
  void draw(gfx::Canvas& canvas) override { canvas.draw_rect({0, 0, size().x, size().y}, tinted(colour)); }
};

// The body's window: clips the text and draws its scrollbar when it overflows.
class BodyClip : public ui::Control {
 public:
  explicit BodyClip(const StoryOverlay& owner) : _owner(owner) {
    mouse_filter = ui::MouseFilter::ignore;
    clip_contents = true;
  }
  void draw_over(gfx::Canvas& canvas) override {
    const float range = _owner.scroll_range();
    if (range <= 0) return;
    // The thumb takes the visible share of the text, but at least 20. With h = 100 and range = 100
    // it is 50 high, and at full scroll y is 50, so it ends exactly at the foot of the track.
    const float h = size().y, thumb = std::max(20.0f, h * h / (h + range));
    const float y = (h - thumb) * (_owner.scroll_offset() / range);
    canvas.draw_rounded_rect({size().x - BAR, 0, BAR, h}, BAR / 2, tinted(LABEL.faded(0.2f)));
    canvas.draw_rounded_rect({size().x - BAR, y, BAR, thumb}, BAR / 2, tinted(LABEL.faded(0.8f)));
  }

 private:
  // Offset and range are read from the overlay at each draw, so the bar holds no copy that could
  // go stale.
  const StoryOverlay& _owner;
};

}  // namespace

StoryOverlay::StoryOverlay() {
  mouse_filter = ui::MouseFilter::stop;
  set_fill_parent(true);
  input_hook.connect(*this, [this](ui::InputEvent& e) { _input(e); });
}

void StoryOverlay::_build() {
  // _bubble doubles as the mark that everything is built, so repeated calls add nothing twice.
  if (_bubble) return;
  // The order of adding is the stacking order: backdrop, shade, portraits, then the bubble that
  // hides the portraits' feet.
  _frame = add<Fill>(FRAME);
  _backdrop = _frame->add<ui::PictureRect>(ui::PictureSource{}, true);
  _backdrop->mouse_filter = ui::MouseFilter::ignore;
  _frame->clip_contents = true;
  _shade = add<Fill>(SHADE);
  for (auto& p : _portraits) {
    p = add<ui::PictureRect>();
    p->mouse_filter = ui::MouseFilter::ignore;
    p->hide();
  }
  _bubble = GarageUi::panel(*this, {0, 0, 10, 10}, GarageUi::CREAM, 16);
  _speaker = GarageUi::text(*_bubble, {0, 0, 10, 10}, "", 21, LABEL);
  _speaker->set_font(gfx::Font::bold_of(21));
  _clip = _bubble->add<BodyClip>(*this);
  _body = _clip->add<ui::RichLabel>();
  _body->mouse_filter = ui::MouseFilter::ignore;
  _body->set_font_size(22);
  _body->set_line_spacing(4);
  _prompt = GarageUi::text(*_bubble, {0, 0, 10, 10}, "", 17, LABEL);
  _prompt->h_align = ui::HAlign::right;
}

// Before _build() there is no shade and the answer is 0. The cast relies on _shade being created
// as a Fill.
float StoryOverlay::shade_opacity() const { return _shade ? static_cast<Fill*>(_shade)->colour.a : 0; }

void StoryOverlay::set_background(const std::string& id) {
  _build();
  _backdrop_id = id;
  std::string_view picture;
  for (const auto& [key, path] : BACKDROPS)
    if (key == id) picture = path;
  // An id that BACKDROPS doesn't list leaves picture empty: the frame is hidden, the page shows
  // through, and the shade is darker (0.61) than over a picture (0.14).
  if (picture.empty()) {
    _backdrop->source = {};
  } else {
    scenery::show(*_backdrop, picture);
  }
  _frame->set_visible(!picture.empty());
  static_cast<Fill*>(_shade)->colour.a = picture.empty() ? 0.61f : 0.14f;
  queue_layout();
}

void StoryOverlay::play(std::vector<Json> lines, std::string language, std::string default_language,
                        std::string next_caption, std::string close_caption, std::string background) {
  _lines = std::move(lines);
  _language = std::move(language);
  _default_language = std::move(default_language);
  _next_caption = std::move(next_caption);
  _close_caption = std::move(close_caption);
  _index = 0;
  _closing = false;
  // Must come before the lines below, because it builds the controls they dereference.
  set_background(background);
  _bubble->show();
  _show_line();
}

void StoryOverlay::_show_line() {
  // An empty list fills nothing in; the next tap or key then ends the story through _advance().
  if (_index >= _lines.size()) return;
  const Json& line = _lines[_index];
  const auto cast = StoryData::participants(line);
  // Kept because layout() works out the portrait slots again from it whenever the size changes.
  _cast.assign(cast.begin(), cast.end());
  _show_portraits(_cast);
  _speaker->set_text(StoryData::speaker_names(cast, _language));
  const NameAlignment align = StoryData::name_alignment(cast);
  _speaker->h_align = align == NameAlignment::left    ? ui::HAlign::left
                      : align == NameAlignment::right ? ui::HAlign::right
                                                      : ui::HAlign::center;
  const bool last = _index + 1 >= _lines.size();
  _prompt->set_text((last ? _close_caption : _next_caption) + "  ›");
  RichLabelSink sink(*_body);
  StoryMarkup::show_text(sink, StoryData::caption(line, _language, _default_language));
  _scroll = 0;
  // The height of the new text decides the height of the bubble and the room for the portraits, so
  // all of it is placed anew.
  queue_layout();
}

void StoryOverlay::_show_portraits(const std::vector<Json>& cast) {
  _reveal.kill();  // a running fade-in stops
  const auto slots = StoryPortraitLayout::slots(cast);
  bool lifted = false;
  // One slot with y above 0 is enough to count the whole group as stacked; its portraits then
  // start transparent for the fade-in.
  for (const StoryRect& s : slots) lifted = lifted || s.y > 0;
  std::vector<ui::PictureRect*> shown;
  for (std::size_t n = 0; n < _portraits.size(); ++n) {
    ui::PictureRect* p = _portraits[n];
    const std::string picture = n < cast.size() ? StoryData::portrait(cast[n]) : std::string();
    if (picture.empty()) {
      p->hide();
      continue;
    }
    p->source = GarageUi::art(picture);
    const bool right = json::string_or(cast[n], "side", "left") == "right";
    // A participant on the right is mirrored by a negative x scale. The pivot that layout() puts
    // at half the width keeps the picture in its place.
    p->set_scale({right ? -1.0f : 1.0f, 1});
    p->set_modulate(gfx::Color{1, 1, 1, lifted ? 0.0f : 1.0f});
    p->show();
    shown.push_back(p);
  }
  if (!lifted || !tree()) return;
  // Stacked portraits come in one after another, in participant order.
  _reveal = tree()->create_tween(this);
  // Steps follow each other, so three portraits take 3 × 0.11 = 0.33 seconds.
  for (ui::PictureRect* p : shown) _reveal->modulate(p, gfx::colors::white, REVEAL_SECONDS);
}

float StoryOverlay::scroll_range() const {
  if (!_body || !_clip) return 0;
  // Text 300 high in a window of 200 can scroll by 100; text that fits gives 0, which also hides
  // the bar.
  return std::max(0.0f, _body->size().y - _clip->size().y);
}

void StoryOverlay::layout() {
  if (!_bubble) return;
  const ui::Vec2 s = size();
  _frame->set_rect({0, 0, s.x, s.y});
  _backdrop->set_rect({0, 0, s.x, s.y});
  _shade->set_rect({0, 0, s.x, s.y});
  const float w = std::min(s.x - 24, 440.0f);
  const float allowance = std::clamp(s.y * 0.33f, 72.0f, 290.0f);
  // The text height depends on wrapping, so the width is set first and the height read after it.
  // The size set last is what scroll_range() measures.
  _body->set_size({w - 40, 0});
  _body->set_width(w - 40);
  const float text_h = _body->content_minimum_size().y;
  _body->set_size({w - 40, text_h});
  // At a height of 800 the allowance is 264. Text 100 high gets 103, text 400 high gets 264 and
  // scrolls.
  const float body_h = std::clamp(text_h + 3, 56.0f, allowance);
  // The 90 is 46 above the body for the speaker and 44 below it for the prompt.
  const float bubble_h = body_h + 90;
  const float x = (s.x - w) / 2, y = s.y - 20 - bubble_h;
  _bubble->set_rect({x, y, w, bubble_h});
  _speaker->set_rect({20, 12, w - 40, 28});
  _clip->set_rect({20, 46, w - 40, body_h});
  // Needs the new sizes of body and clip, so it stands after both. A shorter text pulls the offset
  // back into range.
  _scroll = std::clamp(_scroll, 0.0f, scroll_range());
  _body->set_position({0, -_scroll});
  _prompt->set_rect({20, bubble_h - 36, w - 40, 26});
  // The stage: as wide as the bubble, from 15 below the top to 9 below the
  // bubble's upper edge, so the feet stand behind it.
  const StoryRect stage{x, 15, w, std::max(0.0f, y - 6)};
  const auto slots = StoryPortraitLayout::slots(_cast);
  for (std::size_t n = 0; n < _portraits.size(); ++n) {
    if (n >= slots.size() || slots[n].empty()) continue;
    const StoryRect r = StoryPortraitLayout::bounds(slots[n], stage);
    _portraits[n]->set_rect({float(r.x), float(r.y), float(r.width), float(r.height)});
    _portraits[n]->set_pivot({float(r.width) / 2, 0});
  }
}

bool StoryOverlay::_over_body(ui::Vec2 p) const {
  if (!_clip) return false;
  const ui::Rect r = _clip->global_rect();
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

bool StoryOverlay::_on_scrollbar(ui::Vec2 p) const {
  if (scroll_range() <= 0 || !_over_body(p)) return false;
  const ui::Rect r = _clip->global_rect();
  // The strip that takes a press is 12 wide, twice the drawn bar, to make it easier to hit.
  return p.x >= r.x + r.w - BAR - 6;
}

void StoryOverlay::_scroll_by(float dy) {
  // A positive dy goes further down the text; the body itself moves up by the same amount.
  _scroll = std::clamp(_scroll + dy, 0.0f, scroll_range());
  if (_body) _body->set_position({0, -_scroll});
}

void StoryOverlay::_input(ui::InputEvent& e) {
  if (!is_visible_in_tree()) return;
  // Set before any branch, so events the overlay has no use for don't reach the page either.
  e.handled = true;
  if (_closing) return;
  if (e.kind == ui::EventKind::key) {
    // Acts on the release, so holding the key down doesn't run through several lines.
    if (!e.pressed && (e.key == ui::Key::enter || e.key == ui::Key::space)) _advance();
    return;
  }
  if (e.kind == ui::EventKind::wheel) {
    if (_over_body(e.position) && e.wheel.y != 0) _scroll_by(e.wheel.y > 0 ? -WHEEL_STEP : WHEEL_STEP);
    return;
  }
  if (e.kind == ui::EventKind::mouse_button && e.button == ui::MouseButton::left) {
    if (e.pressed) {
      _pressed = true;
      _dragged = false;
      _press_at = _last_at = e.position;
      // Where the press begins decides the whole gesture: the bar, the body or neither, even if
      // the pointer later leaves that area.
      _scrolling = _over_body(e.position);
      _on_bar = _on_scrollbar(e.position);
      return;
    }
    // _dragged stays set once the pointer has gone beyond TAP_DISTANCE, so coming back to the
    // start before release is still no tap.
    const bool tap = _pressed && !_dragged && !_on_bar && !e.canceled &&
                     std::hypot(e.position.x - _press_at.x, e.position.y - _press_at.y) <= TAP_DISTANCE;
    _pressed = _dragged = _scrolling = _on_bar = false;
    if (tap) _advance();
    return;
  }
  if (e.kind == ui::EventKind::mouse_motion && _pressed) {
    if (std::hypot(e.position.x - _press_at.x, e.position.y - _press_at.y) > TAP_DISTANCE) _dragged = true;
    const float dy = e.position.y - _last_at.y;
    // Updated before the drag threshold is passed too, so that the text doesn't jump when
    // scrolling begins.
    _last_at = e.position;
    if (_on_bar) {
      const float bar_h = _clip->size().y;
      // Pointer movement on the bar is scaled up: with a bar 100 high and a range of 300, one unit
      // moves the text by 3. The factor doesn't go below 1.
      _scroll_by(dy * std::max(1.0f, scroll_range() / std::max(1.0f, bar_h)));
    } else if (_dragged && _scrolling) {
      // The sign is turned round so that the text follows the finger.
      _scroll_by(-dy);
    }
  }
}

void StoryOverlay::_advance() {
  if (_closing) return;
  if (_index + 1 < _lines.size()) {
    ++_index;
    _show_line();
    return;
  }
  // Set before the deferred call, so another tap in the meantime can't emit completed twice.
  _closing = true;
  // The overlay may be gone when the deferred call runs; the handle then gives null and nothing is
  // emitted.
  ui::Handle<StoryOverlay> self(this);
  if (ui::UiTree* t = tree()) {
    t->call_deferred([self] {
      if (StoryOverlay* o = self.get()) o->completed.emit();
    });
  }
}

}  // namespace cranklet
