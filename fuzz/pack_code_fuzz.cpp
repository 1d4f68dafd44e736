// A pasted pack code (or a pack file's text) on its way through the pack
// page: read by the receiver, compared with the catalogue's pack of its id
// for the review's cards, merged with every change ticked and with none,
// and placed into the catalogue. Nothing crashes; a code that reads gives
// rows that each name a definition of one side; a merge keeps the incoming
// id and never drops a stock definition; placing against the pack as it
// stood always succeeds and gives a catalogue holding the merged pack.
//
// The page itself is a control of the workshop, which the headless fuzz
// build does not have; the first byte picks the catalogue the code meets:
//   0 mod 3  the stock catalogue alone
//   1 mod 3  the stock catalogue and a pack "pack_a" of two definitions
//   2 mod 3  as 1, with the stock pack's ramp retitled
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "workshop/pack_diff.hpp"

namespace json = cranklet::json;

namespace {

using cranklet::Catalog;
using cranklet::Json;
using cranklet::PackDiff;
using cranklet::Packs;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "pack_code_fuzz: %s\n", what);
  std::abort();
}

Json catalogue(int which) {
  Json packs = Packs::stock();
  if (which == 0) return packs;
  Json a = Packs::template_definition("detail_a", "ramp");
  a["title"] = "Горка А";
  Json b = Packs::template_definition("detail_b", "ball");
  b["title"] = "Мяч Б";
  packs.push_back(Json{{"id", "pack_a"}, {"title", "Пак А"}, {"parts", Json::array({a, b})}});
  if (which == 2)
    for (Json& d : packs[0]["parts"])
      if (d["id"] == "ramp") d["title"] = "Горка гаража";
  return Packs::validate(packs).value;
}

const Json* pack_of(const Json& packs, const std::string& id) {
  for (const Json& p : packs)
    if (json::string_or(p, "id", "") == id) return &p;
  return nullptr;
}

const Json& parts_of(const Json& pack) {
  static const Json none = Json::array();
  const Json* parts = json::find(pack, "parts");
  return parts && parts->is_array() ? *parts : none;
}

bool holds(const Json& pack, const std::string& id) {
  for (const Json& d : parts_of(pack))
    if (json::string_or(d, "id", "") == id) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const cranklet::ValidationResult read = Packs::decode(text);
  if (!read.ok) {
    require(!read.error.empty(), "a refused code without a message");
    return 0;
  }
  const Json packs = catalogue(data[0] % 3);
  require(Packs::validate(packs).ok, "the fuzzer's own catalogue does not pass");
  const Json& incoming = read.value;
  const std::string id = json::string_or(incoming, "id", "");
  const Json* found = pack_of(packs, id);
  const Json current = found ? *found : Json();

  const auto rows = PackDiff::compare(current, incoming);
  std::map<std::string, bool> all, none;
  for (const auto& row : rows) {
    require(row.kind == "add" || row.kind == "edit" || row.kind == "remove", "a row of no kind");
    const Json& side = row.kind == "remove" ? current : incoming;
    require(side.is_object() && holds(side, row.id), "a row names a definition neither pack holds");
    require(row.kind == "edit" ? !row.fields.empty() : row.fields.empty(), "fields on the wrong kind of row");
    require(!row.required || Catalog::known(row.id), "a locked removal of a definition that is not stock");
    all[row.id] = true;
    none[row.id] = false;
  }
  for (const auto* selected : {&all, &none}) {
    for (bool rename : {true, false}) {
      const Json merged = PackDiff::merge(current, incoming, *selected, rename);
      require(json::string_or(merged, "id", "") == id, "a merge lost the incoming id");
      if (current.is_object())
        for (const Json& d : parts_of(current)) {
          const std::string did = json::string_or(d, "id", "");
          if (Catalog::known(did)) require(holds(merged, did), "a merge dropped a stock definition");
        }
      const cranklet::PackPlacement placed = PackDiff::place(packs, current, merged);
      require(placed.ok, "placing against the pack as it stood was refused");
      const Json* now = pack_of(placed.packs, id);
      require(now && PackDiff::same(*now, merged), "the placed catalogue lacks the merged pack");
      // What the page then commits is checked again; any answer is fine.
      const cranklet::ValidationResult checked = Packs::validate(placed.packs);
      require(checked.ok || !checked.error.empty(), "a refused catalogue without a message");
    }
  }
  return 0;
}
