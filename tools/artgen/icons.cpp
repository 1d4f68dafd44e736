// The menu icon sheet (nine icons in a 3 x 3 grid of 418-pixel cells, in
// the order of the kit's icon keys) and the bolt picture. Flat cartoon
// objects with a heavy ink line and a soft shadow, so that each still reads
// at 40 pixels on a phone.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
// The sheet is a 3 x 3 grid of these cells. game_icons() repeats the size as plain numbers, 418
// for each mark and 1254 = 3 x 418 for the sheet, so a change here has to be made there too.
constexpr double CELL = 418;
constexpr double LINE = 14;
constexpr double PI = 3.14159265358979;

const Rgba PAPER = Rgba::hex(0xf9dca6);
const Rgba CREAM = Rgba::hex(0xfff0c8);
const Rgba GOLD = Rgba::hex(0xffc052);
const Rgba TEAL = Rgba::hex(0x438477);
const Rgba RUST = Rgba::hex(0xa44931);
const Rgba WOOD = Rgba::hex(0xce8040);
const Rgba GREEN = Rgba::hex(0x7fae55);
const Rgba BLUE = Rgba::hex(0x5fa6c9);

// A shape in the cartoon look: a soft shadow below, the ink line, the fill lit from the upper left.
void solid_shape(const Pen& pen, const Shape& s, const Shade& fill, double line = LINE, bool shadow = false) {
  // The shadow is painted first because the shape then covers most of it, leaving only the part
  // that sticks out to the lower right.
  if (shadow) pen.shadow(moved(s, {10, 16}), INK.alpha(0.35), 14);
  pen.outlined(s, fill, INK, line);
  // The lit pass uses the shape shrunk by the line's width, so it keeps off the ink around the
  // edge.
  pen.lit(grown(s, -line), fill, line * 1.4, 0.35);
}

// The gradient depends on height alone, and the heights are those of the whole sheet, not of the
// shape. Callers therefore add o.y, and parts that share one shade have the same colour at the
// same height.
Shade vertical(double y0, Rgba top, double y1, Rgba bottom) { return linear({0, y0}, top, {0, y1}, bottom); }

void journey_map(const Pen& pen, V o) {
  // Neighbouring panels share their fold corners, at x = 160 and x = 262. The outline below
  // repeats the same eight points, so a corner must be moved in both places.
  const std::vector<std::vector<V>> panels{{{52, 110}, {160, 76}, {160, 322}, {52, 356}},
                                           {{160, 76}, {262, 110}, {262, 356}, {160, 322}},
                                           {{262, 110}, {366, 76}, {366, 322}, {262, 356}}};
  Shape whole = polygon({o + V{52, 110}, o + V{160, 76}, o + V{262, 110}, o + V{366, 76}, o + V{366, 322},
                         o + V{262, 356}, o + V{160, 322}, o + V{52, 356}});
  pen.shadow(moved(whole, {10, 16}), INK.alpha(0.35), 14);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    std::vector<V> pts;
    for (V p : panels[i]) pts.push_back(o + p);
    // The middle panel is darker, which makes the sheet look folded. The seed moves on with i
    // (600, 601, 602), so the panels don't repeat one grain.
    const Rgba face = i == 1 ? PAPER.darker(0.08) : PAPER.lighter(0.12);
    pen.fill(polygon(pts), speckled(solid(face), 0.06, 3, 600 + i));
  }
  Shape land = unite(ellipse(o + V{112, 170}, {52, 40}), ellipse(o + V{300, 250}, {50, 44}));
  pen.fill(intersect(land, whole), GREEN);
  // A river across the middle panel.
  for (int k = 0; k < 10; ++k) {
    // t runs from 0 to 1 over the ten discs, from (170, 120) to about (260, 334), and the sine
    // bends the course between them.
    const double t = k / 9.0;
    pen.fill(intersect(circle(o + V{170 + 90 * t, 120 + 220 * t + 20 * std::sin(t * 6)}, 16), whole), BLUE);
  }
  // The dashed route to the cross.
  V prev = o + V{92, 300};
  // Only odd steps are drawn, but prev moves on at every step, so the even steps become the gaps.
  // The twelve steps give six dashes, and the path ends at (322, 110), beside the cross, on a gap.
  for (int k = 1; k <= 12; ++k) {
    const double t = k / 12.0;
    const V p = o + V{92 + 230 * t, 300 - 190 * t + 60 * std::sin(t * PI)};
    if (k % 2) pen.fill(capsule(prev, p, 7), RUST);
    prev = p;
  }
  const V x = o + V{326, 118};
  pen.fill(capsule(x + V{-22, -22}, x + V{22, 22}, 10), RUST);
  pen.fill(capsule(x + V{-22, 22}, x + V{22, -22}, 10), RUST);
  // The folds and the ink outline over everything.
  pen.fill(capsule(o + V{160, 76}, o + V{160, 322}, 3), INK.alpha(0.5));
  pen.fill(capsule(o + V{262, 110}, o + V{262, 356}, 3), INK.alpha(0.5));
  pen.fill(band(whole, LINE), INK);
  // A pin where the route starts.
  const V pin = o + V{92, 262};
  // The disc and the triangle are joined before inking, so no line runs between them. The tip is
  // at (92, 320), which lets the pin cover the route's first point at (92, 300).
  Shape head = unite(circle(pin, 30), polygon({pin + V{-26, 14}, pin + V{26, 14}, pin + V{0, 58}}));
  solid_shape(pen, head, vertical(pin.y - 30, Rgba::hex(0xe0553b), pin.y + 58, RUST), 10);
  pen.fill(circle(pin, 11), CREAM);
}

