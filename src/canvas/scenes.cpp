/*
 * Draws fixed sample pictures through any Canvas: named scenes for shapes, text, pictures, style
 * boxes and blueprints, and one heavy mixed frame. draw_scene picks one by name, and each scene
 * runs a whole frame from begin_frame to end_frame. Positions and colours come from constants,
 * loop arithmetic and text measuring, not from a clock or random numbers, so runs can be compared.
 * The palette, the generated atlas and the framed box are shared, so a change to one of them shows
 * in more than one scene.
 */
#include "canvas/scenes.hpp"

#include <cmath>

#include "canvas/effects.hpp"

namespace cranklet::gfx {

namespace {

constexpr float kPi = 3.14159265358979f;

const Color kInk = Color::rgb(0x38241d);
const Color kPaper = Color::rgb(0xf9dca6);
const Color kCream = Color::rgb(0xfff0c8);
const Color kGold = Color::rgb(0xffc052);
const Color kTeal = Color::rgb(0x438477);
const Color kWood = Color::rgb(0xce8040);
const Color kRust = Color::rgb(0xa44931);
const Color kMuted = Color::rgb(0x9d8c70);
const Color kChalk = Color::rgb(0xf1f1f1);
const Color kFaint = Color::rgb(0xc6c6c6);
const Color kDark = Color::rgb(0x202020);

// A small atlas made here: a checker cell, a sun, a face and a gradient.
Image sample_atlas() {
  // The picture is 128 x 128 in four cells of 64, and u and v run from 0 to 63/64 within a cell,
  // so the shapes below are sized in fractions of a cell. The scenes name cells by literal source
  // rectangles such as {64, 0, 64, 64}, so a new cell size must be carried over there.
  const int cell = 64;
  Image img = Image::filled(cell * 2, cell * 2, colors::transparent);
  for (int y = 0; y < cell * 2; ++y) {
    for (int x = 0; x < cell * 2; ++x) {
      int cx = x / cell, cy = y / cell;
      float u = float(x % cell) / cell, v = float(y % cell) / cell;
      Color c = colors::transparent;
      if (cx == 0 && cy == 0) {
        c = ((x / 8 + y / 8) % 2) ? kWood : kCream;
      } else if (cx == 1 && cy == 0) {
        float d = std::hypot(u - 0.5f, v - 0.5f);
        // Disc to 0.3, rays to 0.45. The scaled atan2 runs from -8 to 8 and the 16 keeps it
        // positive, so the cast rounds down throughout and gives 16 equal sectors. Even ones are
        // painted: straight right is 16 and rust, the next, 17, stays transparent.
        if (d < 0.3f) c = kGold;
        else if (d < 0.45f && int(std::atan2(v - 0.5f, u - 0.5f) * 8 / kPi + 16) % 2 == 0) c = kRust;
      } else if (cx == 0 && cy == 1) {
        float d = std::hypot(u - 0.5f, v - 0.5f);
        // Later tests overwrite earlier ones, so the order is background, face, eyes, mouth. The
        // mouth is a ring of radius 0.2 of which only the part below v 0.55 is painted.
        c = kTeal.lightened(0.3f);
        if (d < 0.38f) c = kPaper;
        if (std::hypot(u - 0.36f, v - 0.42f) < 0.05f || std::hypot(u - 0.64f, v - 0.42f) < 0.05f) c = kInk;
        if (std::fabs(std::hypot(u - 0.5f, v - 0.5f) - 0.2f) < 0.025f && v > 0.55f) c = kRust;
      } else {
        c = Color{u, v, 1 - u, 1};
      }
      img.set_pixel(x, y, c);
    }
  }
  return img;
}

Picture atlas(Canvas& canvas) { return canvas.generated_picture("scene-atlas", sample_atlas); }

// The framed box of the game screens.
StyleBox framed(Color background, float radius, bool depth = true) {
  StyleBox s;
  s.background = background;
  s.border = kInk;
  s.set_border(3);
  s.set_radius(radius);
  s.corner_detail = 8;
  s.anti_aliasing = 0.8f;
  if (depth) {
    s.shadow = Color{0.11f, 0.07f, 0.04f, 0.43f};
    s.shadow_size = 2;
    s.shadow_offset = {0, 4};
  }
  return s;
}

// Gives 2 * points corners, alternating outer and inner radius. Five points step by 36 degrees; a
// turn of -kPi / 2 puts the first tip straight up, because y grows downwards. Zero points give an
// empty list.
std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 ? inner : outer;
    float a = turn + kPi * float(i) / float(points);
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return pts;
}

void caption(Canvas& c, const char* text, Vec2 at) { c.draw_text(text, at, Font::of(13), kInk.lightened(0.2f)); }

void scene_shapes(Canvas& c) {
  c.begin_frame(kCream);
  caption(c, "concave polygons, per-vertex colours", {16, 8});
  c.draw_polygon(star({70, 90}, 50, 22, 5, -kPi / 2), kRust);
  std::vector<Vec2> l = {{140, 40}, {230, 40}, {230, 70}, {170, 70}, {170, 140}, {140, 140}};
  c.draw_polygon(l, kTeal);
  std::vector<Vec2> hex;
  std::vector<Color> hues;
  for (int i = 0; i < 6; ++i) {
    float a = kPi / 3 * float(i);
    hex.push_back(Vec2{320, 90} + Vec2{std::cos(a), std::sin(a)} * 50);
    // Three cosines about a third of a turn apart, moved from -1..1 into 0..1. The first corner,
    // at angle 0, gets about (1, 0.25, 0.25).
    hues.push_back(Color{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::cos(a + 2.1f), 0.5f + 0.5f * std::cos(a + 4.2f)});
  }
  c.draw_colored_polygon(hex, hues);
  // The first and third edges cross, so this is no simple polygon. The return value of
  // draw_polygon picks the caption, and the outline is drawn either way to show the shape.
  std::vector<Vec2> bow = {{400, 40}, {460, 140}, {460, 40}, {400, 140}};
  bool refused = !c.draw_polygon(bow, colors::black);
  c.draw_polyline(bow, kInk, 1, true);
  caption(c, refused ? "refused" : "drawn?!", {405, 146});

  caption(c, "polylines 1, 2, 4, 8; antialiased above, hard below", {16, 170});
  float widths[4] = {1, 2, 4, 8};
  for (int k = 0; k < 4; ++k) {
    for (int aa = 0; aa < 2; ++aa) {
      std::vector<Vec2> zig;
      for (int i = 0; i < 8; ++i) zig.push_back({20 + float(i) * 28 + float(k) * 0, 200 + float(k) * 34 + float(aa) * 0 + (i % 2 ? 18 : 0)});
      for (Vec2& p : zig) p.x += aa * 230;
      c.draw_polyline(zig, kInk, widths[k], false, aa == 0);
    }
  }
  caption(c, "dashes 10/6 open and closed, 4/4 round a circle", {16, 340});
  std::vector<Vec2> wave;
  for (int i = 0; i <= 40; ++i) wave.push_back({20 + float(i) * 5, 380 + std::sin(float(i) * 0.4f) * 15});
  c.draw_dashed_polyline(wave, kRust, 3, 10, 6);
  std::vector<Vec2> box = {{240, 365}, {330, 365}, {330, 410}, {240, 410}};
  c.draw_dashed_polyline(box, kTeal, 2, 10, 6, true);
  std::vector<Vec2> ring;
  for (int i = 0; i < 48; ++i) ring.push_back(Vec2{410, 388} + Vec2{std::cos(kPi * i / 24), std::sin(kPi * i / 24)} * 28);
  c.draw_dashed_polyline(ring, kInk, 2, 4, 4, true);

  caption(c, "circles, outlines, arcs through given points", {16, 430});
  for (int i = 0; i < 6; ++i) c.draw_circle({30 + float(i) * 40, 480}, 3 + float(i) * 3.5f, kGold.darkened(0.1f * i));
  c.draw_circle_outline({300, 480}, 30, kInk, 2);
  c.draw_circle({380, 480}, 30, kTeal, 6);  // a hexagon: six segments asked for
  c.draw_arc({440, 480}, 26, -kPi / 2, kPi, kRust, 5);
  c.draw_arc({440, 480}, 14, 0, 2 * kPi, kInk, 1.5f, 7);

  caption(c, "transforms: turned, scaled and nested frames", {16, 530});
  for (int i = 0; i < 8; ++i) {
    // Each square sets its own frame inside push and pop; without them the turns and shifts would
    // pile up from one to the next.
    c.push();
    c.apply(Transform::frame({60 + float(i) * 52, 600}, float(i) * kPi / 16, 1 + 0.08f * float(i)));
    c.draw_rect({-16, -16, 32, 32}, kWood.lightened(0.05f * i));
    c.draw_rect_outline({-16, -16, 32, 32}, kInk, 2);
    c.draw_line({0, 0}, {16, 0}, kRust, 2);
    c.pop();
  }
  caption(c, "rounded rectangles and clips", {16, 660});
  c.draw_rounded_rect({20, 690, 120, 60}, 16, kTeal);
  // A radius of 30 is half the height, the largest that fits, and the 3 asks for coarse corners.
  c.draw_rounded_rect({160, 690, 120, 60}, 30, kGold, 3);
  c.push();
  // The circle reaches past the clip on all four sides, so what shows is the clip itself. pop
  // lifts it before the outline is drawn, which is therefore not cut.
  c.clip({300, 690, 80, 60});
  c.draw_circle({340, 720}, 50, kRust);
  c.pop();
  c.draw_rect_outline({300, 690, 80, 60}, kInk, 1);
  c.push();
  c.translate({430, 720});
  c.rotate(kPi / 6);
  c.clip({-30, -20, 60, 40});  // turned: clips to its bounding box
  c.draw_circle({0, 0}, 50, kTeal);
  c.pop();
  caption(c, "mesh with its own vertex colours", {16, 780});
  std::vector<Vertex> v = {{{20, 800}, kRust}, {{460, 800}, kGold}, {{460, 900}, kTeal}, {{20, 900}, kInk}};
  std::vector<int> idx = {0, 1, 2, 0, 2, 3};
  c.draw_mesh(v, idx);
  c.end_frame();
}

void scene_text(Canvas& c) {
  c.begin_frame(kPaper);
  // The running top of the next line: it moves on by the line height of the font just used, so
  // lines of different sizes follow without overlap.
  float y = 12;
  const char* lines[] = {"Съешь же ещё этих мягких французских булок", "The quick brown fox jumps over the lazy dog",
                         "Pijamalı hasta yağız şoföre çabucak güvendi", "İstanbul ıİ ğĞ şŞ çÇ öÖ üÜ"};
  for (const char* line : lines) {
    c.draw_text(line, {12, y}, Font::of(17), kInk);
    y += c.line_height(Font::of(17));
  }
  y += 8;
  float sizes[] = {11, 13, 16, 20, 26, 32};
  for (float s : sizes) {
    c.draw_text("Размер 20 · Size · Boyut", {12, y}, Font::of(s), kInk);
    y += c.line_height(Font::of(s));
  }
  y += 8;
  // styles and names are matched by index, and the loop counts to a literal 5, so a new entry has
  // to go into both and the count be raised.
  Font styles[] = {Font{20, true}, Font{20, false, true}, Font{20, true, true}, Font{20, false, false, true},
                   Font{20, false, false, false, true}};
  const char* names[] = {"полужирный bold kalın", "курсив italic eğik", "оба both ikisi", "подчёркнутый underline",
                         "зачёркнутый strike üstü çizili"};
  for (int i = 0; i < 5; ++i) {
    c.draw_text(names[i], {12, y}, styles[i], kInk);
    y += c.line_height(styles[i]);
  }
  y += 10;
  // Wrapping at a width, with the measured box drawn around each line.
  Rect area{12, y, 300, 200};
  c.draw_rect_outline(area, kTeal, 1);
  Font f = Font::of(18);
  // The text ends in one long word without a space, so a word that may not fit on a line is
  // covered as well as breaks at spaces.
  auto wrapped = c.wrap_text("Ментор: Проверь, что шарик попадёт в воронку, прежде чем запускать. "
                             "Çok uzunbirkelimeolmadançizgiyisığdıramayız",
                             f, area.w);
  float ly = area.y + 4;
  for (const auto& line : wrapped) {
    TextMetrics m = c.measure_text(line, f);
    c.draw_rect({area.x, ly, m.width, m.height}, kGold.with_alpha(0.35f));
    c.draw_text(line, {area.x, ly}, f, kInk);
    ly += m.line_height;
  }
  // Baseline origin: the text sits on the rust line.
  c.draw_line({330, y + 40}, {470, y + 40}, kRust, 1);
  c.draw_text("Базовая", {334, y + 40}, Font::of(22), kInk, TextOrigin::baseline);
  // Turned text follows the transform.
  c.push();
  c.translate({400, y + 150});
  c.rotate(-kPi / 5);
  c.draw_text("повёрнутый текст", {-70, -10}, Font::bold_of(16), kRust);
  c.pop();
  c.draw_text("cream on teal", {330, y + 200}, Font::of(16), kCream);
  c.end_frame();
}

void scene_pictures(Canvas& c) {
  c.begin_frame(kCream);
  Picture pic = atlas(c);
  caption(c, "whole atlas, regions with no bleeding, modulated", {16, 8});
  c.draw_picture(pic, {16, 30, 128, 128});
  c.draw_picture_region(pic, {64, 0, 64, 64}, {160, 30, 128, 128});
  c.draw_picture_region(pic, {0, 0, 64, 64}, {300, 30, 64, 64}, kTeal);
  c.draw_picture_region(pic, {64, 64, 64, 64}, {380, 30, 80, 40}, colors::white.with_alpha(0.5f));
  caption(c, "turned regions and a free quad", {16, 170});
  for (int i = 0; i < 5; ++i) {
    c.push();
    c.apply(Transform::frame({60 + float(i) * 90, 240}, float(i) * kPi / 8, 1));
    c.draw_picture_region(pic, {64, 0, 64, 64}, {-32, -32, 64, 64});
    c.pop();
  }
  // Corners go round from the top left. Opposite sides are not parallel, so a plain turn and scale
  // could not produce this shape.
  c.draw_picture_quad(pic, {0, 0, 64, 64}, {Vec2{40, 300}, Vec2{200, 320}, Vec2{180, 380}, Vec2{60, 370}});
  caption(c, "avatar mask: circle and ellipse", {240, 300});
  c.draw_picture_circle(pic, {0, 64, 64, 64}, {240, 320, 80, 80});
  c.draw_picture_circle(pic, {0, 64, 64, 64}, {340, 330, 120, 60});
  caption(c, "grey look of disabled icons", {16, 410});
  Picture grey = c.greyscale(pic);
  c.draw_picture_region(pic, {64, 0, 64, 64}, {20, 430, 80, 80});
  c.draw_picture_region(grey, {64, 0, 64, 64}, {110, 430, 80, 80});
  c.draw_picture_region(pic, {0, 64, 64, 64}, {210, 430, 80, 80});
  c.draw_picture_region(grey, {0, 64, 64, 64}, {300, 430, 80, 80});
  caption(c, "render target drawn into, then shown twice", {16, 530});
  Picture rt = c.create_target(120, 90);
  // Between begin and end, coordinates start at the target's own corner. If the target cannot be
  // bound, the block and its end_target are skipped together.
  if (c.begin_target(rt)) {
    c.draw_rounded_rect({0, 0, 120, 90}, 14, kTeal);
    c.draw_polygon(star({60, 45}, 36, 15, 5, -kPi / 2), kGold);
    c.draw_text("цель", {8, 4}, Font::bold_of(16), kCream);
    c.end_target();
  }
  c.draw_picture(rt, {20, 550, 120, 90});
  c.push();
  c.translate({320, 640});
  c.rotate(0.3f);
  c.draw_picture(rt, {-120, -80, 240, 180}, colors::white.with_alpha(0.8f));
  c.pop();
  // Has to follow the last draw of rt; both pictures above still need it.
  c.release(rt);
  caption(c, "missing picture: nothing drawn", {16, 760});
  Picture missing = c.load_picture("/nonexistent/cranklet-missing.png");
  c.draw_picture(missing, {16, 780, 100, 100});
  c.draw_rect_outline({16, 780, 100, 100}, kRust, 1);
  c.end_frame();
}

void scene_widgets(Canvas& c) {
  c.begin_frame(kWood.lightened(0.3f));
  c.draw_style_box({16, 16, 448, 300}, framed(kPaper, 16));
  c.draw_text("Мастерская", {36, 34}, Font::bold_of(24), kInk);
  Color faces[] = {kPaper, kGold, kTeal, kWood, kRust};
  for (int i = 0; i < 5; ++i) {
    float y = 80 + float(i) * 44;
    Color face = faces[i];
    Color text = face.luminance() > 0.36f ? kInk : kCream;
    struct State {
      StyleBox box;
      const char* name;
    };
    // Order counts: index 3 is taken as disabled below and gets its own text colour whatever the
    // face.
    State states[] = {{framed(face, 13), "normal"},
                      {framed(face.lightened(0.14f), 13), "hover"},
                      {framed(face.darkened(0.14f), 13, false), "pressed"},
                      {framed(face.blended(kMuted, 0.66f), 13, false), "disabled"}};
    for (int s = 0; s < 4; ++s) {
      Rect r{36 + float(s) * 104, y, 96, 34};
      c.draw_style_box(r, states[s].box);
      Color col = s == 3 ? kInk.lightened(0.13f) : text;
      Font f = Font::of(15);
      TextMetrics m = c.measure_text(states[s].name, f);
      c.draw_text(states[s].name, {r.center().x - m.width / 2, r.center().y - m.height / 2}, f, col);
    }
  }
  // Focus frame: transparent centre, cream border.
  StyleBox focus = framed(colors::transparent, 13, false);
  focus.border = kCream;
  c.draw_style_box({30, 330, 160, 44}, framed(kGold, 13));
  // Four pixels larger than the button on each side and drawn after it, so the cream ring
  // surrounds the button and the transparent centre leaves it visible.
  c.draw_style_box({26, 326, 168, 52}, focus);
  c.draw_text("в фокусе", {60, 342}, Font::of(17), kInk);
  // Screw heads at the corners of a panel.
  Rect panel{220, 330, 240, 120};
  c.draw_style_box(panel, framed(kTeal, 16));
  Vec2 corners[4] = {panel.position(), {panel.right(), panel.y}, {panel.x, panel.bottom()}, {panel.right(), panel.bottom()}};
  for (Vec2 p : corners) {
    StyleBox screw = framed(Color::rgb(0xbca586), 5, false);
    screw.set_border(1);
    // Taking 4 off centres the 8 pixel screw on the corner and the 10 moves it inwards: the left
    // edge at 220 gives 226, the right at 460 gives 446. The comparison works because left corners
    // hold exactly panel.x.
    c.draw_style_box({p.x - 4 + (p.x > panel.x ? -10 : 10), p.y - 4 + (p.y > panel.y ? -10 : 10), 8, 8}, screw);
  }
  c.draw_text("Панель · Panel", {240, 372}, Font::of(20), kCream);
  // Unequal borders and radii.
  StyleBox odd;
  odd.background = kCream;
  odd.border = kRust;
  odd.border_width = {2, 6, 10, 1};
  odd.corner_radius = {0, 20, 4, 30};
  c.draw_style_box({30, 470, 200, 110}, odd);
  c.draw_line({250, 520}, {460, 560}, kInk, 3);
  c.draw_line({250, 540}, {460, 580}, kInk, 1);
  c.end_frame();
}

void scene_blueprint(Canvas& c) {
  c.begin_frame(colors::black);
  BlueprintSheet sheet;
  sheet.sheet_size = {480, 960};
  sheet.scroll_y = 60;
  draw_blueprint_sheet(c, {0, 0, 480, 620}, sheet);
  // Chalk drawings: every outline filled DARK, then stroked.
  c.push();
  // The shift of -60 repeats sheet.scroll_y, so the two must change together for the drawings to
  // stay with the sheet. y is scaled to about 0.81 and x not at all. set_transform replaces the
  // current transform, and pop brings back the old one.
  c.set_transform(Transform::scaling(Vec2{1, 620.0f / 768.0f}) * Transform::translation({0, -60}));
  std::vector<Vec2> ramp = {{60, 300}, {260, 380}, {260, 396}, {60, 316}};
  c.draw_polygon(ramp, kDark);
  c.draw_polyline(ramp, kChalk, 2.45f, true);
  c.draw_circle({330, 250}, 24, kDark);
  c.draw_circle_outline({330, 250}, 24, kChalk, 2.45f);
  c.draw_circle_outline({330, 250}, 12, kFaint, 1);
  std::vector<Vec2> box = {{100, 520}, {100, 600}, {220, 600}, {220, 520}};
  c.draw_polygon(box, kDark);
  // Left open, so the box has no top edge, though the fill above still covers the whole shape.
  c.draw_polyline(box, kChalk, 2.45f);
  c.draw_line({98, 520}, {105, 520}, kChalk, 2.45f);
  // The temporary vector lives until the call returns, so a canvas that keeps the points must copy
  // them.
  c.draw_dashed_polyline(std::vector<Vec2>{{330, 280}, {330, 500}, {160, 520}}, kFaint, 1.2f, 6, 5);
  c.pop();
  draw_blueprint_backdrop(c, {0, 620, 480, 300});
  c.draw_text("blueprint backdrop", {16, 636}, Font::of(14), kChalk);
  c.end_frame();
}

}  // namespace

