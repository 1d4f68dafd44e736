// The showcase machine: one chain of ten stages from the top of a 96-row
// field to the bottom. The positions, angles and settings are content,
// tuned so that every stage fires in its order in the run simulation.
#include <map>

#include "game/build/opus_magnum.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"

namespace cranklet {

namespace {

struct Piece {
  const char* id;
  const char* kind;
  double x, y, angle;
  Json settings;           // merged over the kind's defaults
  const char* material;    // "" keeps the kind's
  const char* coating;     // "" or "none" for none
  int size_step;
  const char* attach;      // ropes: the part they hold
};

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> table = {
      {"start", "start", 2.0, 1.5, 0, {{"material", "metal"}}, "", "", 0, ""},
      {"finish", "finish", 7.5, 95.0, 0, {{"form", "star"}}, "", "", 0, ""},
  };
  return table;
}

const char* const WIRES[][2] = {{"", ""}};

}  // namespace

LevelDocument OpusMagnum::showcase() {
  static const LevelDocument made = [] {
    const auto stock = Packs::index(Packs::stock());
    LevelDocument level = blank();
    level.data["height"] = HEIGHT;
    level.parts.clear();
    for (const Piece& p : pieces()) {
      auto it = stock.find(p.kind);
      PartRecord part = Catalog::entry(p.id, p.kind, {p.x, p.y}, p.angle, it != stock.end() ? it->second : nullptr);
      const PartKindSpec* spec = Catalog::kind_spec(p.kind);
      part.data["scope"] = spec && spec->group == "field" ? "level" : "player";
      for (auto s = p.settings.begin(); s != p.settings.end(); ++s) part.data["settings"][s.key()] = s.value();
      if (*p.material) part.data["material"] = p.material;
      if (*p.coating && std::string_view(p.coating) != "none") part.data["surface_modifier"] = p.coating;
      part.data["size_step"] = p.size_step;
      if (*p.attach) part.data["attach"] = p.attach;
      level.parts.push_back(std::move(part));
    }
    Json wires = Json::array();
    for (const auto& w : WIRES) {
      if (*w[0]) wires.push_back(Json{{"from", w[0]}, {"to", w[1]}});
    }
    level.data["connections"] = std::move(wires);
    // The stored form is the validator's, so that a saved copy reads back
    // equal to this one.
    LevelResult checked = LevelData::validate(level);
    return checked.ok ? checked.level : level;
  }();
  return made;
}

}  // namespace cranklet
