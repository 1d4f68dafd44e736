/*
 * Paints option pictures from coordinates fixed in a design space and lets the canvas transform
 * fit them to the control. SurfaceIcon::paint maps a 48-unit square onto the box, then hands over
 * to one painter chosen by category: liquids, fibers, or the material painter for any other
 * category. GuideRailIcon::paint has no drawn coordinates of its own; it fills in a part record
 * and strokes the walls that GuideRails works out from it. Both wrap their work in push and pop,
 * so the caller's transform comes back unchanged.
 */
#include "field/surface_icons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "field/surface_art.hpp"
#include "model/boat_liquids.hpp"
#include "model/catalog.hpp"
#include "model/catalog_offers.hpp"
#include "model/guide_rails.hpp"

namespace cranklet::field {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Carries the canvas and tint through the painters of one paint call. Its drawing methods tint the
// colour themselves, so they take plain colours; a painter that calls the canvas directly has to
// pass the colour through c() first. The canvas is held by reference and must outlive it.
struct Draw {
  Canvas& canvas;
  Color tint;

  Color c(std::uint32_t rgb) const { return Color::rgb(rgb).tinted(tint); }
  Color c(Color col) const { return col.tinted(tint); }
  // The span points into the braced list of the call, which lasts only until that call's full
  // expression ends.
  void fill(std::initializer_list<Vec2> p, Color col) const { canvas.draw_polygon({p.begin(), p.size()}, c(col)); }
  void outline(std::initializer_list<Vec2> p) const {
    canvas.draw_polyline({p.begin(), p.size()}, c(SurfaceIcon::INK), SurfaceIcon::OUTLINE, true);
  }
  // The outline goes on after the fill because it is centred on the border, and a later fill would
  // cover its inner half.
  void shape(std::initializer_list<Vec2> p, Color col) const {
    fill(p, col);
    outline(p);
  }
  void line(std::initializer_list<Vec2> p, Color col, float width) const {
    canvas.draw_polyline({p.begin(), p.size()}, c(col), width);
  }
};

Color rgb(std::uint32_t v) { return Color::rgb(v); }

// The dark block is drawn first and the lighter top face over its upper part, sharing the corners
// {5, 26}, {39, 13} and {44, 16}. What stays visible of the block reads as the front side. Both
// the wood and the oil picture stand on this plank.
void plank(const Draw& d, Color top) {
  d.shape({{5, 26}, {39, 13}, {44, 16}, {44, 25}, {10, 38}, {5, 34}}, rgb(0x83502f));
  d.shape({{5, 26}, {39, 13}, {44, 16}, {10, 31}}, top);
  d.line({{11, 34}, {40, 23}}, rgb(0xdba166), 1.7f);
}

// Handles the coatings oil, sand and carpet as well as the materials. The ids are compared before
// anything is drawn, so a false result leaves the canvas untouched.
bool material(const Draw& d, std::string_view id) {
  Canvas& canvas = d.canvas;
  if (id == "wood") {
    plank(d, rgb(0xc48143));
    d.line({{9, 26.5f}, {19, 22.5f}}, rgb(0xffe2a8), 1.7f);
    d.line({{28, 19.5f}, {38, 15.5f}}, rgb(0xffe2a8), 1.7f);
    canvas.draw_circle_outline({23, 24}, 6, d.c(0x8e4e29), 1.8f);
    canvas.draw_circle({23, 24}, 2.2f, d.c(0x8e4e29));
  } else if (id == "stone") {
    d.fill({{6, 34}, {9, 20}, {18, 11}, {31, 10}, {41, 19}, {43, 32}, {35, 39}, {14, 40}}, rgb(0x899fbc));
    // The shaded underside reuses the lower corners of the body. It is filled before the outline,
    // which is why the body uses fill and a separate outline rather than shape.
    d.fill({{7, 31}, {20, 34}, {33, 32}, {42.6f, 28}, {43, 32}, {35, 39}, {14, 40}, {6, 34}}, rgb(0x52657f));
    d.outline({{6, 34}, {9, 20}, {18, 11}, {31, 10}, {41, 19}, {43, 32}, {35, 39}, {14, 40}});
    d.line({{12, 21}, {18, 15}, {27, 13.5f}}, rgb(0xd8e3ef), 2.0f);
    d.line({{29, 17}, {25, 23}, {29, 28}}, rgb(0x506484), 1.7f);
  } else if (id == "metal") {
    d.shape({{5, 19}, {43, 19}, {45, 35}, {3, 35}}, rgb(0x687f88));
    d.shape({{11, 11}, {37, 11}, {43, 19}, {5, 19}}, rgb(0xb9d2d5));
    d.line({{13, 14.5f}, {31, 14.5f}}, rgb(0xf5fff8), 2.2f);
    canvas.draw_circle({13, 24}, 2.5f, d.c(0x425762));
    canvas.draw_circle({35, 24}, 2.5f, d.c(0x425762));
  } else if (id == "rubber") {
    canvas.draw_circle({24, 24}, 18.5f, d.c(SurfaceIcon::INK));
    canvas.draw_circle({24, 24}, 16.5f, d.c(0x674757));
    for (int k = 0; k < 10; ++k) {
      // Ten treads, 36 degrees apart. The outer end is turned 0.14 radians, about 8 degrees,
      // further than the inner one, which slants them; radii 11.2 to 16.4 keep them between the
      // hub and the rim of the 16.5 disc.
      const float a = 36.0f * k * PI / 180;
      canvas.draw_line(Vec2{24, 24} + Vec2{std::cos(a), std::sin(a)} * 11.2f,
                       Vec2{24, 24} + Vec2{std::cos(a + 0.14f), std::sin(a + 0.14f)} * 16.4f, d.c(0xc88bab), 2.3f);
    }
    canvas.draw_circle({24, 24}, 9.5f, d.c(SurfaceIcon::INK));
    canvas.draw_circle({24, 24}, 6.8f, d.c(0xe9c5ad));
  } else if (id == "natural_rubber") {
    d.shape({{6, 33}, {8, 22}, {16, 15}, {28, 13}, {39, 18}, {43, 29}, {37, 38}, {13, 39}}, rgb(0xae633d));
    d.shape({{10, 24}, {17, 17.5f}, {28, 15.5f}, {37, 19.5f}, {39, 25}, {28, 24}, {18, 26.5f}}, rgb(0xd89469));
    d.line({{15, 21.5f}, {19, 19.5f}, {23, 20.5f}, {27, 18.5f}, {31, 19.5f}}, rgb(0xffe0a8), 2.5f);
  } else if (id == "cork") {
    d.shape({{13, 15}, {35, 15}, {32, 38}, {16, 38}}, rgb(0xc99656));
    // Gets the bare tint because draw_pattern tints its own colours. The width of 18 would earn 3
    // dots, so the lower bound of 6 applies.
    SurfaceArt::draw_pattern(canvas, {15, 20, 18, 16}, "cork", d.tint);
    Points<20> top;
    // Twenty points 18 degrees apart form an ellipse 23 wide and 8 high. It spans y 10 to 18 and
    // so, drawn after the body, hides the body's straight top edge at y 15.
    for (int i = 0; i < 20; ++i) top.push(Vec2{24, 14} + Vec2{11.5f * std::cos(i * PI / 10), 4 * std::sin(i * PI / 10)});
    canvas.draw_polygon(top.span(), d.c(0xf0c580));
    canvas.draw_polyline(top.span(), d.c(SurfaceIcon::INK), SurfaceIcon::OUTLINE, true);
    canvas.draw_circle({27, 12}, 1.6f, d.c(0xaf7440));
  } else if (id == "glass") {
    d.shape({{7, 10}, {29, 6}, {31, 34}, {9, 38}}, rgb(0x378b82));
    d.shape({{16, 14}, {40, 12}, {41, 40}, {17, 42}}, rgb(0x79cdb5));
    d.line({{19.5f, 17}, {20, 38}}, rgb(0xe6fff7), 2.0f);
    d.line({{25, 18}, {31, 17.5f}}, rgb(0xf1fff7), 2.7f);
    d.line({{25, 23}, {28, 22.8f}}, rgb(0xd1ffef), 1.7f);
  } else if (id == "ceramic") {
    d.shape({{6, 7}, {28, 7}, {28, 29}, {6, 29}}, rgb(0xa35e56));
    d.fill({{9.5f, 10.5f}, {24.5f, 10.5f}, {24.5f, 25.5f}, {9.5f, 25.5f}}, rgb(0xd98b80));
    d.shape({{18, 18}, {42, 18}, {42, 42}, {18, 42}}, rgb(0xab6a57));
    d.fill({{21.5f, 21.5f}, {38.5f, 21.5f}, {38.5f, 38.5f}, {21.5f, 38.5f}}, rgb(0xefb4a0));
    d.line({{24, 24.5f}, {33, 24.5f}}, rgb(0xfff0d8), 2.0f);
    d.line({{30, 26}, {34.5f, 30.5f}, {30, 35}, {25.5f, 30.5f}, {30, 26}}, rgb(0xad625c), 1.8f);
  } else if (id == "ice") {
    d.fill({{8, 16}, {26, 8}, {41, 15}, {41, 33}, {23, 41}, {8, 34}}, rgb(0x9bdef3));
    // The hexagon is filled first in the top face's colour; the left and right faces then cover
    // its lower part, meeting along x 23. The outline follows so that no face paints over it.
    d.fill({{8, 16}, {23, 22}, {23, 41}, {8, 34}}, rgb(0x75bedf));
    d.fill({{23, 22}, {41, 15}, {41, 33}, {23, 41}}, rgb(0x4b95c0));
    d.outline({{8, 16}, {26, 8}, {41, 15}, {41, 33}, {23, 41}, {8, 34}});
    d.line({{13, 16.5f}, {25, 11.5f}}, rgb(0xf1ffff), 2.0f);
    d.line({{11.5f, 22}, {11.5f, 30}}, rgb(0xcbf4ff), 1.8f);
    d.line({{27, 26}, {27, 35}}, rgb(0xecffff), 1.7f);
    d.line({{30, 13}, {35, 15.5f}}, rgb(0xecffff), 2.1f);
  } else if (id == "oil") {
    plank(d, rgb(0xb47c48));
    d.line({{8, 27}, {24, 22}, {40, 17}}, SurfaceArt::OIL_EDGE, 6.0f);
    d.line({{8, 27}, {24, 22}, {40, 17}}, SurfaceArt::OIL_COLOR, 4.2f);
    d.line({{19, 23}, {26, 21}}, SurfaceArt::OIL_LIGHT, 1.4f);
    d.shape({{30, 2.5f}, {33.5f, 8}, {34.2f, 10.8f}, {32.4f, 13.4f}, {30, 14}, {27.6f, 13.4f}, {25.8f, 10.8f}, {26.5f, 8}},
            rgb(0x6bccc8));
  } else if (id == "sand" || id == "carpet") {
    // The 42-unit square leaves a margin of 3 on every side of the 48-unit box.
    SurfaceArt::draw_modifier_icon(canvas, {3, 3, 42, 42}, id);
  } else {
    return false;
  }
  return true;
}

void liquid(const Draw& d, std::string_view id) {
  // Looks for the row in three steps, each overriding the last: the first row, then water, then
  // the requested id. An unknown id is therefore painted as water, and this painter always has
  // something to draw. The table needs at least one row.
  const SurfaceOption* row = &BoatLiquids::OPTIONS[0];
  for (const SurfaceOption& o : BoatLiquids::OPTIONS) {
    if (o.id == "water") row = &o;
  }
  for (const SurfaceOption& o : BoatLiquids::OPTIONS) {
    if (o.id == id) row = &o;
  }
  const Color fill = Color::hex(row->fill), shade = Color::hex(row->shade), surface = Color::hex(row->surface);
  d.shape({{5, 12}, {43, 12}, {39, 38}, {35, 41}, {13, 41}, {9, 38}}, rgb(0xedecd5));
  // The first six points are the wavy surface, and the surface line below repeats them; change
  // both together or the line leaves the liquid's edge.
  d.shape({{7, 24}, {15, 20}, {23, 20}, {29, 23}, {35, 23}, {41, 20}, {39, 38}, {35, 41}, {13, 41}, {9, 38}}, fill);
  d.fill({{8.4f, 33}, {24, 31.5f}, {40.2f, 30}, {39, 38}, {35, 41}, {13, 41}, {9, 38}}, shade);
  d.line({{7, 24}, {15, 20}, {23, 20}, {29, 23}, {35, 23}, {41, 20}}, surface, 2.0f);
  d.line({{3, 12}, {45, 12}}, SurfaceIcon::INK, 2.4f);
  // Taken from the row that was found, not from the requested id, so the details match the colours
  // after a fallback too.
  const std::string_view mark = row->id;
  if (mark == "brine") {
    d.shape({{14, 30}, {17, 27}, {20, 30}, {17, 33}}, rgb(0xe9f8ff));
    d.shape({{25, 34}, {28, 31.5f}, {31, 34}, {28, 36.5f}}, rgb(0xeffbff));
    d.canvas.draw_circle({33, 28}, 1.3f, d.c(surface));
  } else if (mark == "syrup") {
    // A strand that starts at the rim, y 12, and ends at 27.5, below the surface of the liquid.
    d.shape({{18, 12}, {24, 12}, {23.4f, 21}, {22.4f, 26}, {21, 27.5f}, {19.6f, 26}, {18.6f, 21}}, fill);
    d.line({{21, 14}, {21, 24}}, surface, 2.0f);
  } else if (mark == "oil") {
    d.line({{13, 30}, {22, 28.5f}}, surface, 2.6f);
    d.line({{25, 34}, {33, 32.5f}}, surface, 1.8f);
  } else {
    d.line({{14, 30}, {18, 28.5f}, {22, 30}, {26, 28.5f}, {30, 30}}, surface, 2.0f);
  }
}

bool fibre(const Draw& d, std::string_view id) {
  // Unlike liquids, fibres have no fallback: an id outside the table returns false before any
  // drawing.
  const SurfaceOption* row = nullptr;
  for (const SurfaceOption& o : CatalogOffers::FIBERS) {
    if (o.id == id) row = &o;
  }
  if (!row) return false;
  std::array<Vec2, SurfaceIcon::COIL_POINTS> coil;
  for (int k = 0; k < SurfaceIcon::COIL_POINTS; ++k) {
    // Dividing by one less than the point count makes f run from 0 to exactly 1. The spiral makes
    // 1.9 turns while its radius grows from 4 to 18; the middle point, k 26, has f 0.5, lies 0.95
    // turns in and has radius 11.
    const float f = float(k) / (SurfaceIcon::COIL_POINTS - 1);
    const float a = 1.9f * 2 * PI * f;
    coil[k] = Vec2{24, 23} + Vec2{std::cos(a), std::sin(a)} * (4 + 14 * f);
  }
  const float width = float(row->width);
  // The ink stroke is 2.6 wider than the fibre drawn over it, which leaves a rim of 1.3 on each
  // side at any fibre width.
  d.canvas.draw_polyline(coil, d.c(SurfaceIcon::INK), width + 2.6f);
  d.canvas.draw_polyline(coil, d.c(Color::hex(row->color)), width);
  if (id == "braid") {
    // Eleven ticks, at points 8, 12 and so on to 48. Each reads the point after it, so k must stay
    // below the last index, 52.
    for (int k = 8; k <= 48; k += 4) {
      const Vec2 t = (coil[k + 1] - coil[k]).normalized();
      // The direction turned by a quarter and lengthened to 1.8. With t of length 1, each tick
      // reaches 2 units along the coil and 3.6 across it, which gives the slant.
      const Vec2 n = Vec2{-t.y, t.x} * 1.8f;
      d.canvas.draw_line(coil[k] - t - n, coil[k] + t + n, d.c(0xecd5a9), 1.2f);
    }
  }
  return true;
}

}  // namespace