// Each tooth starts inside the wheel, so the union leaves no gap. With r = 70 and tooth = 34 the
// tooth's centre is 83.6 from c and its half length is 25.5, so it spans about 58 to 109.
Shape cog(V c, double r, int teeth, double tooth) {
  Shape s = circle(c, r);
  for (int i = 0; i < teeth; ++i) {
    const double a = i * 2 * PI / teeth;
    s = unite(s, turned_rect(c + V{std::cos(a), std::sin(a)} * (r + tooth * 0.4), {tooth * 0.75, tooth * 0.55}, a, 6));
  }
  return s;
}

void guild_emblem(const Pen& pen, V o) {
  std::vector<V> pts{o + V{84, 74}, o + V{334, 74}};
  // The outline goes round in one direction: the top edge, down the right side from (334, 150) to
  // the point at (209, 370), then up the left side. The second loop counts k down for that reason;
  // counting up would make the outline cross itself.
  for (int k = 0; k <= 16; ++k) {
    const double t = k / 16.0;
    pts.push_back(o + V{334 - 125 * std::pow(t, 1.6), 150 + 220 * std::sin(t * PI / 2)});
  }
  for (int k = 16; k >= 0; --k) {
    const double t = k / 16.0;
    pts.push_back(o + V{84 + 125 * std::pow(t, 1.6), 150 + 220 * std::sin(t * PI / 2)});
  }
  Shape shield = polygon(pts);
  solid_shape(pen, shield, vertical(o.y + 74, GOLD.lighter(0.2), o.y + 370, Rgba::hex(0xd7902c)), LINE, true);
  // The ink is filled 6 units larger than the inner field and the teal goes on top, which leaves a
  // 6-unit ink rim between gold and teal.
  Shape inner = grown(shield, -34);
  pen.fill(grown(inner, 6), INK);
  pen.fill(inner, vertical(o.y + 100, TEAL.lighter(0.15), o.y + 340, TEAL.darker(0.2)));
  const V c = o + V{209, 196};
  // The hole is cut before the gear is painted, so it gets an ink line of its own and the teal
  // shows through it.
  Shape gear = cut(cog(c, 70, 8, 34), circle(c, 30));
  solid_shape(pen, gear, vertical(c.y - 100, CREAM, c.y + 100, PAPER.darker(0.1)), 10);
  // Two rivets in the shield's upper corners.
  for (V r : {o + V{124, 108}, o + V{294, 108}}) {
    pen.fill(circle(r, 12), INK);
    pen.fill(circle(r - V{2, 2}, 7), CREAM);
  }
}

