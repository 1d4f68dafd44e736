// The profile pictures: two sheets of engineers' faces for the avatars, the
// two pets in their normal and plump figures with a blink picture each, and
// the pictures of the two network pages.
#include <cmath>
#include <cstdint>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
// Builds the profile pictures as a list of Picture records, each holding its names, its shown
// size, its marked regions and one painter. Nothing is painted while the list is built: whole()
// stores the painter as a single sprite, and paint_whole() calls it with a scaled pen. Painters
// use fixed coordinates at the shown size, with y growing downwards, and later shapes cover
// earlier ones, so the order of calls is the layering from back to front. The engineers' looks
// follow from a seed alone, so the same seed gives the same face again.
constexpr double LINE = 6;
const Rgba CREAM = Rgba::hex(0xfff0c8);

// The light pass runs on the shape pulled in by one line width, which leaves the ink edge out of
// it. Its reach grows with the line too: 15 units for the usual 6, 7.5 for the small parts inked
// at 3.
void inked(const Pen& pen, const Shape& s, const Shade& fill, double line = LINE) {
  pen.outlined(s, fill, INK, line);
  pen.lit(grown(s, -line), fill, line * 2.5, 0.22);
}

// The two heights are picture coordinates, not offsets within the shape, so a caller that moves a
// shape must move its gradient as well.
Shade down(double y0, Rgba top, double y1, Rgba bottom) { return linear({0, y0}, top, {0, y1}, bottom); }

// Joins one capsule per segment into a single shape, so a half-transparent fill would not darken
// at the joints. The list must not be empty, since front() is read first; one point gives a plain
// dot.
Shape stroke(const std::vector<V>& pts, double r) {
  Shape s = circle(pts.front(), r);
  for (std::size_t i = 1; i < pts.size(); ++i) s = unite(s, capsule(pts[i - 1], pts[i], r));
  return s;
}

// Returns n + 1 points, both ends included, so n must not be zero. With y growing downwards the
// angle pi/2 is the lowest point: a run from 0.5 to 2.64 sags in the middle and makes a smile,
// level because the two angles add up to about pi.
std::vector<V> arc(V c, double r, double from, double to, int n = 10) {
  std::vector<V> pts;
  for (int i = 0; i <= n; ++i) {
    const double a = from + (to - from) * i / n;
    pts.push_back(c + V{std::cos(a), std::sin(a)} * r);
  }
  return pts;
}

