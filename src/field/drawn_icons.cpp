/*
 * Turns a kind name, a box size and a tint into canvas calls for cargo icons, coins, pictograms
 * and the clear badge. Each control's draw() hands its size or centre and its own tint to a static
 * paint() that keeps no state. CargoIcon measures its shapes from the box centre and a radius, or
 * hands over to the part painters; Pictogram sets up a 40-unit grid and runs one routine that
 * draws in grid units through Ink. Shapes are painted back to front, so the order of calls decides
 * what covers what.
 */
#include "field/drawn_icons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "field/board_part_art.hpp"
#include "field/mechanism_art.hpp"
#include "field/rigging_art.hpp"
#include "kinds/rigging_definition.hpp"
#include "model/catalog.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Direction of an angle in radians. With y down, angles grow clockwise on screen, so -PI / 2
// points up, where the coil, star, fan and cog start.
Vec2 unit(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Filled shapes with an outline and plain strokes, every colour tinted.
struct Ink {
  Canvas& canvas;
  Color tint;
  Color ink;
  float outline;

  // The tint goes on here, at the last moment, so callers pass plain palette colours. A routine
  // that calls the canvas directly must wrap its colour in c() itself, or that piece ignores the
  // tint.
  Color c(Color col) const { return col.tinted(tint); }
  // Fill first, then a closed outline centred on the same points, so half its width lies outside
  // them: with an outline of 2.4, an edge at x = 6 is inked from 4.8 to 7.2.
  void shape(std::span<const Vec2> points, Color fill) const {
    canvas.draw_polygon(points, c(fill));
    canvas.draw_polyline(points, c(ink), outline, true);
  }
  void shape(std::initializer_list<Vec2> points, Color fill) const { shape({points.begin(), points.size()}, fill); }
  void stroke(std::span<const Vec2> points, Color col, float width) const { canvas.draw_polyline(points, c(col), width); }
  void stroke(std::initializer_list<Vec2> points, Color col, float width) const {
    stroke({points.begin(), points.size()}, col, width);
  }
  void disc(Vec2 at, float r, Color col) const { canvas.draw_circle(at, r, c(col)); }
  void ring(Vec2 at, float r, Color col, float width) const { canvas.draw_circle_outline(at, r, c(col), width); }
};

// ---- cargo ------------------------------------------------------------------

void rope_coil(Canvas& canvas, Vec2 m, float r, Color tint) {
  Points<56> coil;
  for (int k = 0; k < 56; ++k) {
    // Dividing by 55 rather than 56 makes f reach exactly 1 at the last point. The spiral runs 2.1
    // turns clockwise from the top while its radius grows from 0.18r to 1.05r; for r = 10 that is
    // 1.8 to 10.5.
    const float f = float(k) / 55;
    coil.push(m + unit(-PI / 2 + f * 2.1f * 2 * PI) * (r * (0.18f + (1.05f - 0.18f) * f)));
  }
  canvas.draw_polyline(coil.span(), CargoIcon::INK.tinted(tint), 5.8f);
  canvas.draw_polyline(coil.span(), Color::rgb(0xd78c44).tinted(tint), 3.4f);
}

void bumper(Canvas& canvas, Vec2 m, float r, Color tint) {
  const Rect block{m.x - 1.3f * r, m.y - 0.7f * r, 2.6f * r, 1.4f * r};
  canvas.draw_rect(block, CargoIcon::INK.tinted(tint));
  canvas.draw_rect(block.grown(-2), Color::rgb(0x8f5646).tinted(tint));
  canvas.draw_rect({block.x + 3, block.y + 3, block.w - 6, 3}, Color::rgb(0xdf9960).tinted(tint));
}

void ball(Canvas& canvas, Vec2 m, float r, Color tint) {
  canvas.draw_circle(m, 1.19f * r, CargoIcon::INK.tinted(tint));
  canvas.draw_circle(m, 1.05f * r, Color::rgb(0xb85d34).tinted(tint));
  canvas.draw_circle(m - Vec2{0.12f * r, 0.19f * r}, 0.83f * r, Color::rgb(0xe8954c).tinted(tint));
  canvas.draw_circle(m - Vec2{0.34f * r, 0.42f * r}, 0.24f * r, Color::rgb(0xffeeb7).tinted(tint));
}

void cube(Canvas& canvas, Vec2 m, float r, Color tint) {
  // The faces share these corners and the one drop vector, so they meet without gaps and changing
  // an offset keeps the cube closed. It spans from -1.18r to 1.14r (-0.08r + 1.22r), which keeps
  // it nearly centred on m.
  const Vec2 top = m + Vec2{0, -1.18f * r}, left = m + Vec2{-1.1f * r, -0.64f * r}, right = m + Vec2{1.1f * r, -0.64f * r},
             front = m + Vec2{0, -0.08f * r}, down{0, 1.22f * r};
  const Color ink = CargoIcon::INK.tinted(tint);
  const std::array<Vec2, 4> top_face{top, right, front, left};
  const std::array<Vec2, 4> left_face{left, front, front + down, left + down};
  const std::array<Vec2, 4> right_face{front, right, right + down, front + down};
  canvas.draw_polygon(top_face, Color::rgb(0xffc27b).tinted(tint));
  canvas.draw_polygon(left_face, Color::rgb(0xdc914e).tinted(tint));
  canvas.draw_polygon(right_face, Color::rgb(0xa65532).tinted(tint));
  const std::array<Vec2, 6> outline{top, right, right + down, front + down, left + down, left};
  canvas.draw_polyline(outline, ink, 2.3f, true);
  const std::array<Vec2, 3> inner{left, front, right};
  canvas.draw_polyline(inner, ink, 1.7f);
  canvas.draw_line(front, front + down, ink, 1.7f);
}

void star(Canvas& canvas, Vec2 m, float r, Color tint) {
  std::array<Vec2, 10> corners;
  // Even corners are the points at 1.24r, odd ones the notches at half that, 36 degrees apart from
  // the top. corners[8] is therefore a point and corners[9] the notch before the top, which the
  // highlight below relies on.
  for (int i = 0; i < 10; ++i) corners[i] = m + unit(-PI / 2 + i * PI / 5) * ((i % 2 ? 0.62f : 1.24f) * r);
  canvas.draw_polygon(corners, Color::rgb(0xffc24e).tinted(tint));
  canvas.draw_polyline(corners, CargoIcon::INK.tinted(tint), 2.5f, true);
  // From the upper-left edge (between the top and the upper-left point) toward the centre.
  const Vec2 edge = (corners[9] + corners[8]) / 2;
  canvas.draw_line(lerp(m, edge, 0.92f), lerp(m, edge, 0.35f), Color::rgb(0xfff0b5).tinted(tint), 1.6f);
}

// ---- pictograms -------------------------------------------------------------

using P = Pictogram;

void toolbox(const Ink& k) {
  k.stroke({{14, 13}, {14, 8}, {26, 8}, {26, 13}}, P::INK, 3);
  k.shape({{6, 14}, {34, 14}, {34, 33}, {6, 33}}, P::RUST);
  k.shape({{6, 14}, {34, 14}, {34, 20}, {6, 20}}, P::GOLD);
  k.shape({{17, 17}, {23, 17}, {23, 23}, {17, 23}}, P::PAPER);
}

void pennant(const Ink& k) {
  k.shape({{13, 6}, {33, 12}, {13, 19}}, P::GOLD);
  k.stroke({{14.5f, 12.5f}, {26, 12.5f}}, P::PAPER, 2.2f);
  k.stroke({{12, 5}, {12, 33}}, P::INK, 3);
  k.shape({{6, 33}, {18, 33}, {18, 36}, {6, 36}}, P::INK);
}

void reference(const Ink& k) {
  k.shape({{9, 5}, {25, 5}, {31, 11}, {31, 35}, {9, 35}}, P::TEAL);
  k.shape({{25, 5}, {31, 11}, {25, 11}}, P::TEAL.lightened(0.35f));
  k.stroke({{14, 29}, {17, 22}, {22, 25}, {26, 17}}, P::PAPER, 2.2f);
  k.disc({14, 29}, 2.2f, P::PAPER);
  k.stroke({{16, 9}, {16, 17}}, P::INK, 2.4f);
  k.stroke({{12, 13}, {20, 13}}, P::INK, 2.4f);
}

void restart(const Ink& k) {
  // Leaves a gap from 0 to 0.82 radians, about 47 degrees, and ends at (32, 20) on the right. The
  // head sits over that end and points down, continuing the clockwise sweep.
  k.canvas.draw_arc({20, 20}, 12, 0.82f, 2 * PI, k.c(P::INK), 3.6f, 28);
  const std::array<Vec2, 3> head{Vec2{26, 17}, Vec2{38, 17}, Vec2{32, 25}};
  k.canvas.draw_polygon(head, k.c(P::INK));
}

void pencil(const Ink& k) {
  k.shape({{9, 27}, {28, 8}, {32, 12}, {13, 31}}, P::GOLD);
  k.shape({{9, 27}, {13, 31}, {6, 34}}, P::PAPER);
  k.disc({7.2f, 32.8f}, 1.4f, P::INK);
  k.stroke({{23.5f, 12.5f}, {27.5f, 16.5f}}, P::INK, 1.8f);
  k.stroke({{25.5f, 10.5f}, {29.5f, 14.5f}}, P::INK, 1.8f);
}

void info(const Ink& k) {
  k.ring({20, 20}, 15, P::INK, 3);
  k.disc({20, 12.5f}, 2.4f, P::INK);
  k.stroke({{20, 18}, {20, 29}}, P::INK, 4);
}

// The settings sliders and the language globe: one routine, two motifs.
void sliders_or_globe(const Ink& k, bool globe) {
  if (!globe) {
    const float knob[3] = {14, 27, 19};
    for (int i = 0; i < 3; ++i) {
      const float y = 10 + 10.0f * i;
      k.stroke({{7, y}, {33, y}}, P::INK, 2.6f);
      k.disc({knob[i], y}, 4.2f, P::INK);
      k.disc({knob[i], y}, 2.5f, P::GOLD);
    }
    return;
  }
  k.disc({20, 20}, 15, P::INK);
  k.disc({20, 20}, 12.6f, P::STEEL);
  Points<33> meridian;
  // The 33 points go once round and repeat the first, because stroke() draws open lines. The
  // half-height equals the globe's radius of 12.6, so the ellipse touches its poles.
  for (int i = 0; i <= 32; ++i) meridian.push(Vec2{20, 20} + Vec2{5.6f * std::cos(i * PI / 16), 12.6f * std::sin(i * PI / 16)});
  k.stroke(meridian.span(), P::INK, 1.8f);
  k.stroke({{20, 7.4f}, {20, 32.6f}}, P::INK, 1.8f);
  k.stroke({{7.4f, 20}, {32.6f, 20}}, P::INK, 1.8f);
}

void lightning(const Ink& k) { k.shape({{24, 4}, {10, 22}, {19, 22}, {15, 36}, {30, 16}, {21, 16}, {27, 4}}, P::GOLD); }

void fan(const Ink& k, Vec2 c, float radius) {
  // Blade and hub sizes are written for a radius of 15 and scaled by s; at radius 12, s is 0.8 and
  // the rim reaches 13.76. The blades' outline keeps its width. The hub comes last to cover the
  // blade roots, which start 2.5s to 3s from the centre.
  const float s = radius / 15;
  k.disc(c, radius + 2.2f * s, P::INK);
  k.disc(c, radius, P::PAPER);
  for (int i = 0; i < 3; ++i) {
    const float a = -PI / 2 + i * 2 * PI / 3;
    const std::array<Vec2, 4> blade{c + unit(a - 0.25f) * (2.5f * s), c + unit(a - 0.42f) * (12 * s),
                                    c + unit(a + 0.1f) * (12.5f * s), c + unit(a + 0.35f) * (3 * s)};
    k.shape(blade, P::TEAL);
  }
  k.disc(c, 3 * s, P::INK);
}

void airflow(const Ink& k) {
  fan(k, {15, 20}, 12);
  k.stroke({{29, 20}, {35, 20}}, P::INK, 3);
  const std::array<Vec2, 3> head{Vec2{34, 15}, Vec2{39.5f, 20}, Vec2{34, 25}};
  k.canvas.draw_polygon(head, k.c(P::INK));
}

void weight(const Ink& k) {
  k.ring({20, 9}, 4.2f, P::INK, 2.6f);
  k.shape({{13, 14}, {27, 14}, {31, 34}, {9, 34}}, P::STEEL);
  // The band's corners lie on the weight's slanted sides, which go out 4 units over 20 of height:
  // at y = 22 the left side is at 13 - 8 * 0.2 = 11.4. Moving the band means computing them again.
  k.shape({{11.4f, 22}, {28.6f, 22}, {29.4f, 26}, {10.6f, 26}}, P::PAPER);
}

void stopwatch(const Ink& k) {
  k.stroke({{20, 5}, {20, 9}}, P::INK, 3);
  k.shape({{16, 2.5f}, {24, 2.5f}, {24, 5.5f}, {16, 5.5f}}, P::INK);
  k.disc({20, 22}, 14, P::INK);
  k.disc({20, 22}, 11.4f, P::PAPER);
  k.stroke({{20, 22}, {20, 14}}, P::INK, 2.4f);
  k.stroke({{20, 22}, {25.5f, 25}}, P::INK, 2.4f);
  k.disc({20, 22}, 1.8f, P::INK);
}

void spring(const Ink& k) {
  k.stroke({{20, 9}, {20, 31}}, P::STEEL, 5);
  // Capacity is exact: two ends plus eight bends. The bends alternate between x = 12 and 28, from
  // y = 11.5 to 28.3, and the plates drawn afterwards cover both ends.
  Points<10> coil;
  coil.push({20, 9});
  for (int i = 0; i < 8; ++i) coil.push({i % 2 ? 28.0f : 12.0f, 11.5f + i * 2.4f});
  coil.push({20, 31});
  k.stroke(coil.span(), P::INK, 2.4f);
  k.shape({{8, 5}, {32, 5}, {32, 9}, {8, 9}}, P::INK);
  k.shape({{8, 31}, {32, 31}, {32, 35}, {8, 35}}, P::INK);
}

void chute(const Ink& k, float y) {
  k.shape({{6, y}, {34, y}, {25, y + 14}, {15, y + 14}}, P::STEEL);
  k.stroke({{9, y + 2.6f}, {31, y + 2.6f}}, P::PAPER, 1.8f);
}

void down_arrow(const Ink& k, float top, float bottom, Color fill) {
  // The head takes the last 8 units, so bottom must lie more than 8 below top or the shaft folds
  // over.
  const float neck = bottom - 8;
  k.shape({{17, top}, {23, top}, {23, neck}, {28, neck}, {20, bottom}, {12, neck}, {17, neck}}, fill);
}

std::array<Vec2, 13> bend() {
  std::array<Vec2, 13> points;
  // A quarter circle of radius 24 around (8, 33), in 12 equal steps from (8, 9) to (32, 33).
  // track() places its arrowhead over the first point, pointing left, so the head has to move with
  // this arc.
  for (int i = 0; i < 13; ++i) points[i] = Vec2{8, 33} + unit(-PI / 2 + i * (PI / 2) / 12) * 24;
  return points;
}

void track(const Ink& k, bool arrow) {
  const auto path = bend();
  k.stroke(path, P::INK, 7);
  k.stroke(path, P::GOLD, 3);
  if (arrow) {
    const std::array<Vec2, 3> head{Vec2{2, 9}, Vec2{11, 2.5f}, Vec2{11, 15.5f}};
    k.canvas.draw_polygon(head, k.c(P::INK));
  }
}

void gap(const Ink& k) {
  k.shape({{3, 27}, {15, 27}, {15, 32}, {3, 32}}, P::INK);
  k.shape({{25, 27}, {37, 27}, {37, 32}, {25, 32}}, P::INK);
  down_arrow(k, 5, 25, P::PAPER);
}

void tray(const Ink& k) {
  k.shape({{5, 25}, {35, 25}, {32, 34}, {8, 34}}, P::STEEL);
  k.shape({{6, 10}, {23, 10}, {23, 5}, {34, 13.5f}, {23, 22}, {23, 17}, {6, 17}}, P::PAPER);
}

void boat(const Ink& k) {
  k.shape({{19.5f, 3}, {31, 17}, {19.5f, 17}}, P::PAPER);
  k.stroke({{18, 3}, {18, 20}}, P::INK, 2);
  k.shape({{5, 20}, {35, 20}, {29, 27}, {11, 27}}, P::RUST);
  k.stroke({{6, 33}, {34, 33}}, P::INK, 2);
  k.stroke({{6, 30}, {6, 36}}, P::INK, 2);
  k.stroke({{34, 30}, {34, 36}}, P::INK, 2);
}

}  // namespace