// ---- SurfaceIcon ------------------------------------------------------------

SurfaceIcon::SurfaceIcon(std::string id, std::string cat) : option_id(std::move(id)), category(std::move(cat)) {
  mouse_filter = ui::MouseFilter::ignore;
}

// Scales by the shorter side: a size of 96 x 60 gives u = 1.25 and a 60 x 60 box at {18, 0}. A
// negative side counts as 0, so the box never has a negative size.
Rect SurfaceIcon::design_box(Vec2 size) {
  const float u = std::max(0.0f, std::min(size.x, size.y)) / DESIGN;
  return {(size.x - DESIGN * u) / 2, (size.y - DESIGN * u) / 2, DESIGN * u, DESIGN * u};
}

bool SurfaceIcon::paint(Canvas& canvas, std::string_view id, std::string_view category, Vec2 size, Color tint) {
  const Rect box = design_box(size);
  // Leaves before push, so there is no transform to undo.
  if (box.empty()) return false;
  canvas.push();
  canvas.translate(box.position());
  canvas.scale(box.w / DESIGN);
  const Draw d{canvas, tint};
  // Stays true for liquids, whose painter falls back to another row instead of failing.
  bool drawn = true;
  if (category == "liquids") liquid(d, id);
  else if (category == "fibers") drawn = fibre(d, id);
  else drawn = material(d, id);
  // Runs even when no picture was found, so push and pop stay paired.
  canvas.pop();
  return drawn;
}

