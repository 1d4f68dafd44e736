// The mentor, a garage engineer in a bandana with her goggles pushed up, in
// her neutral portrait and five poses drawn in the same frame; and Murka,
// the workshop cat, neutral and explaining. Flat cartoon shapes with an ink
// line, so the faces read at avatar size and in the hint cards.
#include <cctype>
#include <cmath>
#include <string>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double PI = 3.14159265358979;
constexpr double LINE = 9;

const Rgba SKIN = Rgba::hex(0xf3c29c);
const Rgba SKIN_SHADE = Rgba::hex(0xd99a76);
const Rgba HAIR = Rgba::hex(0x8a3b22);
const Rgba HAIR_DARK = Rgba::hex(0x5e2415);
const Rgba BANDANA = Rgba::hex(0xc8452f);
const Rgba CREAM = Rgba::hex(0xfff0c8);
const Rgba DENIM = Rgba::hex(0x3f6f8f);
const Rgba SHIRT = Rgba::hex(0x438477);
const Rgba IRIS = Rgba::hex(0x3f7a55);
const Rgba TEAR = Rgba::hex(0x8fd3f0);
const Rgba BLUSH = Rgba::hex(0xf08a7a);

// Points of a quadratic curve from a through the control c to b.
std::vector<V> bend(V a, V c, V b, int n = 12) {
  std::vector<V> out;
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    out.push_back(a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t));
  }
  return out;
}

// A stroke of even width along the points.
Shape stroke(const std::vector<V>& pts, double r) {
  Shape s = circle(pts.front(), r);
  for (std::size_t i = 1; i < pts.size(); ++i) s = unite(s, capsule(pts[i - 1], pts[i], r));
  return s;
}

void inked(const Pen& pen, const Shape& s, const Shade& fill, double line = LINE) {
  pen.outlined(s, fill, INK, line);
  pen.lit(grown(s, -line), fill, line * 2.5, 0.25);
}

Shade down(double y0, Rgba top, double y1, Rgba bottom) { return linear({0, y0}, top, {0, y1}, bottom); }

struct Face {
  // Brows: how far each is raised (units), and their tilt (positive: inner ends up, worried).
  double brow_lift = 0, brow_tilt = 0;
  // Eyes: "open", "closed" (happy arcs), "shut" (squeezed), "up" (looking up and aside).
  std::string eyes = "open";
  // Mouth: "smile", "grin", "frown", "talk", "hmm", "teeth".
  std::string mouth = "smile";
  bool tears = false, sweat = false;
  // A hand: "none", "point" (raised finger), "chin" (on the chin).
  std::string hand = "none";
};

Face face_of(const std::string& pose) {
  Face f;
  if (pose == "crying") {
    f.brow_tilt = 22;
    f.eyes = "shut";
    f.mouth = "frown";
    f.tears = true;
  } else if (pose == "explain") {
    f.brow_lift = 10;
    f.mouth = "talk";
    f.hand = "point";
  } else if (pose == "thinking") {
    f.brow_lift = 4;
    f.brow_tilt = -10;
    f.eyes = "up";
    f.mouth = "hmm";
    f.hand = "chin";
  } else if (pose == "happy") {
    f.brow_lift = 12;
    f.eyes = "closed";
    f.mouth = "grin";
  } else if (pose == "oops") {
    f.brow_lift = 16;
    f.brow_tilt = 14;
    f.mouth = "teeth";
    f.sweat = true;
  }
  return f;
}

void hand_shape(const Pen& pen, V at, bool pointing) {
  // A fist, and a raised index finger when pointing.
  if (pointing) {
    inked(pen, capsule(at + V{8, -40}, at + V{22, -150}, 24), down(at.y - 170, SKIN, at.y, SKIN_SHADE));
  }
  Shape fist = rect(at.x - 62, at.y - 60, at.x + 62, at.y + 60, 40);
  inked(pen, fist, down(at.y - 60, SKIN, at.y + 60, SKIN_SHADE));
  for (int k = 0; k < 3; ++k) pen.fill(capsule(at + V{-40, -18.0 + k * 26}, at + V{10, -18.0 + k * 26}, 4), INK.alpha(0.6));
  // The sleeve.
  inked(pen, rect(at.x - 76, at.y + 50, at.x + 76, at.y + 200, 26), solid(SHIRT));
}

