// A save through the local project service of a level near the ceiling of a
// level text (9 MiB: 23 sprites of the largest size, a long story), as the
// workshop sends it: the client's PUT over loopback, the service reading it
// with the level reader, checking the revision and writing the file
// atomically, and its answer back in the client's callback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <thread>

#include "model/asset_png_fixture.hpp"
#include "model/level_data.hpp"
#include "model/part_asset.hpp"
#include "model/story_data.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "tools/project_service/service_fixture.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/page_at.hpp"

namespace {

using namespace cranklet;

constexpr std::size_t TARGET_BYTES = std::size_t{9} << 20;

// Level 11 with a pack of the largest sprites the catalogue takes and a
// story that fills the text up to 9 MiB.
std::string nine_mebibyte_level(std::string& error) {
  LevelResult base = LevelData::parse(files::read(std::string(CRANKLET_SOURCE_ROOT) + "/content/journey/11.json").data);
  if (!base.ok) return error = base.error, "";
  Json level = base.level.to_json();
  const std::string sprite = base64::encode(testing::padded_to(testing::make_png(64, 64, 4, true), PartAsset::MAX_PNG));
  Json parts = Json::array();
  for (std::size_t i = 0; (i + 1) * sprite.size() <= PartAsset::MAX_MEDIA; ++i)
    parts.push_back(Json{{"id", "big_" + std::to_string(i)},
                         {"base", "bumper"},
                         {"title", "Большой " + std::to_string(i)},
                         {"asset", PartAsset::default_for(sprite, 48, 48)}});
  level["packs"].push_back(Json{{"id", "big"}, {"title", "Большие спрайты"}, {"parts", parts}});
  level["enabled_packs"].push_back("big");
  // Lines of 24 languages of the longest text, as many as fit under 9 MiB.
  Json line = {{"speaker", "mentor"}, {"side", "left"}, {"emotion", "happy"}, {"text", Json::object()}};
  for (char a = 'a'; line["text"].size() < StoryData::MAX_LANGUAGES; ++a)
    line["text"][std::string{'z', a}] = std::string(StoryData::MAX_LENGTH, 'w');
  level["story"] = Json{{"before_start", Json::array()}};
  const std::size_t bare = LevelData::dump(level).size();
  level["story"]["before_start"].push_back(line);
  const std::size_t per_line = LevelData::dump(level).size() - bare;
  while (level["story"]["before_start"].size() < StoryData::MAX_LINES &&
         bare + (level["story"]["before_start"].size() + 1) * per_line + 1 <= TARGET_BYTES)
    level["story"]["before_start"].push_back(line);
  const std::string text = LevelData::dump(level);
  const LevelResult checked = LevelData::parse(text);
  if (!checked.ok) return error = checked.error, "";
  return LevelData::dump(checked.level) + "\n";
}

void drain(http::Client& client) {
  while (client.pending() > 0) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void BM_SaveNineMebibyteLevel(benchmark::State& state) {
  std::string error;
  const std::string text = nine_mebibyte_level(error);
  if (text.empty()) return state.SkipWithError(error.c_str());
  testing::ServiceFixture service;
  testing::PageAt page = testing::PageAt::served_by(service.port());
  auto client = http::make_client();
  LocalProjectApi api(*client, page);
  api.discover();
  drain(*client);
  if (!api.available()) return state.SkipWithError("no token");
  std::string revision;
  api.request("/documents/levels/11", "GET", "", "", [&](int, const Json& reply) {
    revision = json::string_or(reply, "revision", "");
  });
  drain(*client);
  for (auto _ : state) {
    int status = 0;
    Json reply;
    api.request("/documents/levels/11", "PUT", text, revision, [&](int s, const Json& r) {
      status = s;
      reply = r;
    });
    drain(*client);
    if (status != 200) return state.SkipWithError(reply.dump().c_str());
    revision = json::string_or(reply, "revision", "");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_SaveNineMebibyteLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The service's own check of that text, for comparison.
void BM_ReadNineMebibyteLevel(benchmark::State& state) {
  std::string error;
  const std::string text = nine_mebibyte_level(error);
  if (text.empty()) return state.SkipWithError(error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(LevelData::parse(text));
}
BENCHMARK(BM_ReadNineMebibyteLevel)->Unit(benchmark::kMillisecond);

}  // namespace