void SurfaceIcon::draw(Canvas& canvas) { paint(canvas, option_id, category, size(), tinted(gfx::colors::white)); }

// ---- GuideRailIcon ----------------------------------------------------------

GuideRailIcon::GuideRailIcon(std::string k) : kind(std::move(k)) { mouse_filter = ui::MouseFilter::ignore; }

// Every kind other than the gap and the spiral gets the quarter bend's size, which is also the
// bend profile that paint sets.
Vec2 GuideRailIcon::design_size(std::string_view kind) {
  if (kind == GuideRails::GAP) return to_gfx(GuideRails::GAP_SIZE);
  if (kind == GuideRails::SPIRAL) return to_gfx(GuideRails::SPIRAL_SIZE);
  return to_gfx(GuideRails::curve_size("quarter_bend"));
}

// Takes the smaller of the two ratios so the rail fits both ways. The 3 units come off the whole
// side, so the centred drawing has 1.5 at each end of the tighter direction.
float GuideRailIcon::factor(std::string_view kind, Vec2 size) {
  const Vec2 design = design_size(kind);
  return std::min((size.x - 3) / design.x, (size.y - 3) / design.y);
}

void GuideRailIcon::paint(Canvas& canvas, std::string_view kind, Vec2 size, Color tint) {
  const float k = factor(kind, size);
  // Stops boxes of 3 units or less, and a NaN factor as well; the line width below divides by k.
  if (!(k > 0)) return;
  // The icon shows the stock look of the kind, whatever the player's part is
  // set to: the centred opening, the tight bend turning right.
  PartRecord part = Catalog::entry("icon", kind, {0, 0});
  part.data["settings"]["gap_position"] = std::string(GuideRails::GAP_POSITIONS[2]);
  part.data["settings"]["bend_profile"] = "quarter_bend";
  part.data["settings"]["bend_direction"] = "right_bend";
  const geometry::Vec2 design{design_size(kind).x, design_size(kind).y};
  canvas.push();
  // The origin moves to the middle of the box before scaling, so the strips are drawn around {0,
  // 0}.
  canvas.translate(size / 2);
  canvas.scale(k);
  // The rail's walls, each a wooden strip with a lit running face. (The
  // garage rail painter, with its wood texture and end grain, takes this
  // over once the part drawing lands.)
  const Color wood = Color::rgb(0xc98a4b).tinted(tint), ink = Color::rgb(0x3b2a22).tinted(tint);
  // Dividing by k cancels the canvas scale, so the line is 2.4 units wide in the box whatever the
  // rail's size: at k 0.5 it is 4.8 design units.
  const float line = 2.4f / k;
  for (const RailStrip& strip : GuideRails::strips(part, design)) {
    std::vector<Vec2> outline;
    for (const geometry::Vec2& p : GuideRails::outline(strip)) outline.push_back(to_gfx(p));
    canvas.draw_polygon(outline, wood);
    canvas.draw_polyline(outline, ink, line, true);
    std::vector<Vec2> face;
    for (const geometry::Vec2& p : strip.inside) face.push_back(to_gfx(p));
    // An open line along the inside points only, drawn after the ink so that it stays visible on
    // top.
    canvas.draw_polyline(face, HIGHLIGHT.tinted(tint), line * 0.8f);
  }
  canvas.pop();
}

void GuideRailIcon::draw(Canvas& canvas) { paint(canvas, kind, size(), tinted(gfx::colors::white)); }

}  // namespace cranklet::field
