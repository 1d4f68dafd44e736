// The obstacle models: hand tools and toolboxes lying in the field. Each
// sprite is drawn in its model's own units (the model's nominal size) at two
// pixels per unit; the board stretches it over the footprint.
#include <cmath>

#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;
constexpr double PX = 2;  // pixels per model unit

Shape hexagon(V c, double r, double turn) {
  std::vector<V> pts;
  for (int i = 0; i < 6; ++i) pts.push_back(c + V{r, 0}.rotated(turn + i * 3.14159265358979 / 3));
  return polygon(pts);
}

void wrench(const Pen& pen) {
  Shape shaft = polygon({{20, 9.6}, {70, 8.6}, {70, 19.4}, {20, 18.4}});
  Shape ring = cut(circle({13.5, 14}, 12.2), hexagon({13.5, 14}, 6.4, 0.26));
  Shape jaw = unite(turned_rect({86, 11.5}, {10.5, 4.9}, -0.27, 0.5), circle({78.5, 13.4}, 4.9));
  Shape open_end = cut(circle({77, 14}, 12.4), jaw);
  Shape body = unite(unite(shaft, ring), open_end);
  pen.outlined(body, chrome(3, 25, 11), INK, 1.5);
  pen.lit(grown(body, -1.5), chrome(3, 25, 11), 2.4, 0.45);
  // The stamped groove along the shaft, and the ring's inner bevel.
  Shape groove = rect(27, 12.1, 62, 15.9, 1.9);
  pen.fill(groove, STEEL_DARK.mix(STEEL, 0.35));
  pen.fill(rect(28, 14.6, 61, 15.9, 0.6), STEEL_LIGHT.alpha(0.7));
  pen.fill(band(hexagon({13.5, 14}, 6.4, 0.26), 1.2), INK);
  pen.fill(band(circle({13.5, 14}, 9.2), 0.6), STEEL_DARK.alpha(0.6));
}

void hammer(const Pen& pen) {
  // Handle: ash with a red rubber grip.
  Shape handle = rect(18, 24.5, 84.5, 34, 4.6);
  pen.outlined(handle, wood(WOOD_LIGHT, WOOD_DARK, 2.2, 5), INK, 1.4);
  pen.lit(grown(handle, -1.4), wood(WOOD_LIGHT, WOOD_DARK, 2.2, 5), 2.0, 0.3);
  Shape grip = rect(54, 22.6, 85, 35.9, 6.4);
  Shade rubber = [](V p) {
    Rgba c = RED.mix(Rgba::hex(0x8f2a1f), (p.y - 22) / 14);
    double ridge = std::sin((p.x - 54) * 1.45);
    return ridge > 0.55 ? c.darker(0.22) : c;
  };
  pen.outlined(grip, rubber, INK, 1.4);
  pen.lit(grown(grip, -1.4), rubber, 2.2, 0.35);
  // Head: a forged block with a round striking face below and the claw
  // curving back over the handle above, split down its middle.
  Shape claw = polygon({{9.5, 17}, {22.5, 17}, {24.5, 11.5}, {28.5, 6.5}, {33, 3.4}, {34, 1.8}, {27, 2.4},
                        {20.5, 4.4}, {14.5, 7.6}, {10.5, 11.5}});
  Shape neck = rect(9.5, 14, 22.5, 33, 1.5);
  Shape face = rect(4.5, 30, 27.5, 44.5, 2.8);
  Shape head = unite(unite(claw, neck), face);
  Shade steel = brushed(linear({4, 0}, STEEL_LIGHT, {28, 0}, STEEL_DARK), 0.14, 21, 1.5708);
  pen.outlined(head, steel, INK, 1.5);
  pen.lit(grown(head, -1.5), steel, 2.4, 0.45);
  pen.fill(polygon({{17, 10.5}, {24, 5.2}, {31.5, 2.6}, {24.5, 6.8}, {19, 12}}), INK);
  pen.fill(rect(6.2, 41.2, 25.8, 43, 0.8), STEEL_DARK.darker(0.2));
  pen.fill(rect(12, 26.5, 20, 31.5, 1), WOOD_DARK.darker(0.25));  // the handle's end in the eye
}