void mentor_picture(const Pen& pen, const Face& f) {
  const V c{598, 390};  // the face's centre
  // Hair behind the head, to the shoulders.
  Shape back_hair = unite(ellipse({598, 360}, {300, 318}), rect(330, 360, 866, 660, 120));
  inked(pen, back_hair, down(60, HAIR, 660, HAIR_DARK));
  // Shoulders: a teal work shirt under denim overalls.
  Shape torso = polygon({{214, 828}, {262, 716}, {420, 664}, {776, 664}, {934, 716}, {982, 828}});
  inked(pen, torso, down(664, SHIRT.lighter(0.1), 828, SHIRT.darker(0.15)));
  Shape neck = rect(532, 560, 664, 720, 40);
  inked(pen, neck, down(560, SKIN_SHADE, 720, SKIN));
  inked(pen, polygon({{470, 668}, {598, 760}, {726, 668}, {760, 690}, {598, 800}, {436, 690}}), solid(SHIRT.lighter(0.2)));
  Shape bib = rect(440, 752, 756, 900, 30);
  inked(pen, bib, down(752, DENIM.lighter(0.1), 900, DENIM.darker(0.1)));
  for (double x : {470.0, 726.0}) {
    inked(pen, capsule({x, 758}, {x + (x < 598 ? -60 : 60), 690}, 20), solid(DENIM));
    pen.fill(circle({x, 770}, 14), INK);
    pen.fill(circle({x - 2, 768}, 8), BRASS);
  }
  pen.fill(rect(560, 782, 636, 830, 8), INK.alpha(0.35));
  // Ears, then the face.
  for (double side : {-1.0, 1.0}) {
    inked(pen, ellipse(c + V{side * 206, 40}, {40, 58}), solid(SKIN));
    pen.fill(ellipse(c + V{side * 210, 42}, {16, 28}), SKIN_SHADE);
  }
  Shape face = unite(ellipse(c, {210, 240}), ellipse(c + V{0, 90}, {150, 160}));
  inked(pen, face, radial(c + V{-70, -90}, 380, SKIN.lighter(0.1), SKIN_SHADE.mix(SKIN, 0.4)));
  // Cheeks, freckles and a smear of grease.
  for (double side : {-1.0, 1.0}) pen.fill(ellipse(c + V{side * 128, 120}, {46, 28}), BLUSH.alpha(0.35));
  for (V p : {V{470, 486}, V{492, 502}, V{456, 510}, V{706, 486}, V{728, 504}, V{744, 488}})
    pen.fill(circle(p, 5), SKIN_SHADE.darker(0.15).alpha(0.8));
  pen.fill(ellipse(c + V{150, 176}, {34, 12}), INK.alpha(0.18));
  // Eyes.
  for (double side : {-1.0, 1.0}) {
    const V e = c + V{side * 84, 34};
    if (f.eyes == "closed") {
      pen.fill(stroke(bend(e + V{-44, 10}, e + V{0, -40}, e + V{44, 10}), 8), INK);
    } else if (f.eyes == "shut") {
      pen.fill(stroke({e + V{-42, -14 * side}, e + V{0, 2}, e + V{42, 14 * side}}, 7), INK);
      pen.fill(stroke({e + V{side * -42, 14}, e + V{side * 36, 2}}, 6), INK);
    } else {
      const V look = f.eyes == "up" ? V{-14, -14} : V{0, 0};
      Shape white = ellipse(e, {48, 40});
      pen.fill(grown(white, LINE * 0.6), INK);
      pen.fill(white, CREAM.lighter(0.5));
      pen.fill(intersect(circle(e + look + V{0, 4}, 27), white), radial(e + look, 30, IRIS.lighter(0.3), IRIS.darker(0.2)));
      pen.fill(intersect(circle(e + look + V{0, 4}, 13), white), INK);
      pen.fill(circle(e + look + V{-9, -8}, 8), Rgba::hex(0xffffff));
      // The upper lid, heavy, with a flick of lashes at the outer end.
      pen.fill(stroke(bend(e + V{-52, 4}, e + V{0, -52}, e + V{52, 4}), 8), INK);
      pen.fill(capsule(e + V{side * 50, 0}, e + V{side * 68, -14}, 6), INK);
    }
    // Brows: the inner end rises with the tilt (worried), both rise with the lift.
    const V inner = e + V{-side * 50, -76 - f.brow_lift - f.brow_tilt};
    const V outer = e + V{side * 56, -70 - f.brow_lift + f.brow_tilt * 0.3};
    pen.fill(stroke(bend(inner, (inner + outer) * 0.5 + V{0, -20}, outer), 11), HAIR_DARK);
  }
  // Nose.
  pen.fill(stroke(bend(c + V{-6, 78}, c + V{22, 118}, c + V{-14, 124}), 6), SKIN_SHADE.darker(0.25));
  // Mouth.
  const V m = c + V{0, 190};
  if (f.mouth == "smile") {
    pen.fill(stroke(bend(m + V{-64, -12}, m + V{0, 34}, m + V{64, -12}), 8), INK);
    pen.fill(capsule(m + V{-70, -18}, m + V{-58, -6}, 5), INK);
    pen.fill(capsule(m + V{70, -18}, m + V{58, -6}, 5), INK);
  } else if (f.mouth == "grin" || f.mouth == "talk" || f.mouth == "teeth") {
    std::vector<V> lip;
    if (f.mouth == "grin") lip = bend(m + V{-84, -22}, m + V{0, 120}, m + V{84, -22}, 16);
    else if (f.mouth == "talk") lip = bend(m + V{-50, -14}, m + V{0, 80}, m + V{50, -14}, 16);
    else lip = bend(m + V{-80, -6}, m + V{0, 44}, m + V{80, -6}, 16);
    Shape open = polygon(lip);
    pen.fill(grown(open, LINE * 0.7), INK);
    pen.fill(open, Rgba::hex(0x7a2a25));
    if (f.mouth == "teeth") {
      pen.fill(intersect(open, rect(m.x - 90, m.y - 20, m.x + 90, m.y + 12)), CREAM.lighter(0.5));
    } else {
      pen.fill(intersect(open, ellipse(m + V{0, f.mouth == "grin" ? 62.0 : 44.0}, {46, 26})), Rgba::hex(0xe0736a));
      pen.fill(intersect(open, rect(m.x - 90, m.y - 30, m.x + 90, m.y - 6)), CREAM.lighter(0.5));
    }
  } else if (f.mouth == "frown") {
    pen.fill(stroke(bend(m + V{-56, 22}, m + V{0, -26}, m + V{56, 22}), 8), INK);
  } else {  // hmm: a small mouth pulled to one side
    pen.fill(stroke(bend(m + V{-40, 4}, m + V{10, -6}, m + V{46, -14}), 7), INK);
  }
  // The fringe and the side locks over the forehead.
  // A swept fringe, deeper on her left, and narrow locks framing the cheeks.
  std::vector<V> fringe_points{{372, 300}, {360, 200}, {420, 130}, {598, 100}, {776, 130}, {836, 200}, {824, 300}};
  for (V p : bend({810, 300}, {700, 200}, {560, 246}, 10)) fringe_points.push_back(p);
  for (V p : bend({540, 232}, {460, 250}, {392, 330}, 10)) fringe_points.push_back(p);
  Shape fringe = unite(polygon(fringe_points), unite(ellipse({384, 350}, {30, 120}), ellipse({812, 350}, {30, 120})));
  inked(pen, fringe, down(60, HAIR.lighter(0.1), 470, HAIR_DARK));
  pen.fill(stroke(bend({440, 130}, {520, 100}, {600, 120}), 7), HAIR.lighter(0.35).alpha(0.8));
  // The bandana over the crown, knotted at the right, with its dots.
  Shape scarf = intersect(ellipse({598, 330}, {292, 300}), rect(280, 20, 920, 168));
  scarf = unite(scarf, intersect(band(ellipse({598, 330}, {280, 288}), 60), rect(280, 120, 920, 210)));
  inked(pen, scarf, down(30, BANDANA.lighter(0.12), 210, BANDANA.darker(0.15)));
  for (V p : {V{470, 80}, V{560, 58}, V{660, 62}, V{750, 96}, V{400, 140}, V{820, 150}, V{610, 120}})
    pen.fill(circle(p, 11), CREAM);
  inked(pen, polygon({{846, 150}, {930, 108}, {952, 170}, {900, 186}}), solid(BANDANA));
  inked(pen, polygon({{860, 170}, {940, 228}, {906, 262}, {848, 204}}), solid(BANDANA.darker(0.1)));
  inked(pen, circle({858, 168}, 24), solid(BANDANA));
  // Goggles pushed up on the bandana.
  inked(pen, rect(372, 150, 824, 186, 16), solid(Rgba::hex(0x4a3a33)));
  for (double x : {510.0, 686.0}) {
    inked(pen, circle({x, 160}, 62), chrome(98, 222, 701));
    pen.fill(circle({x, 160}, 44), INK);
    pen.fill(circle({x, 160}, 38), radial({x - 14, 146}, 50, Rgba::hex(0x9fe0d6), Rgba::hex(0x3f8f86)));
    pen.fill(intersect(band(circle({x, 160}, 26), 8), rect(x - 40, 120, x - 4, 156)), Rgba::hex(0xffffff).alpha(0.7));
  }
  inked(pen, rect(566, 150, 630, 176, 10), chrome(150, 176, 702));
  // Pose marks.
  if (f.tears) {
    for (double side : {-1.0, 1.0}) {
      const V e = c + V{side * 84, 60};
      pen.fill(stroke({e + V{side * 20, 0}, e + V{side * 34, 60}, e + V{side * 30, 130}}, 13), TEAR.alpha(0.85));
      pen.fill(circle(e + V{side * 30, 146}, 18), TEAR.alpha(0.85));
    }
  }
  if (f.sweat) {
    const V s{846, 300};
    Shape drop = unite(circle(s + V{0, 24}, 26), polygon({s + V{-22, 14}, s + V{0, -36}, s + V{22, 14}}));
    inked(pen, drop, solid(TEAR), 7);
    pen.fill(circle(s + V{-8, 22}, 7), Rgba::hex(0xffffff));
  }
  if (f.hand == "point") hand_shape(pen, {300, 620}, true);
  if (f.hand == "chin") hand_shape(pen, {700, 690}, false);
}