// A small fixed generator for the engineers' looks.
struct Dice {
  // The whole state of the generator; a copy of the struct would repeat the same draws.
  std::uint32_t state;
  std::uint32_t next() {
    // Unsigned arithmetic wraps at 32 bits, which serves as the modulus here. The low bits of such
    // a generator repeat after very few steps, so the lowest eight are dropped and 24 bits are
    // returned.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // Gives 0 to n - 1 for a positive n; zero would divide by zero. The 24-bit draw always fits an
  // int.
  int pick(int n) { return int(next() % std::uint32_t(n)); }
};

// The lengths of these four tables are repeated by hand in engineer(): 6 skins, 7 hairs, 8 backs
// and 6 kinds of wear. A shorter table with an unchanged pick() would be read past its end, and a
// longer one would leave its new entries undrawn.
const Rgba SKINS[] = {Rgba::hex(0xf6d0b1), Rgba::hex(0xe9b48e), Rgba::hex(0xc98d63), Rgba::hex(0x9c6644),
                      Rgba::hex(0x7a4b30), Rgba::hex(0xf3c29c)};
const Rgba HAIRS[] = {Rgba::hex(0x2b1d16), Rgba::hex(0x5e3620), Rgba::hex(0x8a3b22), Rgba::hex(0xd9a441),
                      Rgba::hex(0xb8b2aa), Rgba::hex(0x1d2a3a), Rgba::hex(0xc4582f)};
const Rgba BACKS[] = {Rgba::hex(0x438477), Rgba::hex(0xe9893f), Rgba::hex(0x6f8fb8), Rgba::hex(0xc9a227),
                      Rgba::hex(0x9a6fb0), Rgba::hex(0x5f9e5a), Rgba::hex(0xc8452f), Rgba::hex(0x4f7f9a)};
const Rgba WEAR[] = {Rgba::hex(0x3f6f8f), Rgba::hex(0x438477), Rgba::hex(0xc8452f), Rgba::hex(0xe0b15a),
                     Rgba::hex(0x6d7a7c), Rgba::hex(0x2f5a2a)};

// One engineer's face in a 256-unit cell, its look drawn from the seed.
void engineer(const Pen& pen, std::uint32_t seed) {
  // The multiplication spreads neighbouring seeds far apart before the first draw, as the cells of
  // a sheet use consecutive seeds. It wraps at 32 bits by design of unsigned numbers.
  Dice d{seed * 2654435761u + 12345u};
  // The draws run strictly left to right and on through the next two lines: back, skin, hair,
  // wear, hair style, hat, mouth, glasses. Adding, removing or reordering one changes every later
  // trait of all the faces, and so do changed pick() counts.
  const Rgba back = BACKS[d.pick(8)], skin = SKINS[d.pick(6)], hair = HAIRS[d.pick(7)], wear = WEAR[d.pick(6)];
  const int hair_style = d.pick(5), hat = d.pick(4), mouth = d.pick(3);
  const bool glasses = d.pick(3) == 0;
  pen.fill(rect(0, 0, 256, 256), radial({128, 96}, 200, back.lighter(0.25), back.darker(0.2)));
  pen.fill(band(circle({128, 128}, 118), 6), back.lighter(0.35).alpha(0.5));
  const V c{128, 116};
  // Shoulders in work clothes, the collar open.
  inked(pen, polygon({{28, 256}, {46, 206}, {96, 186}, {160, 186}, {210, 206}, {228, 256}}), down(186, wear.lighter(0.1), 256, wear.darker(0.2)));
  inked(pen, rect(108, 160, 148, 200, 14), down(160, skin.darker(0.15), 200, skin));
  pen.fill(polygon({{100, 190}, {128, 214}, {156, 190}, {164, 198}, {128, 228}, {92, 198}}), CREAM.alpha(0.9));
  // Long hair is laid down before the ears and head so that it hangs behind them; its fringe
  // follows with the other styles.
  if (hair_style == 3) inked(pen, unite(ellipse({128, 118}, {74, 80}), rect(56, 110, 200, 190, 30)), down(40, hair, 190, hair.darker(0.3)));
  // Ears and head.
  for (double side : {-1.0, 1.0}) inked(pen, ellipse(c + V{side * 58, 8}, {13, 17}), solid(skin.darker(0.05)));
  inked(pen, ellipse(c, {58, 64}), radial(c + V{-18, -24}, 90, skin.lighter(0.12), skin.darker(0.08)));
  // Hair on top.
  if (hair_style == 0) {
    // The ellipse is a little wider and taller than the head, and the clip keeps the part above y
    // = 86, which leaves a straight hairline over the brows. The other styles are cut in the same
    // way at slightly different heights.
    pen.fill(intersect(ellipse(c + V{0, -6}, {62, 68}), rect(0, 0, 256, c.y - 30)), hair);
  } else if (hair_style == 1) {
    // In C++ the remainder of a negative odd number is -1, so the spikes are not symmetric: at k =
    // -3 and -1 they end 76 above the centre, at even k 84, and at k = 1 and 3 they end 92 above
    // it.
    for (int k = -3; k <= 3; ++k)
      pen.fill(polygon({c + V{k * 16.0 - 14, -40}, c + V{k * 18.0, -84 - (k % 2) * 8.0}, c + V{k * 16.0 + 14, -40}}), hair);
    pen.fill(intersect(ellipse(c + V{0, -10}, {60, 62}), rect(0, 0, 256, c.y - 34)), hair);
  } else if (hair_style == 2) {
    pen.fill(intersect(ellipse(c + V{0, -6}, {62, 68}), rect(0, 0, 256, c.y - 28)), hair);
    // The bun is centred 78 above the face and is 24 in radius, so its top stays in view above a
    // cap or hard hat painted later.
    inked(pen, circle(c + V{0, -78}, 24), solid(hair));
  } else if (hair_style == 3) {
    pen.fill(intersect(ellipse(c + V{0, -4}, {62, 68}), rect(0, 0, 256, c.y - 26)), hair);
  } else {
    pen.fill(intersect(ellipse(c + V{8, -10}, {62, 60}), rect(0, 0, 256, c.y - 36)), hair.alpha(0.85));
  }
  // Headgear: none, a cap, goggles up on the forehead or a hard hat.
  if (hat == 1) {
    // Only the upper half of the ellipse is kept, from y = 36 to 86. The brim is painted next and
    // hides the straight cut.
    inked(pen, intersect(ellipse(c + V{0, -30}, {62, 50}), rect(0, 0, 256, c.y - 30)), solid(wear.lighter(0.15)));
    inked(pen, ellipse(c + V{26, -32}, {44, 10}), solid(wear.darker(0.1)));
  } else if (hat == 2) {
    // The strap goes first so that both lenses sit on it. They are centred at y = 74, well above
    // the eyes at 120, and so leave the face free.
    pen.fill(rect(c.x - 60, c.y - 46, c.x + 60, c.y - 34, 4), INK);
    for (double side : {-1.0, 1.0}) {
      inked(pen, circle(c + V{side * 24, -42}, 17), radial(c + V{side * 24 - 6, -48}, 20, STEEL_LIGHT, STEEL_DARK));
      pen.fill(circle(c + V{side * 24, -42}, 10), Rgba::hex(0x8fd3f0).alpha(0.9));
    }
  } else if (hat == 3) {
    inked(pen, intersect(ellipse(c + V{0, -28}, {60, 54}), rect(0, 0, 256, c.y - 28)), down(40, BRASS.lighter(0.2), 90, BRASS));
    inked(pen, rect(c.x - 72, c.y - 34, c.x + 72, c.y - 24, 5), solid(BRASS.darker(0.1)));
  }
  // Eyes, brows, nose, mouth.
  for (double side : {-1.0, 1.0}) {
    const V e = c + V{side * 22, 4};
    pen.fill(ellipse(e, {7, 9}), INK);
    pen.fill(circle(e + V{-2, -3}, 2.5), Rgba::hex(0xffffff));
    pen.fill(stroke({e + V{-10, -18}, e + V{10, -20 + side * 0}}, 3), hair.darker(0.2));
    // The ring has radius 14 around an eye 22 from the middle, so it comes within 8 of the middle
    // on either side; the bridge below runs from -8 to 8 to meet both rings.
    if (glasses) pen.fill(band(circle(e, 14), 3.5), INK);
  }
  if (glasses) pen.fill(capsule(c + V{-8, 4}, c + V{8, 4}, 1.8), INK);
  pen.fill(stroke(arc(c + V{0, 18}, 6, 0.3, 2.8, 6), 2.2), skin.darker(0.3));
  if (mouth == 0) {
    pen.fill(stroke(arc(c + V{0, 26}, 18, 0.5, 2.64), 3), INK);
  } else if (mouth == 1) {
    // The clip starts at the circle's own centre and leaves the lower half, an open laughing
    // mouth. The grown copy has to be filled first, as the red then covers all of it but a rim of
    // 3.
    Shape m = intersect(circle(c + V{0, 30}, 16), rect(0, c.y + 30, 256, 256));
    pen.fill(grown(m, 3), INK);
    pen.fill(m, Rgba::hex(0x8a2f35));
  } else {
    pen.fill(capsule(c + V{-12, 38}, c + V{12, 36}, 2.8), INK);
  }
  for (double side : {-1.0, 1.0}) pen.fill(ellipse(c + V{side * 36, 26}, {10, 6}), Rgba::hex(0xf08a7a).alpha(0.35));
}

// Fills the cells row by row, one seed per cell. In the sheet of six columns, cell 8 lies at (512,
// 256) and gets first_seed + 8. The regions in profile_pictures() repeat this layout and must
// change with it.
void engineers(const Pen& pen, int columns, int rows, std::uint32_t first_seed) {
  for (int i = 0; i < columns * rows; ++i)
    engineer(pen.sub((i % columns) * 256.0, (i / columns) * 256.0, 256, 256, 1), first_seed + std::uint32_t(i));
}

const Rgba FUR = Rgba::hex(0xc98b52);
const Rgba FUR_DARK = Rgba::hex(0x8f5a2f);
const Rgba FUR_LIGHT = Rgba::hex(0xfff1dc);
const Rgba EAR_PINK = Rgba::hex(0xf0a6a0);
const Rgba CAT_EYE = Rgba::hex(0x9ccf4a);

// The cat sitting, facing the player, in a 512-unit square.
void cat(const Pen& pen, bool plump, bool blink) {
  const double w = plump ? 1.32 : 1.0;
  // The tail curls round the front paws.
  inked(pen, stroke({{360, 470}, {420, 440}, {440, 380}, {420, 330}}, 22), solid(FUR_DARK));
  // The plump body reaches from about x = 98 to 414 instead of 136 to 376, so the outer curve of
  // the tail still shows beside it.
  Shape body = ellipse({256, 372}, {120 * w, 124});
  inked(pen, body, down(250, FUR, 496, FUR_DARK));
  inked(pen, ellipse({256, 392}, {62 * w, 90}), solid(FUR_LIGHT));
  for (double side : {-1.0, 1.0}) inked(pen, ellipse({256 + side * 44 * w, 480}, {34, 20}), solid(FUR_LIGHT));
  const V c{256, 186};
  for (double side : {-1.0, 1.0}) {
    // The ears come before the head, which then covers their lower inner corners.
    inked(pen, polygon({c + V{side * 40, -70}, c + V{side * 104, -142}, c + V{side * 112, -30}}), solid(FUR));
    pen.fill(polygon({c + V{side * 54, -66}, c + V{side * 98, -118}, c + V{side * 100, -46}}), EAR_PINK);
  }
  Shape head = ellipse(c, {118 * (plump ? 1.1 : 1.0), 96});
  inked(pen, head, radial(c + V{-30, -40}, 170, FUR.lighter(0.15), FUR.darker(0.1)));
  // The stripes' round ends reach 98 above the centre while the head reaches only 96, so they are
  // cut to the head's shape.
  for (int k = -1; k <= 1; ++k) pen.fill(intersect(capsule(c + V{k * 24.0, -92}, c + V{k * 22.0, -56}, 6), head), FUR_DARK);
  pen.fill(unite(ellipse(c + V{-24, 46}, {36, 28}), ellipse(c + V{24, 46}, {36, 28})), FUR_LIGHT);
  for (double side : {-1.0, 1.0}) {
    const V e = c + V{side * 48, -4};
    if (blink) {
      // The arc's centre lies 10 above the eye and its radius is 20, so the closed lid sags to 10
      // below the eye's middle.
      pen.fill(stroke(arc(e + V{0, -10}, 20, 0.35, 2.8), 4.5), INK);
    } else {
      Shape eye = ellipse(e, {25, 23});
      pen.fill(grown(eye, 4), INK);
      pen.fill(eye, radial(e + V{-4, -6}, 26, CAT_EYE.lighter(0.35), CAT_EYE.darker(0.3)));
      pen.fill(ellipse(e + V{0, 2}, {6, 17}), INK);
      pen.fill(circle(e + V{-8, -8}, 5), Rgba::hex(0xffffff));
    }
  }
  const V n = c + V{0, 34};
  inked(pen, polygon({n + V{-12, -6}, n + V{12, -6}, n + V{0, 8}}), solid(Rgba::hex(0xe77f86)), 3);
  pen.fill(stroke(arc(n + V{-11, 10}, 11, 0.2, 2.9, 6), 2.5), INK);
  pen.fill(stroke(arc(n + V{11, 10}, 11, 0.2, 2.9, 6), 2.5), INK);
  // The whiskers fan out: the top one rises by 10 towards its tip, the middle one by 3, and the
  // lowest drops by 4.
  for (double side : {-1.0, 1.0})
    for (int k = 0; k < 3; ++k)
      pen.fill(capsule(c + V{side * 60, 36.0 + k * 9}, c + V{side * 150, 26.0 + k * 16}, 1.4), INK.alpha(0.7));
}

const Rgba SKIN = Rgba::hex(0xf3c29c);
const Rgba HAIR = Rgba::hex(0x8a3b22);
const Rgba DENIM = Rgba::hex(0x3f6f8f);
const Rgba SHIRT = Rgba::hex(0x438477);

// The mentor standing, a little figure with a big head, in a 512 square.
void mentor_figure(const Pen& pen, bool plump, bool blink) {
  const double w = plump ? 1.3 : 1.0;
  for (double side : {-1.0, 1.0}) inked(pen, rect(256 + side * 40 - 24, 400, 256 + side * 40 + 24, 486, 12), solid(DENIM.darker(0.15)));
  for (double side : {-1.0, 1.0}) inked(pen, ellipse({256 + side * 44, 490}, {34, 14}), solid(INK.lighter(0.2)));
  inked(pen, ellipse({256, 350}, {96 * w, 86}), down(270, SHIRT.lighter(0.1), 436, SHIRT.darker(0.15)));
  // The ellipse would begin at y = 282; cutting it at 300 gives the bib a straight upper edge with
  // the shirt showing above.
  inked(pen, intersect(ellipse({256, 360}, {76 * w, 78}), rect(0, 300, 512, 512)), down(300, DENIM.lighter(0.1), 436, DENIM));
  for (double side : {-1.0, 1.0}) {
    // The arm offsets use the same factor as the trunk, or a plump body would swallow them. The
    // plump hand ends near x = 429, still inside the 512 square.
    inked(pen, capsule({256 + side * 86 * w, 300}, {256 + side * 116 * w, 400}, 22), solid(SHIRT));
    inked(pen, circle({256 + side * 118 * w, 408}, 20), solid(SKIN));
  }
  const V c{256, 176};
  // This is the hair behind the head, so it must precede the face; the part over the forehead is
  // added after it.
  inked(pen, unite(ellipse(c + V{0, 10}, {122, 124}), rect(c.x - 116, c.y, c.x + 116, c.y + 106, 40)), down(60, HAIR, 300, HAIR.darker(0.3)));
  inked(pen, ellipse(c + V{0, 20}, {94, 98}), radial(c + V{-30, -20}, 140, SKIN.lighter(0.1), SKIN.darker(0.08)));
  pen.fill(intersect(ellipse(c + V{0, 0}, {104, 110}), rect(0, 0, 512, c.y - 30)), HAIR);
  // The band's lower edge is the same c.y - 30 at which the hair above is cut, so it covers the
  // cut. Move both together.
  inked(pen, rect(c.x - 100, c.y - 52, c.x + 100, c.y - 30, 10), solid(Rgba::hex(0xc8452f)));
  for (double side : {-1.0, 1.0}) {
    const V e = c + V{side * 36, 22};
    if (blink) {
      pen.fill(stroke(arc(e + V{0, -8}, 16, 0.4, 2.75), 4.5), INK);
    } else {
      pen.fill(ellipse(e, {12, 15}), INK);
      pen.fill(circle(e + V{-4, -5}, 4), Rgba::hex(0xffffff));
    }
    pen.fill(ellipse(c + V{side * 60, 58}, {16, 9}), Rgba::hex(0xf08a7a).alpha(0.4));
  }
  pen.fill(stroke(arc(c + V{0, 56}, 26, 0.5, 2.64), 4), INK);
}

// The alliance's workshop hall: benches, a banner and two waiting stools.
void union_picture(const Pen& pen) {
  pen.fill(rect(0, 0, 720, 540), down(0, Rgba::hex(0x5a7f8f), 540, Rgba::hex(0x2f4a55)));
  // The four windows start at x = 60, 230, 400 and 570, the last ending at 690 of 720. The banner
  // is painted afterwards and hangs in front of the middle two.
  for (int k = 0; k < 4; ++k) {
    const double x = 60 + k * 170;
    inked(pen, rect(x, 60, x + 120, 230, 10), down(60, Rgba::hex(0xcfe6ee), 230, Rgba::hex(0x8fb4c4)));
    pen.fill(rect(x + 58, 60, x + 62, 230), INK.alpha(0.6));
    pen.fill(rect(x, 143, x + 120, 147), INK.alpha(0.6));
  }
  inked(pen, polygon({{250, 20}, {470, 20}, {470, 120}, {360, 150}, {250, 120}}), down(20, Rgba::hex(0xc8452f), 150, Rgba::hex(0x8f2f20)));
  inked(pen, circle({360, 74}, 30), solid(BRASS));
  pen.fill(rect(0, 380, 720, 540), wood(WOOD_LIGHT, WOOD_DARK, 40, 7));
  // The floor begins at y = 380 and is already painted, so the legs, which reach down to 440,
  // stand on it rather than behind it. The things on top end at y = 300, where the bench top
  // starts.
  for (double x : {90.0, 430.0}) {
    inked(pen, rect(x, 300, x + 200, 330, 6), wood(WOOD_LIGHT, WOOD_DARK, 20, 3));
    inked(pen, rect(x + 14, 330, x + 34, 440, 4), solid(WOOD_DARK));
    inked(pen, rect(x + 166, 330, x + 186, 440, 4), solid(WOOD_DARK));
    inked(pen, rect(x + 40, 262, x + 110, 300, 8), chrome(262, 300, 5));
    inked(pen, circle({x + 150, 282}, 18), solid(RED));
  }
}

// The feed: a cork board of pinned notes and photos.
void feed_picture(const Pen& pen) {
  pen.fill(rect(0, 0, 720, 540), down(0, Rgba::hex(0x7a5a44), 540, Rgba::hex(0x4a3426)));
  inked(pen, rect(40, 30, 680, 500, 16), wood(WOOD_LIGHT, WOOD_DARK, 30, 11));
  pen.fill(rect(66, 56, 654, 474, 8), speckled(solid(Rgba::hex(0xc99a62)), 0.25, 4, 21));
  const Rgba notes[] = {Rgba::hex(0xfff0c8), Rgba::hex(0xffc052), Rgba::hex(0xcfe6ee), Rgba::hex(0xd4ebc2),
                        Rgba::hex(0xf9dca6), Rgba::hex(0xf0a3a8)};
  // The bound of six must match the notes table. The notes lie three to a row: k = 4 falls in the
  // middle of the second row, centred at (350, 350).
  for (int k = 0; k < 6; ++k) {
    const double x = 100 + (k % 3) * 180, y = 90 + (k / 3) * 190;
    // Alternate notes lean opposite ways, in radians. The written lines and the pin turn their
    // offsets from the note's centre by the same angle, so that they stay in place on the tilted
    // paper.
    const double turn = (k % 2 ? 0.06 : -0.05);
    const V c{x + 70, y + 70};
    pen.shadow(turned_rect(c + V{6, 8}, {70, 64}, turn, 4), INK.alpha(0.35), 8);
    pen.fill(turned_rect(c, {70, 64}, turn, 4), notes[k]);
    for (int line = 0; line < 4; ++line)
      pen.fill(turned_rect(c + V{0, -30.0 + line * 18}.rotated(turn), {50.0 - line * 6, 3}, turn, 2), INK.alpha(0.45));
    inked(pen, circle(c + V{0, -58}.rotated(turn), 9), solid(RED), 3);
  }
}

// The community scene: a club room at dusk, string lights and posters, and
// the harlequin leaning in, his face filling the square (140, 527) 728 x 728.
void community_picture(const Pen& pen) {
  const Rgba WALL_TOP = Rgba::hex(0x3b3552), WALL_LOW = Rgba::hex(0x5a4a6a);
  pen.fill(rect(0, 0, 960, 1800), down(0, WALL_TOP, 1800, WALL_LOW));
  for (int k = 0; k < 9; ++k) {
    const double x = 40 + k * 110;
    pen.fill(rect(x, 0, x + 4, 1420), WALL_TOP.lighter(0.08));
  }
  // Posters on the wall.
  const Rgba posters[] = {Rgba::hex(0xe9893f), Rgba::hex(0x438477), Rgba::hex(0xffc052)};
  for (int k = 0; k < 3; ++k) {
    const double x = 70 + k * 300, y = 150 + (k % 2) * 60;
    inked(pen, rect(x, y, x + 220, y + 280, 8), down(y, posters[k].lighter(0.2), y + 280, posters[k].darker(0.15)));
    inked(pen, circle({x + 110, y + 120}, 60), solid(CREAM.alpha(0.85)), 4);
    for (int line = 0; line < 3; ++line) pen.fill(rect(x + 40, y + 205 + line * 20, x + 180 - line * 24, y + 213 + line * 20, 4), INK.alpha(0.5));
  }
  // String lights across the top.
  for (int k = 0; k < 16; ++k) {
    // The bulbs swing between about y = 44 and 96, and the last one hangs at x = 930, inside the
    // 960 width.
    const double x = 30 + k * 60, y = 70 + 26 * std::sin(k * 0.7);
    pen.fill(circle({x, y}, 26), Rgba::hex(0xffe08a).alpha(0.18));
    inked(pen, circle({x, y}, 10), solid(k % 3 == 0 ? Rgba::hex(0xffc052) : (k % 3 == 1 ? Rgba::hex(0xf08a7a) : Rgba::hex(0x8fd3f0))), 3);
  }
  // The harlequin: a diamond-patterned collar, a white face with a painted
  // mask and a three-pointed cap with bells.
  const V c{504, 930};
  inked(pen, polygon({{100, 1800}, {180, 1380}, {504, 1270}, {828, 1380}, {908, 1800}}), solid(Rgba::hex(0x2f2a44)));
  for (int k = 0; k < 8; ++k) {
    // The step equals a diamond's width, so neighbours touch at their corners and the row runs
    // from x = 120 to 888.
    const double x = 120 + k * 96;
    const Rgba d = k % 2 ? Rgba::hex(0xc8452f) : Rgba::hex(0xffc052);
    inked(pen, polygon({{x + 48, 1330}, {x + 96, 1420}, {x + 48, 1510}, {x, 1420}}), solid(d), 5);
  }
  inked(pen, ellipse(c, {286, 330}), radial(c + V{-80, -110}, 420, Rgba::hex(0xfffaf0), Rgba::hex(0xe6dccd)));
  // The cap.
  inked(pen, polygon({{220, 770}, {130, 560}, {330, 700}, {504, 520}, {678, 700}, {878, 560}, {788, 770}}),
        down(520, Rgba::hex(0xc8452f), 780, Rgba::hex(0x8f2f20)));
  pen.fill(polygon({{330, 700}, {504, 520}, {504, 760}, {300, 770}}), Rgba::hex(0x6f8fb8).alpha(0.85));
  // The band spans y = 740 to 800 and so hides the cap's lower edge at 770, along with the top of
  // the face.
  inked(pen, rect(210, 740, 798, 800, 26), solid(Rgba::hex(0xffc052)));
  // The three positions repeat the tips of the cap's outline above and must follow it.
  for (V bell : {V{130, 560}, V{504, 520}, V{878, 560}}) inked(pen, circle(bell, 34), radial(bell + V{-10, -10}, 40, BRASS.lighter(0.3), BRASS.darker(0.2)));
  // The painted mask around the eyes, the eyes and a star on the cheek.
  for (double side : {-1.0, 1.0}) {
    const V e = c + V{side * 110, 10};
    pen.fill(polygon({e + V{-80, 0}, e + V{0, -74}, e + V{80, 0}, e + V{0, 74}}), (side < 0 ? Rgba::hex(0x2f2a44) : Rgba::hex(0xc8452f)).alpha(0.9));
    pen.fill(ellipse(e, {36, 40}), Rgba::hex(0xffffff));
    // The shift is not mirrored by side, so both pupils look the same way, slightly right and
    // down.
    pen.fill(circle(e + V{6, 6}, 20), INK);
    pen.fill(circle(e + V{0, -4}, 7), Rgba::hex(0xffffff));
    pen.fill(stroke({e + V{-50, -92}, e + V{0, -112}, e + V{50, -96}}, 8), INK);
  }
  const V star = c + V{170, 150};
  std::vector<V> pts;
  // Ten corners, 36 degrees apart, alternate between radius 38 and 16, which makes five points.
  // Starting at -pi/2 puts the first point straight up.
  for (int k = 0; k < 10; ++k) pts.push_back(star + V{std::cos(k * M_PI / 5 - M_PI / 2), std::sin(k * M_PI / 5 - M_PI / 2)} * (k % 2 ? 16 : 38));
  pen.fill(polygon(pts), Rgba::hex(0xffc052));
  pen.fill(circle(c + V{0, 110}, 28), Rgba::hex(0xc8452f));
  // This wide arc takes 16 segments instead of the usual 10 to keep it smooth. It dips to y =
  // 1200, above the chin at 1260.
  pen.fill(stroke(arc(c + V{0, 160}, 110, 0.45, 2.7, 16), 10), INK);
  for (double side : {-1.0, 1.0}) pen.fill(ellipse(c + V{side * 190, 130}, {44, 26}), Rgba::hex(0xf08a7a).alpha(0.45));
  // The table in front, where the community meets.
  pen.fill(rect(0, 1610, 960, 1800), wood(WOOD_LIGHT, WOOD_DARK, 60, 17));
  pen.fill(rect(0, 1606, 960, 1616), INK.alpha(0.6));
}

// Wraps one painter as a picture of its own; w and h are the shown size, and both the painter and
// the marks use that scale.
Picture whole(std::string file, std::string symbol, std::string comment, int w, int h, std::function<void(const Pen&)> paint,
              std::vector<Region> marks) {
  Picture p;
  p.file = std::move(file);
  p.symbol = std::move(symbol);
  p.comment = std::move(comment);
  p.whole = true;
  // paint_whole() divides each side by this and scales the pen to match, so a 1536 by 768 sheet is
  // stored as 768 by 384 without any change to the painter's coordinates.
  p.reduce = 2;
  // Exactly one sprite, because paint_whole() paints only the first.
  p.sprites = {{"picture", w, h, 1, std::move(paint)}};
  p.marks = std::move(marks);
  return p;
}

}  // namespace