void shop_stall(const Pen& pen, V o) {
  // Posts, the counter and the goods on it.
  for (double x : {92.0, 326.0}) solid_shape(pen, rect(o.x + x - 14, o.y + 120, o.x + x + 14, o.y + 250, 6), solid(WOOD.darker(0.1)), 10);
  // Painted after the posts to hide their feet, which reach 18 units below its top. The goods come
  // later still and end at 234 to 236, just below the counter's top at 232, so they seem to stand
  // on it.
  Shape counter = rect(o.x + 62, o.y + 232, o.x + 356, o.y + 360, 14);
  solid_shape(pen, counter, wood(WOOD.lighter(0.15), WOOD.darker(0.2), 9, 611), LINE, true);
  solid_shape(pen, rect(o.x + 150, o.y + 268, o.x + 268, o.y + 330, 12), solid(CREAM), 9);
  pen.fill(circle(o + V{209, 299}, 20), GOLD);
  pen.fill(band(circle(o + V{209, 299}, 20), 6), INK);
  solid_shape(pen, circle(o + V{118, 210}, 26), solid(Rgba::hex(0xe0553b)), 9);
  solid_shape(pen, rect(o.x + 160, o.y + 176, o.x + 206, o.y + 236, 10), solid(TEAL.lighter(0.2)), 9);
  solid_shape(pen, circle(o + V{250, 212}, 22), solid(GOLD), 9);
  solid_shape(pen, circle(o + V{298, 214}, 20), solid(GREEN), 9);
  // The striped awning with its scalloped edge.
  Shape awning = rect(o.x + 46, o.y + 92, o.x + 372, o.y + 156, 8);
  // Seven discs 46.6 wide fill the awning's width: the first is centred at 46 + 23.3 = 69.3 and
  // the last ends at about 372. The stripes below use the same width and start, so each scallop
  // has a single colour.
  for (int k = 0; k < 7; ++k) awning = unite(awning, circle(o + V{69.3 + k * 46.6, 156}, 23.3));
  const double x0 = o.x + 46;
  // x0 is captured by value, as the shade is called later with sheet positions. A point 60 units
  // from the left edge falls in band 1 and is cream; one at 100 falls in band 2 and is rust.
  Shade stripes = [x0](V p) {
    const int band = int(std::floor((p.x - x0) / 46.6));
    return (band % 2 == 0) ? RUST.lighter(0.12) : CREAM;
  };
  solid_shape(pen, awning, stripes, LINE, true);
  solid_shape(pen, polygon({o + V{70, 50}, o + V{348, 50}, o + V{378, 98}, o + V{40, 98}}),
              vertical(o.y + 50, RUST.lighter(0.1), o.y + 98, RUST.darker(0.15)), LINE);
}

void tools(const Pen& pen, V o) {
  // A wrench from the lower left to the upper right...
  const V a0 = o + V{96, 330}, a1 = o + V{300, 126};
  const V dir = (a1 - a0) * (1.0 / (a1 - a0).length());
  // The slot runs from 4 units behind a1 to 84 beyond it, past the disc's radius of 64, so it
  // opens the jaw at the far end. The handle is joined after the cut; its rounded end stops 4
  // units short of a1, where the slot begins, so it doesn't fill the mouth.
  Shape jaw = cut(circle(a1, 64), unite(turned_rect(a1 + dir * 40, {44, 24}, std::atan2(dir.y, dir.x), 4), circle(a1, 24)));
  Shape wrench = unite(capsule(a0, a1 - dir * 30, 26), jaw);
  solid_shape(pen, wrench, brushed(vertical(o.y + 60, STEEL_LIGHT, o.y + 380, STEEL_DARK), 0.12, 621), LINE, true);
  // ...and a hammer crossing it, its head at the upper left.
  const V h0 = o + V{320, 336}, h1 = o + V{120, 136};
  const double ha = std::atan2(h1.y - h0.y, h1.x - h0.x);
  Shape handle = capsule(h0, h1, 22);
  solid_shape(pen, handle, wood(WOOD_LIGHT, WOOD_DARK, 6, 622, ha), LINE, true);
  solid_shape(pen, capsule(h0, h0 + (h1 - h0) * 0.33, 27), solid(RED), 10);
  // The head uses the handle's angle, and its longer half size, 78, is the second one, so it lies
  // across the handle.
  Shape head = turned_rect(h1, {40, 78}, ha, 10);
  solid_shape(pen, head, brushed(vertical(h1.y - 80, STEEL_LIGHT, h1.y + 80, STEEL_DARK), 0.12, 623), LINE, true);
}