// ---- Murka ------------------------------------------------------------------------

const Rgba FUR = Rgba::hex(0xc98b52);
const Rgba FUR_DARK = Rgba::hex(0x8f5a2f);
const Rgba FUR_LIGHT = Rgba::hex(0xfff1dc);
const Rgba EAR_PINK = Rgba::hex(0xf0a6a0);
const Rgba CAT_EYE = Rgba::hex(0x9ccf4a);

void murka_picture(const Pen& pen, bool explain) {
  const V c{636, 400};
  // Body and chest below the head.
  Shape body = ellipse({636, 860}, {360, 300});
  inked(pen, body, down(600, FUR, 846, FUR_DARK));
  inked(pen, ellipse({636, 800}, {170, 210}), solid(FUR_LIGHT), 8);
  // Ears.
  for (double side : {-1.0, 1.0}) {
    Shape ear = polygon({c + V{side * 120, -210}, c + V{side * 262, -372}, c + V{side * 300, -120}});
    inked(pen, grown(ear, 14), down(20, FUR, 300, FUR_DARK));
    pen.fill(polygon({c + V{side * 150, -200}, c + V{side * 250, -320}, c + V{side * 272, -146}}), EAR_PINK);
  }
  // The head: a wide round face with cheek tufts.
  Shape head = unite(ellipse(c, {310, 250}), unite(ellipse(c + V{-250, 90}, {90, 80}), ellipse(c + V{250, 90}, {90, 80})));
  inked(pen, head, radial(c + V{-80, -120}, 460, FUR.lighter(0.15), FUR.darker(0.1)));
  // Tabby stripes: the M on the forehead and bars on the cheeks.
  for (int k = -1; k <= 1; ++k) {
    pen.fill(intersect(stroke(bend(c + V{k * 60.0, -230}, c + V{k * 66.0 + 8, -180}, c + V{k * 50.0, -120}), 13), head), FUR_DARK);
  }
  for (double side : {-1.0, 1.0}) {
    for (int k = 0; k < 2; ++k) {
      pen.fill(intersect(stroke({c + V{side * 300, 40.0 + k * 50}, c + V{side * 230, 50.0 + k * 44}}, 11), head), FUR_DARK);
    }
  }
  // Muzzle.
  Shape muzzle = unite(ellipse(c + V{-64, 120}, {96, 72}), ellipse(c + V{64, 120}, {96, 72}));
  pen.fill(muzzle, FUR_LIGHT);
  pen.fill(ellipse(c + V{0, 200}, {70, 40}), FUR_LIGHT);
  // Eyes: big and green with slit pupils.
  for (double side : {-1.0, 1.0}) {
    const V e = c + V{side * 128, -10};
    Shape eye = ellipse(e, {66, 60});
    pen.fill(grown(eye, 9), INK);
    pen.fill(eye, radial(e + V{-10, -16}, 70, CAT_EYE.lighter(0.35), CAT_EYE.darker(0.3)));
    pen.fill(ellipse(e + V{explain ? side * -6 : 0, 4}, {15, 46}), INK);
    pen.fill(circle(e + V{-22, -22}, 13), Rgba::hex(0xffffff));
    pen.fill(circle(e + V{18, 18}, 6), Rgba::hex(0xffffff).alpha(0.8));
  }
  // Nose and mouth.
  const V n = c + V{0, 92};
  inked(pen, polygon({n + V{-30, -16}, n + V{30, -16}, n + V{0, 18}}), solid(Rgba::hex(0xe77f86)), 7);
  if (explain) {
    Shape mouth = ellipse(n + V{0, 78}, {40, 44});
    pen.fill(grown(mouth, 7), INK);
    pen.fill(mouth, Rgba::hex(0x8a2f35));
    pen.fill(intersect(ellipse(n + V{0, 104}, {28, 20}), mouth), Rgba::hex(0xf08a90));
  }
  pen.fill(stroke({n + V{0, 18}, n + V{0, 40}}, 5), INK);
  pen.fill(stroke(bend(n + V{0, 40}, n + V{-30, 70}, n + V{-62, 40}), 6), INK);
  pen.fill(stroke(bend(n + V{0, 40}, n + V{30, 70}, n + V{62, 40}), 6), INK);
  // Whiskers.
  for (double side : {-1.0, 1.0}) {
    for (int k = 0; k < 3; ++k) {
      const V from = c + V{side * 130, 120.0 + k * 22};
      pen.fill(stroke(bend(from, from + V{side * 120, -10.0 + k * 8}, from + V{side * 250, -30.0 + k * 34}), 3.5), INK.alpha(0.75));
    }
  }
  // Blush.
  for (double side : {-1.0, 1.0}) pen.fill(ellipse(c + V{side * 200, 100}, {40, 22}), BLUSH.alpha(0.3));
  if (explain) {
    // A paw raised beside the face.
    const V p{300, 640};
    inked(pen, capsule(p + V{20, 200}, p, 70), down(p.y - 70, FUR, p.y + 260, FUR_DARK));
    inked(pen, ellipse(p + V{0, -10}, {76, 66}), solid(FUR_LIGHT), 8);
    for (int k = -1; k <= 1; ++k) pen.fill(ellipse(p + V{k * 30.0, -44}, {14, 12}), EAR_PINK);
    pen.fill(ellipse(p + V{0, 4}, {30, 22}), EAR_PINK);
  }
}