// ---- CargoIcon --------------------------------------------------------------

CargoIcon::CargoIcon(std::string k) : kind(std::move(k)) { mouse_filter = ui::MouseFilter::ignore; }

void CargoIcon::paint(Canvas& canvas, std::string_view kind, Vec2 size, Color tint) {
  const float w = size.x, h = size.y;
  if (!(w > 0 && h > 0)) return;
  const Vec2 m{w / 2, h / 2};
  const float r = 0.32f * std::min(w, h);
  if (kind == "candle" || kind == "electric_candle") {
    const bool electric = kind == "electric_candle";
    const float k = electric ? std::min(w / 31, h / 30) : std::min(w / 21, h / 40);
    canvas.push();
    // The shift is multiplied by k because it is applied before the scale. Below, time 0 freezes
    // the flame, and the last argument shows the electric candle unlit.
    canvas.translate(m + Vec2{0, (electric ? 2.0f : 7.5f) * k});
    canvas.scale(k);
    BoardPartArt::candle(canvas, 0, tint, electric, !electric);
    canvas.pop();
  } else if (kind == "brake_net") {
    canvas.push();
    canvas.translate(m - Vec2{0, 4});
    NetArt::paint(canvas, 0.98f * w, 0, tint);
    canvas.pop();
  } else if (kind == "bowling_ball") {
    canvas.push();
    canvas.translate(m);
    RiggingArt::draw_ball(canvas, r, tint);
    canvas.pop();
  } else if (kind == "ball_cradle") {
    canvas.push();
    canvas.translate(m);
    canvas.scale(std::min(w / 56, h / 31));
    RiggingArt::draw_cradle(canvas, to_gfx(RiggingDefinition::CRADLE_SIZE), tint);
    canvas.pop();
  } else if (kind == "balance_scale") {
    const Vec2 stock = to_gfx(RiggingDefinition::BALANCE_SIZE);
    const float s = std::min((w - 3) / stock.x, (h - 3) / stock.y);
    if (!(s > 0)) return;
    const Vec2 pivot = m - Vec2{0, 21 * s};
    // The record takes its position in cells, so the pivot, worked out in canvas units, is divided
    // by Catalog::CELL.
    const PartRecord part = Catalog::entry("icon", "balance_scale", {pivot.x / Catalog::CELL, pivot.y / Catalog::CELL});
    RiggingArt::draw_balance(canvas, part, stock * s, tint);
  } else if (kind == "rope") {
    rope_coil(canvas, m, r, tint);
  } else if (kind == "bumper") {
    bumper(canvas, m, r, tint);
  } else if (kind == "ball") {
    ball(canvas, m, r, tint);
  } else if (kind == "cube") {
    cube(canvas, m, r, tint);
  } else {
    // Catches every other kind, so a misspelt name shows a star rather than an empty box.
    star(canvas, m, r, tint);
  }
}