void news_sheet(const Pen& pen, V o) {
  solid_shape(pen, turned_rect(o + V{230, 218}, {128, 150}, 0.14, 12), solid(PAPER.darker(0.12)), LINE, true);
  Shape sheet = turned_rect(o + V{196, 212}, {130, 154}, -0.08, 12);
  solid_shape(pen, sheet, speckled(solid(CREAM), 0.05, 3, 631), LINE, true);
  // Maps a point of the upright page to the tilted sheet by turning it about the sheet's centre,
  // (196, 212). It moves points only, so rectangles placed with it must also be given the angle
  // -0.08, and a new tilt has to be changed in all these places.
  auto at = [o](double x, double y) {
    const V d = V{x - 196, y - 212}.rotated(-0.08);
    return o + V{196, 212} + d;
  };
  pen.fill(turned_rect(at(196, 100), {96, 22}, -0.08, 6), INK.mix(RUST, 0.35));
  pen.fill(turned_rect(at(140, 180), {46, 38}, -0.08, 6), TEAL);
  pen.fill(circle(at(124, 166), 11), GOLD);
  pen.fill(polygon({at(100, 214), at(140, 176), at(182, 214)}), GREEN.darker(0.15));
  for (int k = 0; k < 4; ++k) pen.fill(capsule(at(206, 150 + 22 * k), at(282, 150 + 22 * k), 6), INK.alpha(0.55));
  // The last line stops at 212 instead of 282, like the end of a paragraph.
  for (int k = 0; k < 4; ++k) pen.fill(capsule(at(96, 248 + 24 * k), at(282 - (k == 3 ? 70 : 0), 248 + 24 * k), 6), INK.alpha(0.55));
}

void calendar(const Pen& pen, V o) {
  Shape body = rect(o.x + 66, o.y + 86, o.x + 352, o.y + 362, 24);
  solid_shape(pen, body, solid(CREAM), LINE, true);
  // The rectangle spans the whole cell, so the header takes its sides and rounded upper corners
  // from the shrunken body and stays inside the ink line. The rule painted next, from 160 to 170,
  // covers its lower edge at 166.
  Shape header = intersect(grown(body, -LINE), rect(o.x, o.y + 86, o.x + CELL, o.y + 166));
  pen.fill(header, vertical(o.y + 86, Rgba::hex(0xd0563a), o.y + 166, RUST));
  pen.fill(rect(o.x + 66, o.y + 160, o.x + 352, o.y + 170), INK);
  for (double x : {130.0, 288.0}) {
    solid_shape(pen, rect(o.x + x - 14, o.y + 52, o.x + x + 14, o.y + 126, 14), chrome(o.y + 52, o.y + 126, 641), 9);
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      // Day boxes are 51.5 apart across and 40 down. The gold one, row 2 and column 3, is centred
      // at (260.5, 280); the ring after the loops repeats that position and must move with it.
      const V p = o + V{106 + c * 51.5, 200.0 + r * 40};
      pen.fill(rect(p.x - 17, p.y - 13, p.x + 17, p.y + 13, 6), r == 2 && c == 3 ? GOLD : PAPER.darker(0.12));
    }
  }
  pen.fill(band(circle(o + V{106 + 3 * 51.5, 280}, 30), 8), RUST);
}

void gift(const Pen& pen, V o) {
  Shape box = rect(o.x + 92, o.y + 196, o.x + 326, o.y + 362, 12);
  solid_shape(pen, box, vertical(o.y + 196, Rgba::hex(0xd0563a), o.y + 362, RUST.darker(0.1)), LINE, true);
  Shape lid = rect(o.x + 72, o.y + 150, o.x + 346, o.y + 212, 12);
  solid_shape(pen, lid, vertical(o.y + 150, Rgba::hex(0xe06a4a), o.y + 212, RUST), LINE, true);
  Shade ribbon = vertical(o.y + 150, GOLD.lighter(0.25), o.y + 362, Rgba::hex(0xe0a03a));
  solid_shape(pen, rect(o.x + 186, o.y + 150, o.x + 232, o.y + 362, 4), ribbon, 10);
  // side mirrors the bow about x = 209: the loops are centred at 155 and 263, and each hole is
  // shifted 8 units outwards.
  for (double side : {-1.0, 1.0}) {
    const V c = o + V{209 + side * 54, 112};
    Shape loop = cut(ellipse(c, {64, 44}), ellipse(c + V{side * 8, 0}, {22, 9}));
    solid_shape(pen, loop, ribbon, 10);
    solid_shape(pen, polygon({o + V{209, 140}, o + V{209 + side * 60, 200}, o + V{209 + side * 30, 206}}), ribbon, 9);
  }
  // The knot comes last because it hides where the loops and tails meet.
  solid_shape(pen, circle(o + V{209, 128}, 28), ribbon, 10);
}

