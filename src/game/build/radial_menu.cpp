/*
 * Lays out, draws and handles taps on a ring of petals around a centre disc. present() replaces
 * the whole content, lets _layout() compute the geometry and then places child icons on it;
 * drawing and hit testing read the same outlines and label rectangles, so they agree. Inner and
 * outer petals share one list split at _inner, and the outer ones show only while an inner petal
 * is expanded. A choice fires on release, if press and release hit the same target with little
 * travel between. Callbacks run through copies because they may replace the menu's content.
 */
#include "game/build/radial_menu.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/canvas.hpp"
#include "canvas/fonts.hpp"
#include "field/drawn_icons.hpp"
#include "field/garage_ui.hpp"
#include "game/build/build_picker.hpp"
#include "platform/geometry.hpp"
#include "ui/tree.hpp"

namespace cranklet {

namespace {

using field::GarageUi;
using gfx::Color;

constexpr float PI = std::numbers::pi_v<float>;
// Below this a petal has no width to lay a label in (70 petals and more).
constexpr float MIN_HALF_SPAN = 0.002f;

// Rounded up, so a lost fraction of a pixel does not push the last word onto a new line.
float caption_width(const std::string& text) {
  return std::ceil(gfx::Fonts::shared()->width(text, gfx::Font::of(RadialMenu::LABEL_FONT)));
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The two letters of "да" take
// four bytes and count as 2.
std::size_t code_points(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xc0) != 0x80;
  return n;
}

bool inside(const ui::Rect& r, ui::Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

bool in_polygon(const std::vector<ui::Vec2>& outline, ui::Vec2 p) {
  std::vector<geometry::Vec2> poly;
  poly.reserve(outline.size());
  for (ui::Vec2 v : outline) poly.push_back({v.x, v.y});
  return geometry::point_in_polygon(poly, {p.x, p.y});
}

}  // namespace

RadialMenu::RadialMenu() {
  mouse_filter = ui::MouseFilter::stop;
  z_index = 50;
}

// Centred on the game but given in the parent's coordinates. A game of 400 x 800 gives 392 x 632;
// at 400 x 500 the height would be 332, so the floor of 360 applies.
ui::Rect RadialMenu::screen_bounds(const ui::Control& game, const ui::Control& parent) {
  const ui::Vec2 size{std::min(464.0f, game.size().x - 8), std::max(360.0f, game.size().y - 168)};
  const ui::Vec2 centre = parent.to_local(game.to_global(game.size() * 0.5f));
  return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

void RadialMenu::present(const ui::Rect& bounds, std::vector<RadialChoice> entries, std::string heading,
                         std::string detail, std::function<void()> back, std::function<void(ui::Vec2)> dismiss,
                         std::string back_title, bool root_page, int expanded, std::vector<RadialChoice> outer) {
  free_children_later();
  set_rect(bounds);
  // Taken before the move empties the list. Outer petals go behind the inner ones, so an index
  // below _inner means the inner ring. An expanded index outside that ring becomes -1, which hides
  // the outer ring.
  _inner = int(entries.size());
  _choices = std::move(entries);
  for (auto& c : outer) _choices.push_back(std::move(c));
  _expanded = expanded >= 0 && expanded < _inner ? expanded : -1;
  _heading = std::move(heading);
  _detail = std::move(detail);
  _back = std::move(back);
  _dismiss = std::move(dismiss);
  _back_title = std::move(back_title);
  _root = root_page;
  accessibility_name = _heading;
  accessibility_description = _detail;
  // Forgets a press that began on the previous page, so its release cannot fire a petal of the new
  // one.
  _pressed = _hovered = NOTHING;
  _travelled = false;
  tooltip.clear();
  // Must come before _add_icons(), which places the icons by the angles and radii computed here.
  _layout();
  _add_icons();
  show();
}

bool RadialMenu::shown(int i) const { return i >= 0 && i < int(_choices.size()) && (i < _inner || _expanded >= 0); }

// The steps build on each other: angles, radii, caption box, outlines, then labels. It reads the
// control's size, so the rectangle has to be set first.
void RadialMenu::_layout() {
  const int n = int(_choices.size());
  const float w = size().x, h = size().y;
  _angles.assign(n, 0);
  _halves.assign(n, 0);
  _labels.assign(n, ui::Rect{});
  _label_lines.assign(n, {});
  _outlines.assign(n, {});
  _caption_height = code_points(_detail) < 47 ? 54 : 86;
  _center = {w / 2, h / 2};

  // Angles: two petals sit left and right, otherwise the first points up.
  const float inner_half = _inner > 0 ? std::max(std::min(PI / float(_inner) - 0.045f, 0.85f), MIN_HALF_SPAN) : 0;
  // Angles grow clockwise because y points down: four petals sit at -90, 0, 90 and 180 degrees.
  // Four get a half width of 0.74 radians, which leaves a gap of 0.09 between neighbours; with
  // three or fewer the cap of 0.85 applies.
  for (int i = 0; i < _inner; ++i) {
    _angles[i] = _inner == 2 ? (i == 0 ? PI : 0.0f) : -PI / 2 + float(i) * 2 * PI / float(_inner);
    _halves[i] = inner_half;
  }
  const int outer = n - _inner;
  if (outer > 0 && _expanded >= 0) {
    // The outer petals fan out around the expanded one. Three keep a spacing of 1.07 and sit at
    // -1.07, 0 and +1.07 from it; five are squeezed to 0.67 so that the fan does not grow further.
    const float spacing = std::min(1.07f, 3.35f / float(outer));
    for (int k = 0; k < outer; ++k) {
      _angles[_inner + k] = _angles[_expanded] + (float(k) - float(outer - 1) / 2) * spacing;
      _halves[_inner + k] = std::max(spacing / 2 - 0.02f, MIN_HALF_SPAN);
    }
  }

  float desired = 106;
  for (int i = 0; i < _inner; ++i) {
    if (_choices[i].caption.empty()) continue;
    // Solves for the radius at which the petal's chord holds the caption. The chord is taken at
    // 0.67 of the radius, where _icon_center() puts the art, hence 1.34 as twice that. A need of
    // 100 px at a half width of 0.74 asks for about 111.
    const float need = (caption_width(_choices[i].caption) + LABEL_MARGIN) / (1.34f * std::sin(_halves[i]));
    desired = std::max(desired, std::min(need, 130.0f));
  }
  // Example for 392 x 632 with a short detail, no wide captions and an expanded petal: max_radius
  // and outer_limit are 188 and inner_limit is 123. The inner radius stays at 106, and the outer
  // one, wanted at 193, is cut to 188.
  const float max_radius = std::min(w / 2 - 8, _center.y - 8);
  const float outer_limit = std::min(max_radius, std::max(178.0f, _center.y - _caption_height - 12));
  const float inner_limit = _expanded >= 0 ? outer_limit - 65 : max_radius;
  _radius = std::min({desired, 0.29f * h, inner_limit});
  _outer_radius = std::min(std::max(178.0f, _radius + 87), outer_limit);

  const float box_w = std::min(322.0f, w - 14);
  // The caption box stands 10 px above the outermost ring on show, so it moves up when a petal is
  // expanded.
  const float rim = _expanded >= 0 ? _outer_radius : _radius;
  const float bottom = _center.y - rim - 10;
  _caption_box = {_center.x - box_w / 2, bottom - _caption_height, box_w, _caption_height};

  for (int i = 0; i < n; ++i) {
    if (!shown(i)) continue;
    const bool inner_petal = i < _inner;
    const float a = _angles[i], half = _halves[i];
    const float R = inner_petal ? _radius : _outer_radius;
    const float r = inner_petal ? 34 : _radius + 8;
    const float k = inner_petal ? 0.86f : 0.95f;
    std::vector<ui::Vec2>& o = _outlines[i];
    // Runs along the outer edge and then back along the inner one, giving a closed outline of 38
    // points. The fourth power rounds the corners: the edge is drawn in by 10 px at both ends, by
    // 0.6 px a quarter of the way along and by nothing in the middle.
    for (int s = 0; s <= 18; ++s) {
      const float t = float(s) / 18;
      const float rr = R - 10 * std::pow(std::abs(2 * t - 1), 4.0f);
      const float aa = a - half + 2 * half * t;
      o.push_back(_center + ui::Vec2{std::cos(aa), std::sin(aa)} * rr);
    }
    for (int s = 18; s >= 0; --s) {
      const float t = float(s) / 18;
      const float aa = a + (-half + 2 * half * t) * k;
      o.push_back(_center + ui::Vec2{std::cos(aa), std::sin(aa)} * r);
    }
  }

  // Labels, after every art centre is known.
  const gfx::Font font = gfx::Font::of(LABEL_FONT);
  const float line = gfx::Fonts::shared()->line_height(font);
  for (int i = 0; i < n; ++i) {
    if (!shown(i) || _choices[i].caption.empty()) continue;
    const ui::Vec2 icon = _icon_center(i), art = art_center(i);
    const float dist = (icon - _center).length();
    float available = std::clamp(2 * dist * std::sin(_halves[i]) + 12, 62.0f, 142.0f);
    const float depth = i < _inner ? _radius - 34 : _outer_radius - _radius - 8;
    // In a sideways petal the depth runs along the text and limits it: with a radius of 106 that
    // is 62 px. In an upright petal the limit rises to 177, so the others decide. The 0.35 keeps
    // the divisor away from zero.
    available = std::min(available, (depth - 10) / std::max(std::abs(std::cos(_angles[i])), 0.35f));
    for (int j = 0; j < n; ++j) {
      if (j == i || !shown(j) || _choices[j].caption.empty()) continue;
      const ui::Vec2 other = art_center(j);
      const float dx = std::abs(other.x - art.x), dy = std::abs(other.y - art.y);
      // Captions on nearly the same row may each be as wide as the distance between their centres
      // less 5 px, which keeps them apart, though the limit does not drop below 56. Petals within
      // 24 px sideways count as stacked and are skipped.
      if (dy < 34 && dx > 24) available = std::min(available, std::max(56.0f, dx - 5));
    }
    const float width = std::max(0.0f, std::min(caption_width(_choices[i].caption) + LABEL_MARGIN, available));
    _label_lines[i] = gfx::Fonts::shared()->wrap(_choices[i].caption, font, std::max(1.0f, width - 10));
    const float height = std::max(20.0f, float(_label_lines[i].size()) * line + 5);
    ui::Rect rect{art.x - width / 2, art.y + 20, width, height};
    // The inner max keeps the bounds in order when the label is wider than the control; std::clamp
    // is undefined if the low bound exceeds the high one.
    rect.x = std::clamp(rect.x, 2.0f, std::max(2.0f, w - 2 - rect.w));
    rect.y = std::min(rect.y, h - 2 - rect.h);
    _labels[i] = rect;
  }
}

ui::Vec2 RadialMenu::_icon_center(int i) const {
  if (!shown(i)) return _center;
  const float a = _angles[i];
  const float d = i < _inner ? 0.67f * _radius : (_radius + 8 + _outer_radius) / 2;
  return _center + ui::Vec2{std::cos(a), std::sin(a)} * d;
}

ui::Vec2 RadialMenu::art_center(int i) const {
  ui::Vec2 c = _icon_center(i);
  // Makes room for the caption beneath: 11 px up, growing to 15 for a petal that points straight
  // down.
  if (shown(i) && !_choices[i].caption.empty()) c.y -= 11 + 4 * std::max(0.0f, std::sin(_angles[i]));
  return c;
}

std::vector<ui::Vec2> RadialMenu::outline(int i) const {
  return i >= 0 && i < int(_outlines.size()) ? _outlines[i] : std::vector<ui::Vec2>{};
}

// Adds child controls just for the icon fields; the drawn art is painted by _draw_art(). A choice
// that sets one of each gets both.
void RadialMenu::_add_icons() {
  for (int i = 0; i < int(_choices.size()); ++i) {
    if (!shown(i)) continue;
    const RadialChoice& c = _choices[i];
    const ui::Vec2 at = art_center(i);
    const ui::Rect box{at.x - 19, at.y - 19, 38, 38};
    ui::Control* icon = nullptr;
    if (!c.swatch.empty()) {
      icon = GarageUi::surface_icon(*this, box, c.swatch, c.swatch_category);
    } else if (!c.pictogram.empty()) {
      icon = GarageUi::pictogram(*this, {at.x - 17, at.y - 17, 34, 34}, c.pictogram);
    } else if (c.definition) {
      icon = BuildPicker::part_icon(*this, box, *c.definition);
    } else if (!c.obstacle.empty()) {
      icon = GarageUi::obstacle_icon(*this, box, c.obstacle);
    } else if (!c.part.empty()) {
      icon = GarageUi::part_icon(*this, box, c.part);
    }
    if (!icon) continue;
    // Without this the icon could take the tap meant for the petal under it.
    icon->mouse_filter = ui::MouseFilter::ignore;
    if (!c.enabled) BuildPicker::mute(*icon);
  }
}

// Later rules win: the warning colour replaces the ring colour, and disabled beats both. It
// returns before the hover step, so a disabled petal does not light up.
Color RadialMenu::petal_color(int i) const {
  const RadialChoice& c = _choices[i];
  Color color = i >= _inner ? CREAM : (c.active || i == _expanded) ? GOLD : SEA;
  if (c.trash || (c.category.empty() && c.icon == "×")) color = WARNING;
  if (!c.enabled) return DISABLED;
  if (i == _pressed || i == _hovered) color = color.lightened(HOVER_LIGHTEN);
  return color;
}

int RadialMenu::hit(ui::Vec2 point) const {
  // Comparisons with NaN are false, so such a point would slip past the distance checks below.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return OUTSIDE;
  const float d = (point - _center).length();
  // The centre goes first, then the labels, which may hang over a neighbouring petal and are drawn
  // above it, and the petal shapes last.
  if (d <= CENTRE_HIT) return CENTRE;
  for (int i = 0; i < int(_choices.size()); ++i)
    if (shown(i) && !_choices[i].caption.empty() && inside(_labels[i], point)) return i;
  if (_choices.empty() || d > _outer_radius) return OUTSIDE;
  for (int i = 0; i < int(_choices.size()); ++i)
    if (shown(i) && in_polygon(_outlines[i], point)) return i;
  return OUTSIDE;
}

void RadialMenu::_set_hover(int index) {
  if (index == _hovered) return;
  _hovered = index;
  tooltip = index >= 0 ? _choices[index].title : index == CENTRE ? _back_title : std::string();
}

void RadialMenu::on_hover_changed(bool hovered) {
  if (!hovered) _set_hover(NOTHING);
}

void RadialMenu::on_gui_input(ui::InputEvent& raw) {
  if (!raw.is_pointer()) return;
  const bool emulate = tree() ? tree()->router().emulate_mouse_from_touch : true;  // the engine's setting
  const auto normal = BoardGesture::pointer_event(raw, emulate);
  // Set before the check below, so a click or touch that yields no normal event still counts as
  // handled.
  if (raw.kind == ui::EventKind::mouse_button || raw.kind == ui::EventKind::touch) raw.handled = true;
  if (!normal) return;
  const ui::InputEvent& e = *normal;
  const ui::Vec2 at = e.local;
  if (e.kind == ui::EventKind::mouse_motion) {
    _set_hover(hit(at));
    // Stays set until the next press, so a finger that wanders off and comes back does not count
    // as a tap. The distance is checked again on release, for when no motion event came between.
    if (_pressed != NOTHING && (at - _press_point).length() > TAP_TRAVEL) _travelled = true;
    raw.handled = true;
    return;
  }
  raw.handled = true;
  if (e.pressed) {
    _pressed = hit(at);
    _press_point = at;
    _travelled = false;
    return;
  }
  const int pressed = _pressed;
  _pressed = NOTHING;
  if (pressed == NOTHING || e.canceled || _travelled) return;
  const int released = hit(at);
  if (released != pressed || (at - _press_point).length() > TAP_TRAVEL) return;
  if (released == OUTSIDE) {
    if (_dismiss) {
      auto dismiss = _dismiss;
      // The point is passed on in the parent's coordinates, the same ones the menu's bounds are
      // given in.
      dismiss(local_transform().apply(at));
    }
  } else if (released == CENTRE) {
    if (_back) {
      // A callback that calls present() assigns _back anew; without the copy it would destroy the
      // function while it runs.
      auto back = _back;
      back();
    }
  } else if (_choices[released].enabled && _choices[released].action) {
    auto action = _choices[released].action;  // the action may replace this menu
    action();
  }
}

void RadialMenu::_draw_art(gfx::Canvas& canvas, int i) const {
  const RadialChoice& c = _choices[i];
  const ui::Vec2 at = art_center(i);
  const Color ink = tinted(c.enabled ? INK : INK.blended(DISABLED, 0.55f));
  if (!c.category.empty()) {
    const auto found = std::find(ATLAS_KEYS.begin(), ATLAS_KEYS.end(), c.category);
    // An unknown category draws nothing and does not fall back to the other art fields.
    if (found == ATLAS_KEYS.end()) return;
    const int index = int(found - ATLAS_KEYS.begin());
    gfx::Picture atlas = canvas.load_picture(ATLAS);
    if (!atlas) return;
    // Tiles lie three to a row: index 4 is column 1, row 1.
    const ui::Rect source{float(index % 3) * ATLAS_TILE, float(index / 3) * ATLAS_TILE, ATLAS_TILE, ATLAS_TILE};
    // Switched on only when the canvas is not grey yet, so that switching it off afterwards does
    // not bring colour back to a canvas that is grey as a whole.
    const bool grey = !c.enabled && !canvas.grey();
    if (grey) canvas.set_grey(true);
    canvas.draw_picture_region(atlas, source, {at.x - 21, at.y - 21, 42, 42}, tinted(gfx::colors::white));
    if (grey) canvas.set_grey(false);
    return;
  }
  if (!c.icon.empty()) {
    const gfx::Font font = gfx::Font::bold_of(34);
    const auto m = canvas.measure_text(c.icon, font);
    canvas.draw_text(c.icon, {at.x - m.width / 2, at.y - canvas.line_height(font) / 2}, font, ink);
    return;
  }
  if (c.ruler) {
    canvas.draw_rounded_rect({at.x - 17, at.y - 6, 34, 12}, 2, tinted(c.enabled ? GOLD.lightened(0.4f) : DISABLED));
    canvas.draw_rect_outline({at.x - 17, at.y - 6, 34, 12}, ink, 2);
    // Seven ticks over 28 px; the even ones are 6 px long and the odd ones 4.
    for (int t = 0; t <= 6; ++t) {
      const float x = at.x - 14 + float(t) * 28 / 6;
      canvas.draw_line({x, at.y - 6}, {x, at.y - (t % 2 ? 2.0f : 0.0f)}, ink, 1.5f);
    }
    return;
  }
  if (c.gap >= 1 && c.gap <= 5) {
    const float opening = float(c.gap - 3) * 5;
    canvas.draw_line({at.x - 18, at.y + 4}, {at.x + opening - 5, at.y + 4}, ink, 5);
    canvas.draw_line({at.x + opening + 5, at.y + 4}, {at.x + 18, at.y + 4}, ink, 5);
    canvas.draw_circle({at.x + opening, at.y - 6}, 3.5f, tinted(c.enabled ? GOLD : DISABLED));
    return;
  }
  if (c.brush) {
    canvas.draw_line({at.x - 12, at.y + 12}, {at.x + 6, at.y - 6}, ink, 4);
    canvas.draw_circle({at.x + 9, at.y - 9}, 6, tinted(c.enabled ? CREAM : DISABLED));
    canvas.draw_circle_outline({at.x + 9, at.y - 9}, 6, ink, 2);
    return;
  }
  if (c.trash) {
    canvas.draw_rect({at.x - 12, at.y - 11, 24, 3}, ink);
    canvas.draw_rect({at.x - 4, at.y - 14, 8, 3}, ink);
    const std::array<ui::Vec2, 4> bin{ui::Vec2{at.x - 10, at.y - 7}, ui::Vec2{at.x + 10, at.y - 7}, ui::Vec2{at.x + 8, at.y + 13},
                                  ui::Vec2{at.x - 8, at.y + 13}};
    canvas.draw_polyline(bin, ink, 2.5f, true);
    for (float x : {-4.0f, 0.0f, 4.0f}) canvas.draw_line({at.x + x, at.y - 3}, {at.x + x, at.y + 9}, ink, 1.5f);
  }
}

void RadialMenu::draw(gfx::Canvas& canvas) {
  const int n = int(_choices.size());
  if (n == 0) return;  // nothing at all; the centre still takes its taps
  // The caption box.
  if (!_heading.empty() || !_detail.empty()) {
    gfx::StyleBox box = GarageUi::style(PAPER, 14);
    canvas.draw_style_box(_caption_box, box);
    const gfx::Font heading = gfx::Font::bold_of(19), detail = gfx::Font::of(15);
    const float hh = canvas.line_height(heading);
    const auto hm = canvas.measure_text(_heading, heading);
    canvas.draw_text(_heading, {_caption_box.x + (_caption_box.w - hm.width) / 2, _caption_box.y + 7}, heading,
                     tinted(INK));
    const auto lines = canvas.wrap_text(_detail, detail, _caption_box.w - 16);
    float y = _caption_box.y + 7 + hh;
    for (const std::string& line : lines) {
      const auto m = canvas.measure_text(line, detail);
      canvas.draw_text(line, {_caption_box.x + (_caption_box.w - m.width) / 2, y}, detail, tinted(INK.lightened(0.2f)));
      y += canvas.line_height(detail);
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!shown(i)) continue;
    const std::vector<ui::Vec2>& o = _outlines[i];
    std::vector<ui::Vec2> shadow = o;
    for (ui::Vec2& p : shadow) p += ui::Vec2{2, 5};
    canvas.draw_polygon(shadow, tinted(Color{0.1f, 0.06f, 0.03f, 0.3f}));
    canvas.draw_polygon(o, tinted(petal_color(i)));
    canvas.draw_polyline(o, tinted(INK), 3, true);
    const float R = i < _inner ? _radius : _outer_radius;
    canvas.draw_arc(_center, R - 9, _angles[i] - 0.18f, _angles[i] + 0.18f, tinted(Color{1, 1, 1, 0.45f}), 2.5f);
    _draw_art(canvas, i);
  }
  const gfx::Font font = gfx::Font::of(LABEL_FONT);
  const float line = canvas.line_height(font);
  // A second pass, so that no petal painted later covers a neighbour's label.
  for (int i = 0; i < n; ++i) {
    if (!shown(i) || _choices[i].caption.empty()) continue;
    const ui::Rect r = _labels[i];
    // A slightly ragged strip of paper tape with a soft shadow.
    canvas.draw_rect({r.x + 1.5f, r.y + 2.5f, r.w, r.h}, tinted(Color{0.1f, 0.06f, 0.03f, 0.22f}));
    const std::array<ui::Vec2, 8> tape{ui::Vec2{r.x, r.y + 1},         ui::Vec2{r.x + r.w * 0.5f, r.y},
                                   ui::Vec2{r.x + r.w, r.y + 1.5f}, ui::Vec2{r.x + r.w - 1, r.y + r.h * 0.5f},
                                   ui::Vec2{r.x + r.w, r.y + r.h},  ui::Vec2{r.x + r.w * 0.5f, r.y + r.h - 1},
                                   ui::Vec2{r.x, r.y + r.h},        ui::Vec2{r.x + 1, r.y + r.h * 0.5f}};
    canvas.draw_polygon(tape, tinted(TAPE));
    const Color text = tinted(_choices[i].enabled ? INK : DIM_TEXT);
    float y = r.y + (r.h - float(_label_lines[i].size()) * line) / 2;
    for (const std::string& l : _label_lines[i]) {
      const auto m = canvas.measure_text(l, font);
      canvas.draw_text(l, {r.x + (r.w - m.width) / 2, y}, font, text);
      y += line;
    }
  }
  // The centre disc.
  canvas.draw_circle(_center + ui::Vec2{1.5f, 3}, CENTRE_RADIUS, tinted(Color{0.1f, 0.06f, 0.03f, 0.3f}));
  const bool hot = _pressed == CENTRE || _hovered == CENTRE;
  canvas.draw_circle(_center, CENTRE_RADIUS, tinted(INK));
  canvas.draw_circle(_center, CENTRE_RADIUS - 3, tinted(hot ? PAPER.lightened(HOVER_LIGHTEN) : PAPER));
  // Only the glyph depends on the page; a tap on the centre runs _back in both cases.
  const std::string glyph = _root ? "×" : "↶";
  const gfx::Font g = gfx::Font::bold_of(25);
  const auto m = canvas.measure_text(glyph, g);
  canvas.draw_text(glyph, {_center.x - m.width / 2, _center.y - canvas.line_height(g) / 2}, g, tinted(INK));
}

}  // namespace cranklet
