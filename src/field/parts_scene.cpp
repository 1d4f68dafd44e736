/*
 * Paints sample parts in labelled cells through Board and BoardMounts, the drawing code of the
 * board itself. draw_parts_sheet builds the part records and works down the page with three Board
 * objects: one for the samples, one in player view for parts fixed by the level, and one bound to
 * a short simulated run. flow breaks the items into rows and reports where the next block starts,
 * while draw_item fits one item into its cell. The background has to come first, since the rest is
 * painted over it.
 */
#include "field/parts_scene.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas/effects.hpp"
#include "field/board.hpp"
#include "field/board_mounts.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/base64.hpp"
#include "platform/png_encode.hpp"
#include "simulation/run.hpp"

namespace cranklet::field {

namespace {

using gfx::Transform;

struct Item {
  PartRecord part;
  std::string label;
  // Width in columns of 80 units; a row in flow holds 480, so 6 is the widest that fits.
  int columns = 1;
  bool ghost = false;
  bool handles = false;
};

// Starts from the catalogue's entry at the origin and overwrites just the settings given, so the
// others keep their catalogue values. Without an id the kind serves as one, and two parts of a
// kind then share it.
PartRecord make(std::string_view kind, Json settings = Json::object(), std::string_view id = "") {
  PartRecord p = Catalog::entry(id.empty() ? std::string(kind) : std::string(id), kind, {0, 0});
  for (auto it = settings.begin(); it != settings.end(); ++it) p.data["settings"][it.key()] = it.value();
  return p;
}

// A small custom sprite made here: a striped sign, so its slicing shows.
std::string sprite_text() {
  // Teal bands of 8 pixels at both ends, diagonal stripes 4 pixels wide between them. At y = 0, x
  // = 8 gives 8 / 4 = 2, even, so the pixel is dark; x = 12 gives 3 and keeps the yellow fill.
  gfx::Image img = gfx::Image::filled(48, 16, Color::rgb(0xf2c14e));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 48; ++x) {
      if (x < 8 || x >= 40) img.set_pixel(x, y, Color::rgb(0x2f6f66));
      else if (((x + y) / 4) % 2 == 0) img.set_pixel(x, y, Color::rgb(0x392b24));
    }
  }
  return base64::encode(png::encode(img.rgba, img.width, img.height, 4));
}

// Works on its own copy of the record and gives it a definition based on the part's kind. The 48
// by 16 picture is declared as 96 by 24, so it is doubled across but only 1.5 times as tall.
PartRecord with_sprite(PartRecord p, const std::string& png, std::string_view mode) {
  Json def = Json{{"id", "sign"}, {"base", p.kind()}, {"scale", 100}};
  def["asset"] = Json{{"png", png},
                      {"size", Json::array({96, 24})},
                      {"collision", Json{{"mode", "box"}}},
                      {"anchors", Json{{"snap_a", Json::array({0.0, 0.5})}, {"snap_b", Json::array({1.0, 0.5})}}},
                      {"resize", Json{{"mode", mode}, {"step", 24}, {"min", -1}, {"max", 3}, {"cap_a", 17}, {"cap_b", 17}}}};
  p.spec = std::make_shared<const Json>(def);
  return p;
}

// Only x is centred; centre.y goes to draw_text as it is. Measuring and drawing must use the same
// font, or the text would sit off centre.
void label(Canvas& canvas, std::string_view text, Vec2 centre, bool blueprint) {
  const gfx::Font font = gfx::Font::of(8.5f);
  const float w = canvas.measure_text(text, font).width;
  canvas.draw_text(text, {centre.x - w / 2, centre.y}, font,
                   blueprint ? Color::rgb(0xdbe8f5) : Color::rgb(0x4a3a30));
}

// Draws one item fitted into its cell, at most life size.
void draw_item(Canvas& canvas, Board& board, const Item& item, const Rect& cell) {
  const Vec2 fp = to_gfx(Catalog::footprint(item.part));
  const float reach = std::max({fp.x, fp.y, 40.0f}) + 12;
  // A footprint of 100 by 20 has reach 112. In a cell of 160 by 74 the smaller side left above the
  // label is 60, so k is 60 / 112, about 0.54. A tiny part has reach 52, and 60 / 52 is cut to 1.
  const float k = std::min(1.0f, std::min(cell.w, cell.h - 14) / reach);
  const Transform base = canvas.transform();
  const Vec2 anchor = to_gfx(Catalog::position(item.part));
  // Read from the right: the part's position moves to the origin, is scaled, then lands in the
  // middle of the space above the label. For a cell at (0, 4) of 80 by 74 that is (40, 35).
  canvas.set_transform(base * Transform::translation({cell.x + cell.w / 2, cell.y + (cell.h - 12) / 2}) *
                       Transform::scaling(k) * Transform::translation(-anchor));
  BoardMounts::draw_mount(canvas, item.part, board.mount_style());
  if (item.part.kind() == "boat") board._draw_tray(canvas, item.part, item.ghost);
  if (item.part.kind() == "rope") {
    board._rope(canvas, item.part);
  } else {
    board._part(canvas, item.part, item.ghost);
  }
  if (item.handles) board._handles(canvas, item.part);
  canvas.set_transform(base);
  label(canvas, item.label, {cell.x + cell.w / 2, cell.bottom() - 11}, board.blueprint());
}