std::string upper(std::string s) {
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

Picture mentor(const std::string& pose) {
  Picture p;
  p.file = pose.empty() ? "art/mentor.png" : "art/mentor-" + pose + ".png";
  p.symbol = pose.empty() ? "MENTOR" : "MENTOR_" + upper(pose);
  p.comment = pose.empty() ? "The mentor's neutral portrait; her face fills the avatar square."
                           : "The mentor, pose \"" + pose + "\", in the neutral portrait's frame.";
  p.whole = true;
  p.reduce = 2;
  const Face face = face_of(pose);
  p.sprites = {{"mentor", 1068, 828, 1, [face](const Pen& pen) { mentor_picture(pen, face); }}};
  p.marks = {{"face", 224, 25, 748, 748}, {"hint", 184, 18, 884, 810}};
  return p;
}

Picture murka(const std::string& pose) {
  Picture p;
  p.file = pose.empty() ? "art/murka.png" : "art/murka-" + pose + ".png";
  p.symbol = pose.empty() ? "MURKA" : "MURKA_" + upper(pose);
  p.comment = pose.empty() ? "Murka the cat; her face fills each of the three frames."
                           : "Murka, pose \"" + pose + "\", in the neutral picture's frame.";
  p.whole = true;
  p.reduce = 2;
  const bool explain = pose == "explain";
  p.sprites = {{"murka", 1092, 846, 1, [explain](const Pen& pen) { murka_picture(pen, explain); }}};
  p.marks = {{"portrait", 183, 15, 908, 829}, {"card", 275, 14, 672, 672}, {"face", 318, 16, 640, 640}};
  return p;
}

}  // namespace cranklet::artgen

namespace cranklet::artgen {

void paint_mentor(const Pen& pen, const std::string& pose) { mentor_picture(pen, face_of(pose)); }
void paint_murka(const Pen& pen, bool explain) { murka_picture(pen, explain); }

}  // namespace cranklet::artgen
