// The lesson screen's work per edit and per frame. An edit through the
// store rule (budget, validation of the guarded layout) with the refresh
// that follows it (board, tool row, guide and the pointer re-aimed), on
// lesson 1 padded with fixed parts to 160 in all; and one 60 Hz frame while
// lesson 1's run plays, drawn on the software canvas. Goal: an edit under
// 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "canvas/sdl_canvas.hpp"
#include "game/build/lesson_field.hpp"
#include "game/build/machine_screen.hpp"
#include "game/core/progress.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "ui/tree.hpp"

namespace {

using namespace cranklet;

// A lesson screen on its own game screen, in a tree of the phone's size.
struct Lesson {
  std::string dir;
  ui::UiTree tree{{480, 920}};
  Game* game = nullptr;
  ui::Handle<MachineScreen> screen;

  explicit Lesson(const std::string& name) : dir(std::filesystem::temp_directory_path() / name) {
    std::filesystem::create_directories(dir);
  }
  ~Lesson() {
    if (game) game->queue_free();
    tree.end_frame();
    Campaign::set_content_root("");
    std::filesystem::remove_all(dir);
  }
  bool open(int number) {
    GameServices services;
    services.make_field = [this](Game& g, ui::Control& parent, const FieldRequest& request) -> FieldScreen* {
      FieldScreen* made = make_lesson_field(g, parent, request);
      screen = dynamic_cast<MachineScreen*>(made);
      return made;
    };
    auto progress = std::make_unique<Progress>(dir + "/save.json");
    progress->profile()["configured"] = true;
    progress->profile()["owned"] = Json::array({"ramp", "gate", "spring", "material_gate", "domino"});
    progress->profile()["launch_cover_open"] = true;
    progress->profile()["completed"] = number - 1;
    game = tree.root().add<Game>(std::move(progress), std::move(services));
    game->start();
    game->_entry_story = Json::object();
    game->_open_lesson(number, false);
    tree.update_layout();
    tree.end_frame();
    tree.update_layout();
    return screen.get() != nullptr;
  }
  MachineScreen& m() { return *screen.get(); }
  // The due part on its outline, as the picker places it.
  bool place() {
    const auto due = m().due();
    if (!due) return false;
    m()._place_from_radial(due->part);
    return !m().state->parts.empty();
  }
};

// Lesson 1 on the tallest field, its lower part filled with fixed dominoes
// so that the file holds 160 parts: the player's view (without the
// reference ramp) and the player's ramp are 160 again.
bool write_padded_lesson(const std::string& root) {
  const auto text = files::read(Campaign::level_path(1));
  Json level = Json::parse(text.data);
  level["height"] = 96;
  Json& parts = level["parts"];
  int serial = 0;
  for (double y = 18; parts.size() < 160 && y < 94; y += 2) {
    for (double x = 1; x <= 9 && parts.size() < 160; x += 1) {
      Json p = Json::object();
      p["id"] = "pad_" + std::to_string(++serial);
      p["type"] = "domino";
      p["catalog_id"] = "domino";
      p["scope"] = "level";
      p["x"] = x;
      p["y"] = y;
      p["angle"] = 0;
      parts.push_back(p);
    }
  }
  std::filesystem::create_directories(root + "/tutorial");
  std::ofstream(root + "/tutorial/01.json") << level.dump();
  return parts.size() == 160;
}

void BM_LessonEditOnPaddedLevel(benchmark::State& state) {
  Lesson lesson("cranklet-bench-lesson-edit");
  const std::string root = lesson.dir + "/content";
  if (!write_padded_lesson(root)) {
    state.SkipWithError("the padded lesson was not written");
    return;
  }
  const LevelResult read = LevelData::parse(files::read(root + "/tutorial/01.json").data);
  if (!read.ok) {
    state.SkipWithError(("the padded lesson does not read: " + read.error).c_str());
    return;
  }
  Campaign::set_content_root(root);
  if (!lesson.open(1) || !lesson.place() || lesson.m().build_layout().parts.size() != 160) {
    state.SkipWithError(("the padded lesson does not open or refuses its part: " + lesson.m().note).c_str());
    return;
  }
  const PartRecord part = lesson.m().state->parts.front();
  for (auto _ : state) {
    // The same part again: every check runs, and the build stays the same.
    benchmark::DoNotOptimize(lesson.m()._store_part(part));
    lesson.m().refresh();
    // The frame's end frees the tool row and guide the refresh replaced.
    lesson.tree.end_frame();
  }
  state.counters["parts"] = double(lesson.m().build_layout().parts.size());
}
BENCHMARK(BM_LessonEditOnPaddedLevel)->Unit(benchmark::kMicrosecond);

// One 60 Hz frame of lesson 1's run; drawn on the software canvas when the
// argument is 1, else the tick alone (the physics and the screen's frame).
void BM_LessonRunFrame(benchmark::State& state) {
  Lesson lesson("cranklet-bench-lesson-run");
  auto canvas = gfx::HeadlessCanvas::create(480, 920);
  if (!canvas || !lesson.open(1) || !lesson.place()) {
    state.SkipWithError("lesson 1 does not open");
    return;
  }
  const bool drawn = state.range(0) != 0;
  canvas->set_reporter([](const std::string&) {});
  lesson.m()._start();
  long long frames = 0;
  for (auto _ : state) {
    if (!lesson.m().run || !lesson.m().run->running) {
      // A new run once the last one ended, outside the timing.
      state.PauseTiming();
      lesson.m()._replay();
      lesson.m()._start();
      state.ResumeTiming();
    }
    lesson.tree.tick(1.0f / 60);
    lesson.tree.end_frame();
    lesson.tree.update_layout();
    if (drawn) {
      canvas->begin_frame(gfx::Color::rgb(0x2b3a2f));
      lesson.tree.draw(*canvas);
      canvas->end_frame();
    }
    ++frames;
  }
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_LessonRunFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