void screwdriver(const Pen& pen) {
  Shape handle = rect(1.5, 1.5, 45, 18.5, 7);
  Shade amber = [](V p) {
    Rgba c = Rgba::hex(0xf7b447).mix(Rgba::hex(0xc25a1b), std::pow((p.y - 1.5) / 17, 1.3));
    return c;
  };
  pen.outlined(handle, amber, INK, 1.4);
  pen.lit(grown(handle, -1.4), amber, 3, 0.5);
  for (double y : {5.6, 10.0, 14.4}) pen.fill(capsule({9, y}, {38, y}, 1.05), Rgba::hex(0xffe3a0).alpha(0.55));
  pen.fill(capsule({9, 15.6}, {38, 15.6}, 0.7), Rgba::hex(0x8a3b12).alpha(0.5));
  Shape ferrule = rect(43, 4.6, 52.5, 15.4, 1.4);
  pen.outlined(ferrule, chrome(4.6, 15.4, 31), INK, 1.2);
  Shape shaft = unite(rect(51, 7.6, 90, 12.4, 0.6), polygon({{89, 7.6}, {95.5, 8.5}, {98.6, 9.1}, {98.6, 10.9}, {95.5, 11.5}, {89, 12.4}}));
  pen.outlined(shaft, chrome(7.6, 12.4, 32), INK, 1.1);
  pen.fill(capsule({53, 9.2}, {92, 9.2}, 0.45), STEEL_LIGHT.alpha(0.9));
}

void saw(const Pen& pen) {
  // The blade, with its teeth along the lower edge.
  std::vector<V> blade{{28, 6}, {110.5, 10}, {110.5, 25.5}};
  const double x0 = 110.5, y0 = 25.5, x1 = 30, y1 = 37.5;
  const int teeth = 27;
  for (int i = 0; i <= teeth; ++i) {
    double t = double(i) / teeth;
    V base{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t};
    blade.push_back(base);
    if (i < teeth) {
      double tm = (i + 0.62) / teeth;
      blade.push_back({x0 + (x1 - x0) * tm, y0 + (y1 - y0) * tm + 3.2});
    }
  }
  blade.push_back({28, 37.5});
  Shape b = polygon(blade);
  Shade steel = brushed(linear({0, 8}, STEEL_LIGHT, {0, 36}, STEEL_DARK.mix(STEEL, 0.4)), 0.14, 41);
  pen.outlined(b, steel, INK, 1.2);
  pen.lit(grown(b, -1.2), steel, 2.0, 0.35);
  pen.fill(polygon({{40, 10.5}, {106, 13}, {106, 15.5}, {40, 14.5}}), STEEL_LIGHT.alpha(0.55));
  pen.fill(circle({104, 17.5}, 1.6), INK.alpha(0.85));  // the hanging hole
  // The closed wooden grip with its hand hole, and two brass bolts.
  Shape grip = cut(unite(rect(2, 2.5, 38, 40, 9), rect(26, 2.5, 40, 40, 3)), rect(11, 13, 28.5, 30.5, 5.5));
  Shade w = wood(Rgba::hex(0xd99150), Rgba::hex(0x93502a), 2.6, 43, 0.2);
  pen.outlined(grip, w, INK, 1.5);
  pen.lit(grown(grip, -1.5), w, 2.6, 0.35);
  pen.fill(band(rect(11, 13, 28.5, 30.5, 5.5), 0.9), INK.alpha(0.6));
  screw(pen, {34.5, 9}, 2.5, 0.6, BRASS);
  screw(pen, {34.5, 34}, 2.5, -0.4, BRASS);
}