// Items keep their order, so a wide one can leave a gap at the end of a row. top is a copy, which
// lets a caller pass one variable as both top and end.
void flow(Canvas& canvas, Board& board, const std::vector<Item>& items, float top, float row_height, float& end) {
  const float column = 80;
  float x = 0, y = top;
  for (const Item& item : items) {
    const float w = column * float(item.columns);
    if (x + w > 480.5f) {
      x = 0;
      y += row_height;
    }
    draw_item(canvas, board, item, {x, y, w, row_height});
    x += w;
  }
  end = y + row_height;
}

}  // namespace

// The caller opens and closes the frame. The canvas transform is left as it was found, on the
// early returns too.
void draw_parts_sheet(Canvas& canvas, std::string_view theme) {
  const bool chalk = theme == Board::BLUEPRINT;
  if (chalk) {
    gfx::BlueprintSheet sheet;
    sheet.window_size = {480, 920};
    sheet.sheet_size = {480, 920};
    gfx::draw_blueprint_sheet(canvas, {0, 0, 480, 920}, sheet);
  } else {
    canvas.draw_rect({0, 0, 480, 920}, Color::rgb(0xe9dcc0));
  }
  Board board;
  board.theme = std::string(theme);

  // The id has to equal board.selected below, or this ramp would not be the selected one.
  PartRecord selected_ramp = make("ramp", Json::object(), "picked");
  selected_ramp.data["surface_modifier"] = "oil";
  board.selected = "picked";
  PartRecord stone_short = make("short_ramp");
  stone_short.data["material"] = "stone";
  PartRecord sanded = make("gap_ramp");
  sanded.data["surface_modifier"] = "sand";
  PartRecord seesaw = make("seesaw", Json::object(), "lever");
  PartRecord invalid_spring = make("spring", Json::object(), "ghost_spring");
  board.draft = invalid_spring;
  board.valid_draft = false;
  PartRecord metal_ball = make("ball");
  metal_ball.data["material"] = "metal";
  PartRecord carpet_bumper = make("bumper");
  carpet_bumper.data["surface_modifier"] = "carpet";
  const std::string png = sprite_text();

  // The columns add up to ten full rows of six, so the block ends at 4 + 10 * 74 = 744. One more
  // item starts an eleventh row and pushes the run's caption from 904 to 978, off the 920-unit
  // sheet.
  const std::vector<Item> items{
      {make("start"), "start"},
      {make("finish"), "finish"},
      {selected_ramp, "ramp, oiled, picked", 2},
      {stone_short, "stone short ramp", 2},
      {sanded, "gap ramp, sand", 2},
      {make("curved_ramp"), "curved ramp"},
      {make("curved_ramp", Json{{"bend_direction", "left_bend"}}), "curved, left"},
      {make("spiral_ramp"), "spiral", 2},
      {seesaw, "lever, handles", 2, false, true},
      {make("obstacle"), "toolbox"},
      {make("obstacle", Json{{"model", "crate_open"}}), "open toolbox"},
      {make("obstacle", Json{{"model", "crate_long"}}), "long toolbox", 2},
      {make("obstacle", Json{{"model", "wrench"}}), "wrench"},
      {make("obstacle", Json{{"model", "hammer"}}), "hammer"},
      {make("obstacle", Json{{"model", "screwdriver"}}), "screwdriver"},
      {make("obstacle", Json{{"model", "saw"}}), "saw"},
      {make("obstacle", Json{{"model", "partition"}}), "partition", 2},
      {make("domino"), "domino"},
      {carpet_bumper, "bumper, carpet"},
      {make("spring"), "spring"},
      {invalid_spring, "ghost, invalid", 1, true},
      {make("gate"), "form gate"},
      {make("material_gate", Json{{"target_material", "metal"}}), "to metal"},
      {make("material_gate", Json{{"target_material", "natural_rubber"}}), "to latex"},
      {make("fan", Json{{"rpm", 3}}, "fan_a"), "fan"},
      {make("fan", Json{{"rpm", 3}, {"airflow", "reverse"}}, "fan_b"), "fan, reverse"},
      {make("pressure_switch"), "switch"},
      {make("timer", Json{{"delay", 4}}), "timer 4 s"},
      {make("cargo_dispenser", Json{{"form", "star"}}), "dispenser"},
      {make("brake_net"), "brake net", 2},
      {make("ball_cradle"), "cradle"},
      {make("balance_scale"), "balance", 2},
      {make("bowling_ball"), "bowling ball"},
      {make("boat"), "boat and tray", 2},
      {make("boat", Json{{"tray_direction", "left"}}, "boat_left"), "left tray", 2},
      {make("candle"), "candle"},
      {make(Catalog::ELECTRIC_CANDLE), "electric"},
      {make("weight"), "weight"},
      {make("axe"), "axe", 2},
      {make("ball"), "ball"},
      {metal_ball, "metal ball"},
      {make("cube"), "cube"},
      {make("star"), "star"},
      {Catalog::resized(with_sprite(make("ramp"), png, "x"), 3), "sprite, x caps, longer", 3},
      {with_sprite(make("short_ramp"), png, "fixed"), "sprite, stretched", 2},
  };
  float end = 0;
  flow(canvas, board, items, 4, 74, end);

  // Padlocks: the same machine parts as fixed level parts in player view.
  Board locked;
  locked.theme = std::string(theme);
  locked.player_view = true;
  std::vector<Item> fixed;
  for (const char* kind : {"spring", "fan", "pressure_switch", "start", "obstacle", "seesaw"}) {
    PartRecord p = make(kind);
    p.data["scope"] = "level";
    fixed.push_back({p, std::string(kind) + " (fixed)", std::string_view(kind) == "seesaw" ? 1 : 1});
  }
  flow(canvas, locked, fixed, end, 64, end);

  // A short run: a powered fan blowing, a timer counting down, a spring's
  // burst, an electric candle just lit, a dispenser with its sample.
  std::vector<PartRecord> live{
      Catalog::entry("sw1", "pressure_switch", {0.9, 1.4}), Catalog::entry("fan", "fan", {2.1, 1.4}),
      Catalog::entry("sw2", "pressure_switch", {4.0, 1.4}), Catalog::entry("timer", "timer", {5.1, 1.4}),
      Catalog::entry("candle", Catalog::ELECTRIC_CANDLE, {6.2, 1.4}), Catalog::entry("spring", "spring", {7.5, 1.4}),
      Catalog::entry("box", "cargo_dispenser", {8.9, 1.4}),
      // Out of the sheet's sight: every level has them, and the crate
      // catches the toy so that the run keeps running.
      Catalog::entry("start", "start", {2, 13.6}), Catalog::entry("finish", "finish", {8, 15}),
      Catalog::entry("catch", "obstacle", {2, 15.2})};
  // The indices follow the order of the list above, 1 for the fan and 3 for the timer; a part
  // inserted before them would take their settings.
  live[1].data["settings"]["rpm"] = 3;
  live[3].data["settings"]["delay"] = 3;
  LevelDocument doc = LevelData::blank();
  doc.parts = live;
  doc.data["connections"] = Json::array({Json{{"from", "sw1"}, {"to", "fan"}}, Json{{"from", "sw2"}, {"to", "timer"}},
                                         Json{{"from", "timer"}, {"to", "candle"}}});
  const LevelResult valid = LevelData::validate(doc);
  // When validation or run.begin fails, the sheet ends with the two blocks above and has neither
  // the run's strip nor its caption.
  if (!valid.ok) return;
  Run run;
  run.time_limit = 3600;
  if (!run.begin(valid.level).ok) return;
  run.circuit.press("sw1");
  run.circuit.press("sw2");
  for (int i = 0; i < 40; ++i) run.tick();
  // Set after the ticks because it is relative to run.elapsed: the candle was lit 0.05 before the
  // moment drawn.
  run.candle_ignitions.set("candle", run.elapsed - 0.05);
  Board running;
  running.theme = std::string(theme);
  running.parts = valid.level.parts;
  // A plain pointer; run is declared before running and so outlives the board that reads it.
  running.run = &run;
  running.spring_bursts["spring"] = {0.08f, 4};
  const Transform base = canvas.transform();
  canvas.set_transform(base * Transform::translation({0, end + 4}) * Transform::scaling(0.98f));
  for (const PartRecord& p : valid.level.parts) {
    BoardMounts::draw_mount(canvas, p, running.mount_style());
    running._part(canvas, p);
  }
  canvas.set_transform(base);
  label(canvas, "in a run: fan blowing, timer counting, candle lit, spring fired", {240, end + 96}, chalk);
}

}  // namespace cranklet::field