std::vector<Picture> profile_pictures() {
  std::vector<Picture> out;
  std::vector<Region> cells, more;
  // Integer division gives the row: cell 8 is at (512, 256), just where engineers() paints it with
  // six columns.
  for (int i = 0; i < 18; ++i) cells.push_back({"cell" + std::to_string(i), (i % 6) * 256, (i / 6) * 256, 256, 256});
  for (int i = 0; i < 8; ++i) more.push_back({"cell" + std::to_string(i), (i % 4) * 256, (i / 4) * 256, 256, 256});
  out.push_back(whole("art/profile-engineers.png", "PROFILE_ENGINEERS",
                      "The engineers' faces of avatars 3 to 20, six across and three down; cell 9 is never shown.", 1536,
                      768, [](const Pen& pen) { engineers(pen, 6, 3, 1); }, cells));
  // The seeds here run from 101 to 108 and those of the first sheet from 1 to 18, so no seed is
  // used twice.
  out.push_back(whole("art/profile-engineers-more.png", "PROFILE_ENGINEERS_MORE",
                      "The engineers of avatars 21 to 27, four across and two down; cell 7 is avatar 12.", 1024, 512,
                      [](const Pen& pen) { engineers(pen, 4, 2, 101); }, more));
  // Eight pictures, in pairs with the open eyes first. The plump, blinking cat, for one, becomes
  // art/pet-murka-plump.blink.png with the symbol PET_MURKA_PLUMP_BLINK.
  for (const bool mentor : {false, true}) {
    for (const bool plump : {false, true}) {
      for (const bool blink : {false, true}) {
        std::string file = std::string("art/pet-") + (mentor ? "vasya" : "murka") + (plump ? "-plump" : "") +
                           (blink ? ".blink" : "") + ".png";
        std::string symbol = std::string("PET_") + (mentor ? "VASYA" : "MURKA") + (plump ? "_PLUMP" : "") + (blink ? "_BLINK" : "");
        std::string comment = std::string("The pets page's ") + (mentor ? "mentor" : "cat") + (plump ? ", plump" : "") +
                              (blink ? ", eyes shut for a blink" : "") + ".";
        // The painter captures the three flags by value, since it runs only after these loop
        // variables are gone.
        out.push_back(whole(std::move(file), std::move(symbol), std::move(comment), 512, 512,
                            [mentor, plump, blink](const Pen& pen) {
                              if (mentor) {
                                mentor_figure(pen, plump, blink);
                              } else {
                                cat(pen, plump, blink);
                              }
                            },
                            {{"figure", 0, 0, 512, 512}}));
      }
    }
  }
  out.push_back(whole("art/developer-contact.webp", "DEVELOPER_CONTACT",
                      "The community page's scene; the harlequin's face fills avatar 2's square.", 960, 1800,
                      community_picture, {{"harlequin", 140, 527, 728, 728}}));
  out.push_back(whole("art/network-union.png", "NETWORK_UNION", "The alliance page's workshop hall.", 720, 540,
                      union_picture, {{"picture", 0, 0, 720, 540}}));
  out.push_back(whole("art/network-feed.png", "NETWORK_FEED", "The feed page's board of pinned notes.", 720, 540,
                      feed_picture, {{"picture", 0, 0, 720, 540}}));
  return out;
}

}  // namespace cranklet::artgen