// A toolbox of the given size; `lid` is the height of the carrying handle
// above the body (closed box) or of the lid standing open behind it.
void toolbox(const Pen& pen, double w, double h, double top, bool open) {
  const Rgba paint_light = Rgba::hex(0xdc5a3e), paint_dark = Rgba::hex(0x9c2f22);
  Shade painted = speckled(linear({0, top}, paint_light, {0, h}, paint_dark), 0.14, 3.5, 61);
  if (open) {
    // The lid stands open behind the box: its dark inside faces us.
    Shape lid = polygon({{8, 4}, {w - 8, 4}, {w - 3, top + 6}, {3, top + 6}});
    Shade inside = speckled(linear({0, 4}, Rgba::hex(0x7d281d), {0, top}, Rgba::hex(0x4d1b16)), 0.1, 4, 62);
    pen.outlined(lid, inside, INK, 1.6);
    pen.fill(rect(12, 8, w - 12, 11, 1.5), Rgba::hex(0xe0664a).alpha(0.6));
    // Tools standing up inside: a screwdriver and a wrench handle.
    Shape driver = turned_rect({w * 0.3, top - 2}, {3.6, 15}, -0.3, 3.4);
    pen.outlined(driver, linear({0, top - 16}, Rgba::hex(0xf7b447), {0, top + 10}, Rgba::hex(0xc25a1b)), INK, 1.3);
    Shape spanner = unite(turned_rect({w * 0.62, top - 2}, {3, 16}, 0.22, 2.5),
                          cut(circle(V{w * 0.62, top - 2} + V{0, -16}.rotated(0.22), 6.5),
                              turned_rect(V{w * 0.62, top - 2} + V{0, -21}.rotated(0.22), {2.8, 5}, 0.22)));
    pen.outlined(spanner, chrome(top - 22, top + 8, 63), INK, 1.3);
  } else {
    // The carrying handle on two posts.
    const double cx = w / 2, hw = std::min(34.0, w * 0.2);
    for (double sx : {-1.0, 1.0}) {
      Shape post = rect(cx + sx * hw - 5, top * 0.3, cx + sx * hw + 5, top + 2, 1.5);
      pen.outlined(post, chrome(0, top, 64), INK, 1.3);
    }
    Shape grip = rect(cx - hw - 2, 2, cx + hw + 2, top * 0.55, top * 0.27);
    Shade black = linear({0, 2}, Rgba::hex(0x5a5453), {0, top * 0.55}, Rgba::hex(0x2c2626));
    pen.outlined(grip, black, INK, 1.4);
    pen.fill(capsule({cx - hw + 3, 4.6}, {cx + hw - 3, 4.6}, 0.9), Rgba::hex(0xb9b1ad).alpha(0.7));
  }
  // The box: painted sheet steel, the lid seam, ribs, latches and a name plate.
  Shape body = rect(2, top, w - 2, h - 2, 6);
  pen.outlined(body, painted, INK, 1.8);
  pen.lit(grown(body, -1.8), painted, 3.5, 0.35);
  const double seam = top + (open ? 6 : (h - top) * 0.27);
  if (open) {
    pen.fill(rect(6, top + 1.8, w - 6, top + 7, 1.5), Rgba::hex(0x3a1c17));  // the dark mouth
  }
  pen.fill(capsule({4, seam}, {w - 4, seam}, 0.9), INK);
  pen.fill(capsule({5, seam + 1.8}, {w - 5, seam + 1.8}, 0.6), paint_light.lighter(0.35).alpha(0.8));
  for (double f : {0.62, 0.8}) {
    double y = top + (h - top) * f;
    pen.fill(capsule({10, y}, {w - 10, y}, 1.0), paint_dark.darker(0.25).alpha(0.8));
    pen.fill(capsule({10, y + 1.6}, {w - 10, y + 1.6}, 0.55), paint_light.lighter(0.3).alpha(0.6));
  }
  for (double x : {w * 0.17, w * 0.83}) {
    Shape latch = rect(x - 6.5, seam - 6, x + 6.5, seam + 9, 2);
    Shade s = plate_steel({x - 6, seam - 6}, {x + 6, seam + 9}, 65);
    pen.outlined(latch, s, INK, 1.3);
    pen.fill(rect(x - 3.5, seam - 1, x + 3.5, seam + 5, 1.2), STEEL_DARK);
    screw(pen, {x, seam + 6.2}, 1.6, 0.5);
  }
  const double py = top + (h - top) * 0.44;
  Shape plate = rect(w / 2 - 15, py - 6, w / 2 + 15, py + 6, 2);
  pen.outlined(plate, linear({0, py - 6}, Rgba::hex(0xfff4d4), {0, py + 6}, Rgba::hex(0xe6cf9a)), INK, 1.2);
  pen.fill(capsule({w / 2 - 9, py - 1.5}, {w / 2 + 9, py - 1.5}, 0.8), INK.alpha(0.55));
  pen.fill(capsule({w / 2 - 6, py + 2}, {w / 2 + 6, py + 2}, 0.8), INK.alpha(0.4));
  for (double x : {7.5, w - 7.5}) screw(pen, {x, h - 8}, 1.8, 0.8);
}

Sprite sprite(const char* name, double w, double h, std::function<void(const Pen&)> paint) {
  return {name, int(std::lround(w * PX)), int(std::lround(h * PX)), PX, std::move(paint)};
}

}  // namespace

Picture garage_obstacles() {
  Picture p;
  p.file = "art/garage-obstacles.png";
  p.symbol = "GARAGE_OBSTACLES";
  p.comment = "The obstacle models, two pixels per model unit; crate_long's handle is its top 22/90.";
  p.row_width = 520;
  p.sprites = {
      sprite("wrench", 90, 28, wrench),
      sprite("hammer", 86, 46, hammer),
      sprite("screwdriver", 100, 20, screwdriver),
      sprite("saw", 112, 42, saw),
      sprite("crate_long", 204, 90, [](const Pen& pen) { toolbox(pen, 204, 90, 22, false); }),
      sprite("crate_open", 120, 142, [](const Pen& pen) { toolbox(pen, 120, 142, 46, true); }),
      sprite("crate_long_open", 204, 142, [](const Pen& pen) { toolbox(pen, 204, 142, 46, true); }),
  };
  return p;
}

}  // namespace cranklet::artgen
