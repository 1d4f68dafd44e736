// One busy field frame of garage painter calls: bench/levels/dense-160.json
// (160 parts of every kind, 60 wires, 4 custom sprites) after 3 s of running, every part at
// its body's pose, drawn on the software renderer into a surface, on an
// accelerated renderer where this machine has one (here that is llvmpipe,
// Mesa's CPU rasteriser, as there is no GPU), and on the recording canvas
// (the cost of the calls without pixels). The goal is a frame under 4 ms
// accelerated and under 16 ms on the software renderer.
//
// Counters: draw_calls is what one frame sends to the renderer, painter_calls
// how many painter functions the frame made.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "canvas/recording_canvas.hpp"
#include "canvas/sdl_canvas.hpp"
#include "field/board_mounts.hpp"
#include "field/board_part_art.hpp"
#include "field/funnel_art.hpp"
#include "field/garage_ui.hpp"
#include "field/mechanism_art.hpp"
#include "field/rigging_art.hpp"
#include "field/surface_art.hpp"
#include "field/wire_art.hpp"
#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "simulation/run.hpp"
#include "ui/tree.hpp"

namespace {

using cranklet::Catalog;
using cranklet::LevelData;
using cranklet::LevelDocument;
using cranklet::LevelResult;
using cranklet::PartRecord;
using cranklet::Run;
namespace files = cranklet::files;
namespace json = cranklet::json;
namespace gfx = cranklet::gfx;
namespace physics = cranklet::physics;
using cranklet::Json;
using namespace cranklet::field;
using cranklet::gfx::DesignView;
using cranklet::gfx::HeadlessCanvas;
using cranklet::gfx::RecordingCanvas;
using cranklet::gfx::SdlCanvas;

// Everything paint_frame reads, built once by dense_scene and passed on as const, so each measured
// frame draws the same state.
struct Scene {
  LevelDocument level;
  std::unique_ptr<Run> run;
  // Keyed by the id of the part a wire starts from, which is how paint_frame looks a colour up.
  std::map<std::string, Color, std::less<>> colors;
};

// Gives nullptr when the file cannot be read, does not parse, or the run refuses to begin;
// frames() turns that into a skipped benchmark.
std::unique_ptr<Scene> dense_scene() {
  auto text = files::read(std::string(CRANKLET_SOURCE_ROOT) + "/bench/levels/dense-160.json");
  if (!text) return nullptr;
  LevelResult parsed = LevelData::parse(text.data);
  if (!parsed.ok) return nullptr;
  auto scene = std::make_unique<Scene>();
  scene->level = parsed.level;
  scene->run = std::make_unique<Run>();
  scene->run->time_limit = 3600;
  // The run begins on the scene's own copy of the level, which lives as long as the run does, and
  // not on the local parse result, which ends with this function.
  if (!scene->run->begin(scene->level).ok) return nullptr;
  // All the ticking happens here. No frame advances the run afterwards, so the simulation's cost
  // stays out of the timing.
  for (int i = 0; i < 180; ++i) scene->run->tick();  // 3 s at 60 ticks a second
  // A level without connections gets colours from an empty array, so the lookup never adds the key
  // to the document.
  scene->colors = WireArt::circuit_colors(json::find(scene->level.data, "connections") ? scene->level.data["connections"] : Json::array());
  return scene;
}

// The painters a garage board calls for one frame of the run. The field's
// window shows 768 units; the frame is drawn for the whole field as one
// scrolled column would be over the run.
int paint_frame(Canvas& canvas, const Scene& scene, float scroll) {
  // Counts one for each mount, one for each part, one more for a part that also gets a coating,
  // one for each wire drawn and one for the border. With 160 parts and 60 drawn wires that is 160
  // + 160 + 60 + 1 = 381, plus the coated parts.
  int calls = 0;
  canvas.begin_frame(Color::rgb(0xe9dcc0));
  // 4608 is 96 cells of 48 units, so the factor is about 0.2 and the field's 480 units of width
  // shrink to about 96.
  canvas.scale(920.0f / 4608.0f);  // the whole 96-cell field in the column
  canvas.translate({0, -scroll});
  const Run& run = *scene.run;
  // A fixed clock for the animated painters: the rotor angle and the wire pulse come out the same
  // in each frame, which keeps the frames comparable.
  const float time = 3.0f;
  // Mounts get a pass of their own so that they lie behind every part, including a neighbour that
  // comes earlier in the list.
  for (const PartRecord& part : scene.level.parts) {
    BoardMounts::draw_mount(canvas, part, BoardMounts::GARAGE);
    ++calls;
  }
  for (const PartRecord& part : scene.level.parts) {
    const std::string kind = part.kind();
    // The level's pose is only the starting value. A part with a body in the run takes the body's
    // position and angle instead; one without keeps the pose it was laid out with.
    Vec2 at = to_gfx(Catalog::position(part));
    float angle = float(Catalog::angle_radians(part));
    if (const physics::BodyId* body = run.bodies.find(part.id())) {
      at = to_gfx(run.world().position(*body));
      angle = float(run.world().angle(*body));
    }
    const Vec2 fp = to_gfx(Catalog::footprint(part));
    // From here the origin is the part's centre, turned by its angle, so local art spans -fp/2 to
    // fp/2. Every way out of the loop body must pop exactly once.
    canvas.push();
    canvas.apply(gfx::Transform::frame(at, angle));
    ++calls;
    // Tested before the kinds, so a fan or domino with a custom sprite is drawn as its picture and
    // not by its kind's painter.
    if (const Json* asset = Catalog::asset(part)) {
      // A pack's own sprite over the footprint.
      canvas.draw_picture(canvas.load_sprite(json::string_or(*asset, "png", "")), {-fp.x / 2, -fp.y / 2, fp.x, fp.y});
    } else if (kind == "ball" || kind == "cube" || kind == "star") {
      BoardPartArt::moving_shape(canvas, kind, json::string_or(part.data, "material", "wood"), fp.x / 21);
    } else if (kind == "domino") {
      BoardPartArt::domino(canvas, fp);
    } else if (kind == "obstacle") {
      BoardPartArt::obstacle(canvas, json::string_or(part.settings(), "model", "wrench"), fp);
    } else if (kind == "candle" || kind == "electric_candle") {
      // One branch serves both candles; the comparison with "candle" is true just for the electric
      // one.
      BoardPartArt::candle(canvas, time, gfx::colors::white, kind != "candle", true);
      BoardPartArt::candle_spark(canvas, 0.1f);
    } else if (kind == "fan") {
      BoardPartArt::fan_rotor(canvas, time * 8.7f);
    } else if (kind == "pressure_switch") {
      ElectricArt::draw_switch(canvas, run.circuit.is_pressed(part.id()));
    } else if (kind == "timer") {
      ElectricArt::draw_timer(canvas, 3, float(run.circuit.timer_remaining(part.id())), run.circuit.timer_finished(part.id()));
    } else if (kind == "cargo_dispenser") {
      DispenserArt::draw_housing(canvas, run.cargo_dispenser.has_released(part.id()));
      // Moves the origin for the ball inside the housing; the shared pop below undoes this shift
      // along with the part's frame.
      canvas.translate({-0.5f, -8});
      BoardPartArt::moving_shape(canvas, "ball", "wood", 0.62f);
    } else if (kind == "bowling_ball") {
      RiggingArt::draw_ball(canvas, fp.x / 2);
    } else if (kind == "ball_cradle") {
      RiggingArt::draw_cradle(canvas, fp);
    } else if (kind == "spring") {
      RiggingArt::draw_spring(canvas, fp, 0);
      BoardPartArt::spring_burst(canvas, {0, -fp.y / 2}, 0.1f);
    } else if (kind == "brake_net") {
      NetArt::paint(canvas, fp.x, float(run.nets.compression(part.id())));
    } else if (kind == "start") {
      StartBoxArt::draw(canvas, part);
    } else if (kind == "finish") {
      FunnelArt::draw_rim(canvas, part);
    } else if (kind == "balance_scale") {
      // This painter is handed the part itself, so the local frame is dropped first. The continue
      // then skips the shared pop, which would otherwise pop a second time.
      canvas.pop();
      RiggingArt::draw_balance(canvas, part, fp);
      continue;
    } else if (kind == "rope") {
      canvas.pop();
      // Field coordinates, hence the pop before them. The bend is a fixed shape hung from the
      // part's position: at (100, 100) the points are (100, 100), (110, 140) and (124, 160).
      const std::array<Vec2, 3> points{at, at + Vec2{10, 40}, at + Vec2{24, 60}};
      RiggingArt::draw_rope(canvas, points, gfx::colors::white, false, true);
      BoardPartArt::rope_heat(canvas, at + Vec2{10, 40}, 0.4f);
      continue;
    } else {
      // Parts drawn from their sprites elsewhere: here their surface pattern and a coating.
      SurfaceArt::draw_pattern(canvas, {-fp.x / 2, -fp.y / 2, fp.x, fp.y}, json::string_or(part.data, "material", "wood"));
      // The upper edge of the footprint from left to right, y growing downwards: a 120 x 30 part
      // gives (-60, -15) to (60, -15).
      const std::array<Vec2, 2> top{Vec2{-fp.x / 2, -fp.y / 2}, Vec2{fp.x / 2, -fp.y / 2}};
      SurfaceArt::draw_coating(canvas, top, gfx::colors::white, "sand");
      ++calls;
    }
    canvas.pop();
  }
  // A second pass after all the parts, so that no later part covers a count.
  for (const PartRecord& part : scene.level.parts) FunnelArt::draw_count(canvas, part);
  const Json* wires = json::find(scene.level.data, "connections");
  for (const Json& wire : *wires) {
    const std::string from = json::string_or(wire, "from", ""), to = json::string_or(wire, "to", "");
    const PartRecord* a = run.entries.find(from);
    const PartRecord* b = run.entries.find(to);
    // A wire whose end is not among the run's entries is neither drawn nor counted.
    if (!a || !b) continue;
    // A wire may start at a switch or at a timer, so both are asked about the same id.
    const bool live = run.circuit.is_pressed(from) || run.circuit.timer_finished(from);
    // The colour lookup throws for an unknown id, so the map has to come from these same
    // connections. A live wire's pulse sits at fmod(3 * 1.7, 1) = 0.1 of the way; -1 lies outside
    // the range fmod gives here and stands for no pulse.
    WireArt::paint(canvas, ElectricArt::terminal(*a, true), ElectricArt::terminal(*b, false), scene.colors.at(from), live,
                   live ? std::fmod(time * 1.7f, 1.0f) : -1);
    ++calls;
  }
  // Drawn last, over parts and wires, and sized in field units because the frame's scale still
  // applies.
  BorderArt::paint(canvas, {480, 4608});
  canvas.end_frame();
  return calls + 1;
}

void frames(benchmark::State& state, Canvas& canvas, SDL_Renderer* renderer) {
  // Loading the level and running it for 3 s come before the timed loop, so neither is measured.
  auto scene = dense_scene();
  if (!scene) {
    state.SkipWithError("bench/levels/dense-160.json does not load or run");
    return;
  }
  int calls = paint_frame(canvas, *scene, 0);  // warm the caches (atlases, text)
  for (auto _ : state) {
    calls = paint_frame(canvas, *scene, 0);
    // SDL queues draw commands; without the flush an iteration could end with its drawing still
    // pending. The recording canvas has no renderer to flush.
    if (renderer) SDL_RenderFlush(renderer);
    benchmark::ClobberMemory();
  }
  state.counters["draw_calls"] = canvas.draw_calls();
  state.counters["painter_calls"] = calls;
}

void BM_DenseFieldSoftware(benchmark::State& state) {
  auto canvas = HeadlessCanvas::create(480, 920);
  if (!canvas) {
    state.SkipWithError("no software renderer");
    return;
  }
  frames(state, *canvas, canvas->renderer());
}
BENCHMARK(BM_DenseFieldSoftware)->Unit(benchmark::kMillisecond);

void BM_DenseFieldAccelerated(benchmark::State& state) {
  // SDL counts these initialisations, so each return after a successful one needs its matching
  // SDL_QuitSubSystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 480, 920, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  // Covers both failures, since a null window leaves the renderer null too; only a window that
  // exists is destroyed.
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SkipWithError("no accelerated renderer here");
    return;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(info.name);
  {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The canvas lives in an inner block so that it is gone before the renderer it draws with is
    // destroyed. The view fits the 480 x 920 design to the renderer's real output size.
    SdlCanvas canvas(renderer, DesignView::fit({480, 920}, {float(w), float(h)}), false);
    frames(state, canvas, renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DenseFieldAccelerated)->Unit(benchmark::kMillisecond);

void BM_DenseFieldRecording(benchmark::State& state) {
  RecordingCanvas canvas;
  frames(state, canvas, nullptr);
}
BENCHMARK(BM_DenseFieldRecording)->Unit(benchmark::kMillisecond);

// A shop-like page of the widget kit, built whole and drawn, as the shop
// rebuilds it on every purchase: the workbench backdrop and 20 cards, each a
// panel with a name, four icons (a part, a surface, a coin and a pictogram:
// 80 icons) and a price button. Goal: under 4 ms accelerated and under 16 ms
// on the software renderer.
void build_shop(cranklet::ui::Control& root) {
  // Indexed directly by the card number, so it needs at least as many names as there are cards,
  // 20. The two shorter tables below are cycled with a remainder instead.
  static const char* const PARTS[] = {"ball", "cube", "star", "spring", "gap_ramp", "curved_ramp", "candle", "rope",
                                      "bolt", "timer", "cargo_dispenser", "bowling_ball", "ramp", "fan", "boat",
                                      "balance_scale", "ball_cradle", "bumper", "pressure_switch", "brake_net"};
  static const char* const SURFACES[][2] = {{"wood", "materials"}, {"ice", "materials"}, {"oil", "modifiers"},
                                            {"sand", "modifiers"},  {"syrup", "liquids"}, {"braid", "fibers"}};
  static const char* const PICTOGRAMS[] = {"power", "rpm", "mass", "delay", "damping", "from", "to"};
  // Added before the cards so that it lies beneath them.
  GarageUi::picture(root, {0, 0, 480, 920}, GarageUi::art(GarageUi::GARAGE), true);
  for (int i = 0; i < 20; ++i) {
    // Two columns and ten rows: card 5 lands at x = 12 + 232 = 244, y = 60 + 84 * 2 = 228. The
    // last card starts at y = 816 and ends at 894, still inside the 920-unit page.
    const float x = 12.0f + 232 * (i % 2), y = 60.0f + 84 * (i / 2);
    GarageUi::panel(root, {x, y, 224, 78}, GarageUi::PAPER, 12);
    // The contents are added to the root and not to the panel, so each rectangle repeats the
    // card's x and y.
    GarageUi::text(root, {x + 8, y + 6, 140, 22}, "Part number " + std::to_string(i + 1), 16);
    GarageUi::part_icon(root, {x + 8, y + 30, 40, 40}, PARTS[i]);
    GarageUi::surface_icon(root, {x + 52, y + 30, 40, 40}, SURFACES[i % 6][0], SURFACES[i % 6][1]);
    GarageUi::resource_icon(root, {x + 96, y + 34, 32, 32}, "coin");
    GarageUi::pictogram(root, {x + 132, y + 34, 32, 32}, PICTOGRAMS[i % 7]);
    // The button does nothing when pressed. Cards 0, 3, 6 and so on are teal, the others gold, and
    // prices run from 40 to 59, so each label is a different text.
    GarageUi::button(root, {x + 168, y + 30, 50, 40}, std::to_string(40 + i), [] {}, i % 3 ? GarageUi::GOLD : GarageUi::TEAL, 16);
  }
}

void kit_frames(benchmark::State& state, gfx::Canvas& canvas, SDL_Renderer* renderer) {
  canvas.set_reporter([](const std::string&) {});
  int controls = 0;
  for (auto _ : state) {
    canvas.begin_frame(Color::rgb(0x6b4a33));
    // The tree is made and destroyed inside the loop on purpose: the page's construction and
    // teardown are part of the measured cost, not just its drawing.
    cranklet::ui::UiTree tree{{480, 920}};
    build_shop(tree.root());
    tree.draw(canvas);
    canvas.end_frame();
    if (renderer) SDL_RenderFlush(renderer);
    // Read while the tree still exists; it counts the root's direct children only.
    controls = int(tree.root().child_count());
    benchmark::ClobberMemory();
  }
  state.counters["draw_calls"] = canvas.draw_calls();
  state.counters["controls"] = controls;
}

void BM_ShopPageSoftware(benchmark::State& state) {
  auto canvas = HeadlessCanvas::create(480, 920);
  if (!canvas) {
    state.SkipWithError("no software renderer");
    return;
  }
  kit_frames(state, *canvas, canvas->renderer());
}
BENCHMARK(BM_ShopPageSoftware)->Unit(benchmark::kMillisecond);

void BM_ShopPageAccelerated(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 480, 920, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SkipWithError("no accelerated renderer here");
    return;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(info.name);
  {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // As in the field case, the canvas must end before its renderer does, hence the block.
    SdlCanvas canvas(renderer, DesignView::fit({480, 920}, {float(w), float(h)}), false);
    kit_frames(state, canvas, renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_ShopPageAccelerated)->Unit(benchmark::kMillisecond);

void BM_ShopPageRecording(benchmark::State& state) {
  RecordingCanvas canvas;
  // The null renderer skips the flush, leaving the cost of building the page and issuing its
  // calls.
  kit_frames(state, canvas, nullptr);
}
BENCHMARK(BM_ShopPageRecording)->Unit(benchmark::kMillisecond);

}  // namespace
