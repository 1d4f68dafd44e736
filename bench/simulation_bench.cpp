// The contact mechanisms' share of one run tick, with a busy field: many
// cargo bodies against gates, nets, breakable parts and the run audio.
#include <benchmark/benchmark.h>

#include <string>

#include "model/catalog.hpp"
#include "platform/audio_recording.hpp"
#include "platform/tick.hpp"
#include "simulation/brake_net.hpp"
#include "simulation/fractures.hpp"
#include "simulation/material_gate_simulation.hpp"
#include "simulation/run_audio.hpp"

namespace {

using cranklet::OrderedMap;
using cranklet::OrderedSet;
using cranklet::physics::BodyId;
using cranklet::physics::ShapeDesc;
using cranklet::physics::Vec2;

// A world of rolling balls, with the maps the mechanisms take: balls gives the body of an id and
// forms its form name, both under the same ids. A benchmark declares it before the mechanism built
// on its world, so it is destroyed after it.
struct Field {
  cranklet::physics::World world;
  OrderedMap<BodyId> balls;
  OrderedMap<std::string> forms;

  // `n` balls rolling on a floor, in rows.
  explicit Field(int n) {
    cranklet::physics::BodyDef floor;
    floor.position = {240, 700};
    floor.part_id = "floor";
    world.add_shape(world.create_body(floor), ShapeDesc::rectangle({2000, 20}));
    for (int i = 0; i < n; ++i) {
      cranklet::physics::BodyDef def;
      def.type = cranklet::physics::BodyType::Rigid;
      // Twenty balls to a row, 23 apart for a diameter of 21, so neighbours start with a gap of 2.
      // Rows stack upwards by 22: ball 45 is in column 5 of row 2, at x = 135, y = 635.5.
      def.position = {20.0 + 23.0 * (i % 20), 679.5 - 22.0 * (i / 20)};
      def.part_id = "b" + std::to_string(i);
      const BodyId b = world.create_body(def);
      world.add_shape(b, ShapeDesc::circle(10.5));
      world.set_contact_monitor(b, true);
      world.set_linear_velocity(b, {120, 0});
      balls.set(def.part_id, b);
      forms.set(def.part_id, "ball");
    }
    // Lets the balls fall together and touch before timing starts. The timed loops don't step the
    // world again, so they measure the mechanism alone.
    for (int i = 0; i < 30; ++i) world.step();
  }
};

void BM_MaterialGatesAdvance(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  cranklet::MaterialGateSimulation gates(field.world);
  for (int g = 0; g < 4; ++g) {
    gates.add_gate(cranklet::Catalog::entry("g" + std::to_string(g), "material_gate", {1.5 + 2.0 * g, 14.2}));
  }
  // The cargo shape repeats the circle of 10.5 that the field gave each ball; change both
  // together.
  for (const auto& [id, body] : field.balls) gates.register_cargo(id, body, "wood", {ShapeDesc::circle(10.5)});
  OrderedSet none;
  for (auto _ : state) gates.advance(none);
}
// 20 balls fill one row, 80 fill four.
BENCHMARK(BM_MaterialGatesAdvance)->Arg(20)->Arg(80);

void BM_BrakeNetsAdvance(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  cranklet::BrakeNet nets(field.world);
  for (int n = 0; n < 4; ++n) {
    const cranklet::PartRecord part = cranklet::Catalog::entry("n" + std::to_string(n), "brake_net", {2.0 + 2 * n, 10});
    nets.register_net(part, {cranklet::Catalog::position(part), 0.0}, cranklet::Catalog::footprint(part).x);
  }
  // Primed once, outside the timed loop, with the same balls that every advance gets.
  nets.prime(field.balls);
  OrderedSet none;
  for (auto _ : state) nets.advance(field.balls, none, cranklet::TICK);
}
BENCHMARK(BM_BrakeNetsAdvance)->Arg(20)->Arg(80);

void BM_FracturesAdvance(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  cranklet::Fractures fractures(field.world);
  // Glass balls that roll too slowly to break: every tick pays the full check.
  for (const auto& [id, body] : field.balls) {
    fractures.register_body(id, body);
    fractures.set_material(id, "glass");
  }
  for (auto _ : state) fractures.advance(cranklet::TICK);
}
BENCHMARK(BM_FracturesAdvance)->Arg(20)->Arg(80);

void BM_RunAudioAdvance(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  // Declared before the audio that is given its address, so it outlives it.
  cranklet::audio::RecordingSink sink;
  cranklet::RunAudio audio(field.world, &sink);
  OrderedSet none;
  const cranklet::RunAudio::MaterialOf material = [](BodyId) { return std::string("wood"); };
  for (auto _ : state) {
    audio.advance(field.balls, field.forms, none, material, cranklet::TICK);
    // The sink records calls, so without this they would pile up over the iterations. The clearing
    // is part of the measured time.
    sink.clear_calls();
  }
}
BENCHMARK(BM_RunAudioAdvance)->Arg(20)->Arg(80);

}  // namespace
