// Writes bench/levels/dense-160.json: the busiest field the level format
// allows, for the field benchmarks. 160 parts (every kind at least once),
// 96 cells tall, 30 switch -> timer -> device chains (60 wires), and four
// parts of a pack whose definitions carry custom sprites (the garage
// pictures under art/, one with a mount anchor). Parts are laid out in rows
// so that none overlaps. Run by hand; the file is committed.
//
//   cranklet-dense-level [OUT.json]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/catalog.hpp"
#include "model/level_data.hpp"
#include "model/packs.hpp"
#include "model/part_asset.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"

namespace {

using namespace cranklet;

struct Layout {
  LevelDocument doc;
  double x = 0.2, y = 0.6, row = 0;
  int serial = 0;

  // Places the next part of that kind in the current row, starting a new
  // row when it does not fit.
  PartRecord& add(const std::string& kind, Json settings = Json::object(), DefinitionRef definition = nullptr) {
    PartRecord probe = Catalog::entry("probe", kind, {0, 0}, 0, definition);
    const geometry::Vec2 size = Catalog::footprint(probe) / Catalog::CELL;
    const double w = size.x + 0.35, h = size.y + 0.5;
    if (x + w > 9.8) {
      x = 0.2;
      y += row * 2.3;  // rows spread down the whole field
      row = 0;
    }
    const std::string id = kind + std::to_string(++serial);
    PartRecord p = Catalog::entry(id, kind, {x + w / 2, y + h / 2}, 0, definition);
    if (definition) p.data["catalog_id"] = (*definition)["id"];
    for (auto it = settings.begin(); it != settings.end(); ++it) p.data["settings"][it.key()] = it.value();
    x += w;
    row = std::max(row, h);
    doc.parts.push_back(std::move(p));
    return doc.parts.back();
  }

  void wire(const PartRecord& from, const PartRecord& to) {
    doc.data["connections"].push_back(Json{{"from", from.id()}, {"to", to.id()}});
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : std::string(CRANKLET_SOURCE_ROOT) + "/bench/levels/dense-160.json";
  Layout l;
  l.doc = LevelData::blank();
  l.doc.parts.clear();
  l.doc.data["height"] = 96;
  l.doc.data["title"] = "Плотное поле";
  l.doc.data["field_walls"] = true;
  l.doc.data["connections"] = Json::array();
  l.add("start");
  // Every kind once, ropes and their weights aside.
  for (const PartKindSpec& spec : Catalog::parts()) {
    const std::string& kind = spec.kind;
    if (kind == "start" || kind == "finish" || kind == "rope") continue;
    l.add(kind);
  }
  // Two weights on ropes from fixed hooks.
  for (int i = 0; i < 2; ++i) {
    PartRecord& weight = l.add("weight");
    const std::string target = weight.id();
    const geometry::Vec2 at = Catalog::position(weight) / Catalog::CELL;
    PartRecord rope = Catalog::entry("rope" + std::to_string(i), "rope", {at.x, at.y - 1.2});
    rope.data["attach"] = target;
    rope.data["length"] = 90.0;
    l.doc.parts.push_back(rope);
  }
  // Switch -> timer -> device chains until the field holds 160 parts.
  const char* devices[] = {"fan", "electric_candle", "cargo_dispenser"};
  for (int chain = 0; l.doc.parts.size() + 3 <= LevelData::MAX_PARTS - 1 && chain < 30; ++chain) {
    PartRecord sw = l.add("pressure_switch");
    PartRecord timer = l.add("timer", Json{{"delay", 1 + chain % 5}});
    PartRecord device = l.add(devices[chain % 3]);
    l.wire(sw, timer);
    l.wire(timer, device);
  }
  // Four parts drawn from custom sprites.
  Json pack = {{"id", "bench_sprites"}, {"title", "Спрайты стенда"}, {"parts", Json::array()}};
  struct Custom {
    const char* id;
    const char* base;
    const char* picture;
    double w, h;
    bool mount;
  };
  const Custom customs[] = {{"sprite_ramp", "ramp", "art/garage-controls.png", 120, 30, true},
                            {"sprite_domino", "domino", "art/garage-dispenser.png", 24, 20, false},
                            {"sprite_fan", "fan", "art/garage-dispenser.png", 48, 40, false},
                            {"sprite_seesaw", "seesaw", "art/garage-controls.png", 140, 24, false}};
  std::vector<DefinitionRef> definitions;
  for (const Custom& c : customs) {
    const auto png = files::read(std::string(CRANKLET_SOURCE_ROOT) + "/" + c.picture);
    if (!png) {
      std::fprintf(stderr, "cannot read %s\n", c.picture);
      return 1;
    }
    Json asset = PartAsset::default_for(base64::encode(png.data), c.w, c.h);
    if (c.mount) asset["anchors"] = Json{{"mount", Json::array({0.5, 1.0})}};
    Json definition = {{"id", c.id}, {"base", c.base}, {"title", c.id}, {"points", 3}, {"scale", 100}, {"asset", asset}};
    pack["parts"].push_back(definition);
    definitions.push_back(std::make_shared<const Json>(definition));
  }
  l.doc.data["packs"] = Json::array({Packs::stock()[0], pack});
  l.doc.data["enabled_packs"] = Json::array({"garage", "bench_sprites"});
  for (std::size_t i = 0; i < definitions.size(); ++i) l.add(customs[i].base, Json::object(), definitions[i]);
  while (l.doc.parts.size() + 1 < LevelData::MAX_PARTS) l.add(l.doc.parts.size() % 2 ? "domino" : "ball");
  l.x = 9.9;  // the funnel on a row of its own
  l.add("finish", Json{{"count", 30}});  // never filled, so a run goes on
  const LevelResult checked = LevelData::validate(l.doc);
  if (!checked.ok) {
    std::fprintf(stderr, "the level does not validate: %s\n", checked.error.c_str());
    return 1;
  }
  files::Status written = files::write_atomic(out, LevelData::dump(l.doc));
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error.c_str());
    return 1;
  }
  std::size_t sprites = 0;
  for (const PartRecord& p : checked.level.parts) sprites += Catalog::asset(p) != nullptr;
  std::printf("%s: %zu parts, %zu wires, %zu custom sprites, down to row %.1f\n", out.c_str(), l.doc.parts.size(),
              l.doc.data["connections"].size(), sprites, l.y + l.row);
  return 0;
}
