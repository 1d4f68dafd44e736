/*
 * Renders one level to an image without a window. The parsed level feeds the board, whose field is
 * rendered through a camera into a target picture, and that picture is copied onto the canvas.
 * Unless the requested time is negative, a simulation run is first advanced to it tick by tick.
 * Failed parsing, canvas creation or run start returns early with the error text and ok still
 * false.
 */
#include "field/level_scene.hpp"

#include <cmath>

#include "canvas/effects.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "field/field_target.hpp"
#include "model/level_data.hpp"
#include "simulation/run.hpp"

namespace cranklet::field {

LevelSceneResult render_level(std::string_view level_text, const LevelScene& scene) {
  LevelSceneResult out;
  LevelResult parsed = LevelData::parse(level_text);
  if (!parsed.ok) {
    out.error = parsed.error;
    return out;
  }
  LevelDocument level = parsed.level;
  if (!scene.theme.empty()) level.data["theme"] = scene.theme;

  const float field_height = Board::field_height(level.data);
  const float window_height = scene.full ? field_height : FieldCamera::WINDOW.y;
  auto canvas = gfx::HeadlessCanvas::create(480, int(window_height));
  if (!canvas) {
    out.error = "no software renderer";
    return out;
  }
  canvas->set_reporter([](const std::string&) {});

  FieldTarget target;
  FieldCamera camera;
  camera.bind_view(target, {480, window_height});
  Board board;
  board.player_view = true;
  board.mouse_handles = false;
  board.set_badge_language(scene.language);
  board.set_level(level);
  camera.set_extent(board.extent());
  board.bind_theme(target, nullptr, camera);
  board.selected = scene.select;
  if (scene.badges == "none") {
    board.show_funnel_badges(false);
  } else if (scene.badges != "all") {
    board.show_funnel_badges(false, scene.badges);
  }

  std::unique_ptr<Run> run;
  if (scene.at >= 0) {
    // The run is built in the target's world and declared after target, so it is destroyed first.
    run = std::make_unique<Run>(&target.world());
    run->time_limit = 3600;
    const ValidationResult begun = run->begin(level);
    if (!begun.ok) {
      out.error = begun.error;
      return out;
    }
    board.set_run(run.get());
    // Rounding, not truncating, turns a quotient such as 29.9999 into 30 ticks; a time of 0 begins
    // the run without ticking.
    const int ticks = int(std::lround(scene.at / physics::TICK));
    for (int i = 0; i < ticks; ++i) {
      run->tick();
      // A run built into the target's world leaves the stepping to its owner,
      // as the screens do after every tick.
      target.world().step(physics::TICK);
      board.advance(float(physics::TICK));
    }
  }
  // bottom wins when an offset is given too.
  if (scene.bottom) {
    camera.set_offset(camera.max_offset());
  } else if (scene.offset) {
    camera.set_offset(*scene.offset);
  }

  canvas->begin_frame(Color::rgb(0x2b1d16));
  const Rect whole{0, 0, 480, window_height};
  // The sheet lies under the field picture and takes the camera's offset, so it scrolls with the
  // field.
  if (board.blueprint()) {
    gfx::BlueprintSheet sheet;
    sheet.window_size = camera.window();
    sheet.sheet_size = board.extent();
    sheet.scroll_y = camera.offset();
    gfx::draw_blueprint_sheet(*canvas, whole, sheet);
  }
  target.request_redraw();
  board.render(*canvas);
  canvas->draw_picture(target.picture(), whole);
  out.draw_calls = canvas->draw_calls();
  canvas->end_frame();
  out.image = canvas->snapshot();
  out.ok = out.image.valid();
  if (!out.ok) out.error = "nothing was drawn";
  // run is destroyed before board, so the board must let go of the pointer here.
  board.set_run(nullptr);
  return out;
}

}  // namespace cranklet::field