void CargoIcon::draw(Canvas& canvas) { paint(canvas, kind, size(), tinted(gfx::colors::white)); }

// ---- CoinIcon ---------------------------------------------------------------

CoinIcon::CoinIcon() { mouse_filter = ui::MouseFilter::ignore; }

void CoinIcon::paint(Canvas& canvas, Vec2 size, Color tint) {
  const float R = 0.43f * std::min(size.x, size.y);
  if (!(R > 0)) return;
  // The lift makes room for the shadow, which hangs 0.15R lower. In a 40-unit box R is 17.2: the
  // cog reaches 18.4 above the middle, without its outline, and the shadow 18.6 below it.
  const Vec2 c = Vec2{size.x / 2, size.y / 2} - Vec2{0, 0.07f * R};
  std::array<Vec2, TEETH * 4> cog;
  for (int k = 0; k < TEETH; ++k) {
    for (int j = 0; j < 4; ++j) {
      // Each tooth gets four points at about -15.19, -5.06, 5.06 and 15.19 degrees from its
      // middle: the inner two at R form the tip, the outer two at 0.77R the foot. The first tooth
      // points up. The 45 is 360 / TEETH written out, so both must change together.
      const float degrees = (k + (j - 1.5f) * 0.225f) * 45 - 90;
      const float distance = (j == 1 || j == 2) ? R : 0.77f * R;
      cog[k * 4 + j] = c + unit(degrees * PI / 180) * distance;
    }
  }
  std::array<Vec2, TEETH * 4> shadow = cog;
  for (Vec2& p : shadow) p.y += 0.15f * R;
  canvas.draw_polygon(shadow, OUTLINE.tinted(tint));
  canvas.draw_polygon(cog, GOLD.tinted(tint));
  canvas.draw_polyline(cog, OUTLINE.tinted(tint), std::max(1.0f, 0.14f * R), true);
  canvas.draw_arc(c, 0.64f * R, 3.27f, 5.25f, HIGHLIGHT.tinted(tint), 0.12f * R);
  canvas.draw_circle(c, 0.46f * R, RIM.tinted(tint));
  canvas.draw_circle(c - Vec2{0, 0.05f * R}, 0.31f * R, OUTLINE.tinted(tint));
  canvas.draw_circle(c + Vec2{0, 0.05f * R}, 0.22f * R, CENTRE.tinted(tint));
}