// half is half the die's side, and pips must be from 1 to 6, as it picks the row pips - 1 from the
// table of spots.
void die(const Pen& pen, V c, double half, double turn, Rgba face, Rgba pip, int pips) {
  Shape s = turned_rect(c, {half, half}, turn, half * 0.3);
  solid_shape(pen, s, vertical(c.y - half, face.lighter(0.2), c.y + half, face.darker(0.12)), LINE, true);
  static const std::vector<std::vector<V>> spots{{{0, 0}},
                                                 {{-1, -1}, {1, 1}},
                                                 {{-1, -1}, {0, 0}, {1, 1}},
                                                 {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
                                                 {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
                                                 {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}};
  // The spots are in steps of -1, 0 and 1, scaled and then turned with the face. For half = 92 an
  // outer pip sits 46 units from the centre along each of the die's axes and has a radius of 13.8.
  for (V p : spots[pips - 1]) pen.fill(circle(c + (p * (half * 0.5)).rotated(turn), half * 0.15), pip);
}

void dice(const Pen& pen, V o) {
  // The two dice overlap, and the second is painted over the first.
  die(pen, o + V{150, 250}, 92, -0.22, CREAM, INK, 5);
  die(pen, o + V{282, 176}, 78, 0.32, Rgba::hex(0xd0563a), CREAM, 3);
}

void trophy(const Pen& pen, V o) {
  const Shade gold = linear(o + V{100, 0}, GOLD.lighter(0.35), o + V{320, 0}, Rgba::hex(0xd08a1e));
  for (double side : {-1.0, 1.0}) {
    // The cut runs between the two ring centres, x = 109 and x = 309, so only the outer half of
    // each ring is left as a handle.
    Shape handle = cut(band(circle(o + V{209 + side * 100, 146}, 50), 40), rect(o.x + 209 - 100, o.y, o.x + 209 + 100, o.y + CELL));
    solid_shape(pen, handle, gold, 10);
  }
  // The disc's radius, 97, is half the width of the rectangle, so the straight sides run smoothly
  // into the round bottom. The disc spans 69 to 263, and the clip to 70 and 262 keeps it from
  // rising above the rim.
  Shape bowl = intersect(unite(rect(o.x + 112, o.y + 70, o.x + 306, o.y + 166), circle(o + V{209, 166}, 97)),
                         rect(o.x, o.y + 70, o.x + CELL, o.y + 262));
  solid_shape(pen, bowl, gold, LINE, true);
  // The stem, foot and base each begin a few units above the end of the part before, and are
  // painted in that order so that no gap shows between them.
  solid_shape(pen, rect(o.x + 186, o.y + 250, o.x + 232, o.y + 300, 6), gold, 10);
  solid_shape(pen, rect(o.x + 136, o.y + 290, o.x + 282, o.y + 326, 10), gold, 10);
  solid_shape(pen, rect(o.x + 108, o.y + 318, o.x + 310, o.y + 366, 12), wood(WOOD.lighter(0.1), WOOD.darker(0.25), 8, 651), LINE, true);
  // A star on the bowl.
  std::vector<V> star;
  // Ten points, 36 degrees apart, alternate between radius 44 and radius 20. The first points
  // straight up, since y grows downwards.
  for (int i = 0; i < 10; ++i) star.push_back(o + V{209, 160} + V{0, -(i % 2 ? 20.0 : 44.0)}.rotated(i * PI / 5));
  solid_shape(pen, polygon(star), solid(CREAM), 8);
}

// The order here must match the names in game_icons(), which are matched to cells by position
// alone. The painters share one pen and get only an offset, so each has to keep its drawing within
// its own cell.
void sheet(const Pen& pen) {
  journey_map(pen, {0, 0});
  guild_emblem(pen, {CELL, 0});
  shop_stall(pen, {2 * CELL, 0});
  tools(pen, {0, CELL});
  news_sheet(pen, {CELL, CELL});
  calendar(pen, {2 * CELL, CELL});
  gift(pen, {0, 2 * CELL});
  dice(pen, {CELL, 2 * CELL});
  trophy(pen, {2 * CELL, 2 * CELL});
}

// A hexagon-headed bolt standing upright, with a washer and a threaded shank.
void bolt_picture(const Pen& pen) {
  // The middle of the 1260-wide picture; x positions are measured from it, while heights are
  // absolute.
  const double cx = 630;
  const Shade steel = brushed(linear({cx - 300, 0}, STEEL_LIGHT, {cx + 300, 0}, STEEL_DARK), 0.1, 661, 1.5708);
  // Shank with its thread.
  Shape shank = rect(cx - 150, 470, cx + 150, 1010, 40);
  // The bolt is painted from back to front: the washer covers the shank's top, and the head covers
  // the washer's upper edge.
  pen.shadow(moved(shank, {18, 22}), INK.alpha(0.3), 20);
  pen.outlined(shank, steel, INK, 22);
  // Each turn is a dark slanted stroke with a light one 12 units below it. The strokes are longer
  // than the shank's inner width, so clipping to the shank less its 22-unit line gives them clean
  // ends.
  for (int k = 0; k < 11; ++k) {
    const double y = 560 + k * 40;
    pen.fill(intersect(capsule({cx - 132, y + 14}, {cx + 132, y - 14}, 7), grown(shank, -22)), INK.alpha(0.55));
    pen.fill(intersect(capsule({cx - 128, y + 26}, {cx + 128, y - 2}, 4), grown(shank, -22)), STEEL_LIGHT.alpha(0.7));
  }
  // Washer.
  Shape washer = rect(cx - 270, 440, cx + 270, 516, 20);
  pen.shadow(moved(washer, {18, 22}), INK.alpha(0.3), 20);
  pen.outlined(washer, chrome(440, 516, 662), INK, 20);
  // The head: three faces of a hexagon seen from the side.
  Shape head = polygon({{cx - 330, 290}, {cx - 270, 236}, {cx + 270, 236}, {cx + 330, 290}, {cx + 330, 420},
                        {cx + 280, 458}, {cx - 280, 458}, {cx - 330, 420}});
  pen.shadow(moved(head, {18, 22}), INK.alpha(0.3), 20);
  pen.outlined(head, steel, INK, 24);
  pen.fill(rect(cx - 330, 262, cx - 112, 440), INK.alpha(0.0));
  pen.fill(intersect(grown(head, -24), rect(cx + 110, 200, cx + 400, 500)), INK.alpha(0.18));
  pen.fill(intersect(grown(head, -24), rect(cx - 400, 200, cx - 110, 500)), STEEL_LIGHT.alpha(0.35));
  // These edges come after the two tints because they cover the borders of the tints, 110 units
  // either side of the middle.
  pen.fill(rect(cx - 122, 250, cx - 100, 446), INK.alpha(0.8));
  pen.fill(rect(cx + 100, 250, cx + 122, 446), INK.alpha(0.8));
  pen.fill(rect(cx - 300, 262, cx + 300, 282, 10), STEEL_LIGHT.alpha(0.8));
}

}  // namespace

Picture game_icons() {
  Picture p;
  p.file = "art/game-icons.png";
  p.symbol = "GAME_ICONS";
  p.comment = "The menu icons in a 3 x 3 grid of 418-pixel cells: journey, union, shop, workshop, feed, calendar, gift, dice, trophy.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"icons", 1254, 1254, 1, sheet}};
  const char* names[] = {"journey", "union", "shop", "workshop", "feed", "calendar", "gift", "dice", "trophy"};
  // Cells are filled row by row: i = 5, the calendar, gives column 2 and row 1, so its mark starts
  // at (836, 418).
  for (int i = 0; i < 9; ++i) p.marks.push_back({names[i], 418 * (i % 3), 418 * (i / 3), 418, 418});
  return p;
}

Picture bolt() {
  Picture p;
  p.file = "art/bolt.png";
  p.symbol = "BOLT";
  p.comment = "The bolt, within its region.";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"bolt", 1260, 1260, 1, bolt_picture}};
  // The region leaves a margin around the ink, which spans 300 to 960 across and 236 to 1010 down.
  // It is set by hand, so it must follow any change to the bolt's size.
  p.marks = {{"bolt", 245, 220, 770, 818}};
  return p;
}

}  // namespace cranklet::artgen