// These names are matched one by one in draw_scene; a new scene has to be entered in both.
std::vector<std::string> scene_names() { return {"shapes", "text", "pictures", "widgets", "blueprint", "busy"}; }

// Stacks many calls of each kind, group after group, with later groups over earlier ones. phase
// turns and shifts some of the shapes, so stepping it animates the frame, while equal phases give
// equal calls.
void draw_busy_frame(Canvas& c, float phase) {
  Picture pic = atlas(c);
  c.begin_frame(Color::rgb(0x2b2320));
  // Background plates.
  for (int i = 0; i < 40; ++i) {
    // Column from the remainder, row from the whole division: 5 columns of 96 and 8 rows of 115
    // fill 480 x 920.
    float x = float(i % 5) * 96, y = float(i / 5) * 115;
    c.draw_rect({x + 2, y + 2, 92, 111}, Color::rgb(0x3a2f2a).lightened(0.02f * float(i % 3)));
  }
  // Polygons: turned stars and concave shapes.
  for (int i = 0; i < 240; ++i) {
    // Multiplying and taking the remainder scatters the shapes without random numbers. Shape 12
    // has 444 % 440 = 4 and 852 % 880 = 852, so it stands at (24, 872).
    float x = 20 + float((i * 37) % 440), y = 20 + float((i * 71) % 880);
    c.push();
    c.apply(Transform::frame({x, y}, phase + float(i) * 0.1f, 1));
    if (i % 3 == 0) {
      c.draw_polygon(star({0, 0}, 14, 6, 5, 0), kGold.darkened(0.002f * i));
    } else if (i % 3 == 1) {
      std::vector<Vec2> l = {{-10, -10}, {10, -10}, {10, -4}, {-4, -4}, {-4, 10}, {-10, 10}};
      c.draw_polygon(l, kTeal);
    } else {
      std::vector<Vec2> q = {{-9, -6}, {9, -6}, {9, 6}, {-9, 6}};
      std::vector<Color> cols = {kRust, kGold, kTeal, kWood};
      c.draw_colored_polygon(q, cols);
    }
    c.pop();
  }
  // Polylines, some dashed.
  for (int i = 0; i < 200; ++i) {
    std::vector<Vec2> pts;
    float y0 = 10 + float(i) * 4.5f;
    for (int k = 0; k < 12; ++k) pts.push_back({10 + float(k) * 40, y0 + std::sin(phase + float(k + i) * 0.7f) * 8});
    if (i % 4 == 0) {
      c.draw_dashed_polyline(pts, kChalk.with_alpha(0.6f), 1.5f, 8, 5);
    } else {
      c.draw_polyline(pts, kCream.with_alpha(0.35f), 1 + float(i % 3));
    }
  }
  // Circles and arcs.
  for (int i = 0; i < 100; ++i) {
    Vec2 p{float((i * 53) % 480), float((i * 97) % 920)};
    c.draw_circle(p, 4 + float(i % 7), kWood.with_alpha(0.8f));
    c.draw_arc(p, 10 + float(i % 5), phase, phase + 4, kInk, 2);
  }
  // Textured quads from the atlas, turned.
  for (int i = 0; i < 300; ++i) {
    float x = float((i * 29) % 470), y = float((i * 61) % 910);
    c.push();
    c.apply(Transform::frame({x, y}, float(i) * 0.3f + phase, 0.5f));
    // Steps through the four atlas cells: i = 0, 1, 2, 3 give (0, 0), (64, 0), (0, 64), (64, 64).
    Rect src{float(i % 2) * 64, float((i / 2) % 2) * 64, 64, 64};
    c.draw_picture_region(pic, src, {-24, -24, 48, 48});
    c.pop();
  }
  // Style boxes and text runs.
  for (int i = 0; i < 24; ++i) {
    Rect r{16 + float(i % 3) * 152, 20 + float(i / 3) * 110, 140, 40};
    c.draw_style_box(r, framed(i % 2 ? kPaper : kGold, 13));
  }
  const char* words[] = {"Запуск", "Run", "Çalıştır", "Уровень 12", "Level 12", "Bölüm 12", "Монеты: 340", "Coins"};
  for (int i = 0; i < 150; ++i) {
    // Eight words and four sizes go in step, so a word keeps one size and only bold varies: at
    // most 16 different pairs of word and font in 150 calls.
    Font f = Font::of(12 + float(i % 4) * 3);
    f.bold = i % 5 == 0;
    c.draw_text(words[i % 8], {float((i * 41) % 420), float((i * 23) % 900)}, f, i % 2 ? kCream : kInk);
  }
  c.end_frame();
}

// An unknown name returns false before any frame is begun, so the canvas is left untouched.
bool draw_scene(Canvas& canvas, std::string_view name) {
  if (name == "shapes") scene_shapes(canvas);
  else if (name == "text") scene_text(canvas);
  else if (name == "pictures") scene_pictures(canvas);
  else if (name == "widgets") scene_widgets(canvas);
  else if (name == "blueprint") scene_blueprint(canvas);
  else if (name == "busy") draw_busy_frame(canvas, 0);
  else return false;
  return true;
}

}  // namespace cranklet::gfx