void CoinIcon::draw(Canvas& canvas) { paint(canvas, size(), tinted(gfx::colors::white)); }

// ---- Pictogram --------------------------------------------------------------

Pictogram::Pictogram(std::string k) : kind(std::move(k)) { mouse_filter = ui::MouseFilter::ignore; }

bool Pictogram::paint(Canvas& canvas, std::string_view kind, Vec2 size, Color tint) {
  // Checked first because the chain below ends in a bare else, which relies on boat_position being
  // the one kind left. A kind added to KINDS without its own branch would be drawn as the boat.
  if (std::find(KINDS.begin(), KINDS.end(), kind) == KINDS.end()) return false;
  const float k = std::min(size.x, size.y) / GRID;
  if (!(k > 0)) return false;
  canvas.push();
  // Centres the scaled grid along the longer side: an 80 by 60 box gives k = 1.5, a picture of 60
  // and a shift of (10, 0). Translating before scaling keeps the shift in box units.
  canvas.translate({(size.x - GRID * k) / 2, (size.y - GRID * k) / 2});
  canvas.scale(k);
  const Ink ink{canvas, tint, INK, OUTLINE};
  if (kind == "build_points") toolbox(ink);
  else if (kind == "base_limit") pennant(ink);
  else if (kind == "reference") reference(ink);
  else if (kind == "restart") restart(ink);
  else if (kind == "edit") pencil(ink);
  else if (kind == "info") info(ink);
  else if (kind == "settings" || kind == "language") sliders_or_globe(ink, kind == "language");
  else if (kind == "power") lightning(ink);
  else if (kind == "rpm") fan(ink, {20, 20}, 15);
  else if (kind == "airflow") airflow(ink);
  else if (kind == "mass") weight(ink);
  else if (kind == "delay") stopwatch(ink);
  else if (kind == "damping") spring(ink);
  else if (kind == "from") {
    chute(ink, 22);
    down_arrow(ink, 3, 21, GOLD);
  } else if (kind == "to") {
    chute(ink, 3);
    down_arrow(ink, 19, 37, GOLD);
  } else if (kind == "bend_profile" || kind == "bend_direction") track(ink, kind == "bend_direction");
  else if (kind == "gap_position") gap(ink);
  else if (kind == "tray_direction") tray(ink);
  else boat(ink);
  canvas.pop();
  return true;
}

void Pictogram::draw(Canvas& canvas) { paint(canvas, kind, size(), tinted(gfx::colors::white)); }

// ---- ClearBadge -------------------------------------------------------------

ClearBadge::ClearBadge() {
  mouse_filter = ui::MouseFilter::ignore;
  set_size({SIZE, SIZE});
}

void ClearBadge::paint(Canvas& canvas, Vec2 c, Color tint) {
  // All measures are fixed: the face of radius 13 just fills SIZE, and the shadow disc, 3 lower,
  // sticks out 3 units under the box. A different control size only moves the centre.
  canvas.draw_circle(c + Vec2{0, 3}, 13, Color::rgb(0x673c27).tinted(tint));
  canvas.draw_circle(c, 13, Color::rgb(0x38241d).tinted(tint));
  canvas.draw_circle(c, 11, Color::rgb(0xdfa653).tinted(tint));
  canvas.draw_circle(c, 8.5f, Color::rgb(0x346c57).tinted(tint));
  canvas.draw_arc(c, 6.8f, -2.9f, -1.85f, Color::rgb(0x8cbd7f).tinted(tint), 1.5f);
  const std::array<Vec2, 3> check{c + Vec2{-4.5f, 0}, c + Vec2{-1.3f, 3.4f}, c + Vec2{5, -3.9f}};
  canvas.draw_polyline(check, Color::rgb(0x213a2b).tinted(tint), 4.6f);
  canvas.draw_polyline(check, Color::rgb(0xfff0c8).tinted(tint), 2.7f);
}

void ClearBadge::draw(Canvas& canvas) { paint(canvas, size() / 2, tinted(gfx::colors::white)); }

}  // namespace cranklet::field
