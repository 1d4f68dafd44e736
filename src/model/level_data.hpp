#pragma once
// Level documents: the field's size and theme, the placed parts, the wires
// between them, the packs and kits a level offers, and optional dialogue,
// story and campaign settings. `LevelData` makes, writes, reads, validates
// and edits them; every other part of the system works only on documents
// that passed `validate`, the one gate for level files, drafts, level codes
// and every layout a build screen assembles.
//
// In memory a document is a `LevelDocument`: the stored keys as JSON, the
// placed parts as `PartRecord`s (each with the definition it was made from
// beside it) and, on a campaign level's player view, the shared guard of
// that level. The definitions and the guard live only in memory: `dump`
// never writes them, and no text can ever set them.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/overlap.hpp"
#include "model/part_record.hpp"

namespace cranklet {

class CampaignBuild;

struct LevelDocument {
  // Every stored key except "parts" ("format", "version", "title", "theme",
  // "width", "height", "kits", "packs", "enabled_packs", "connections",
  // "field_walls", "dialogue", "story", "campaign"). A "parts" key here is
  // ignored: the parts are the records below.
  Json data = Json::object();
  std::vector<PartRecord> parts;
  // "_campaign_build": the guard of a campaign level's player view, shared
  // by the view and every layout made from it. Never written.
  std::shared_ptr<const CampaignBuild> guard;

  // The stored form: data with "parts" set to the records' stored keys.
  Json to_json() const;
  // A document from its stored form. The records get no definitions and
  // the guard is empty; in-memory keys of the text are not honoured.
  static LevelDocument from_json(const Json& value);

  // The record of that id, or nullptr.
  const PartRecord* part(std::string_view id) const;
  PartRecord* part(std::string_view id);
};

// The answer of validate and parse: a cleaned document, or a message.
struct LevelResult {
  bool ok = false;
  std::string error;
  LevelDocument level;

  static LevelResult success(LevelDocument level);
  static LevelResult failure(std::string message);
  // {"ok": true, "level": stored form} or {"ok": false, "error": message}.
  Json to_json() const;
};

class LevelData {
 public:
  static constexpr std::string_view FORMAT = "cranklet.level";
  static constexpr long long VERSION = 6;
  static constexpr std::string_view BLUEPRINT = "blueprint";
  static constexpr std::size_t MAX_PARTS = 160;
  static constexpr std::size_t MAX_TEXT = 9u * 1024u * 1024u;
  static constexpr std::size_t MAX_TITLE_LENGTH = 72;
  static constexpr std::size_t MAX_ID_LENGTH = 48;

  // Finds a part by id; nullptr when there is none.
  using PartLookup = std::function<const PartRecord*(std::string_view id)>;

  // ---- New documents ----
  static LevelDocument blank();
  static LevelDocument demo();   // "Гаражный спуск"
  static LevelDocument relay();  // "Передача через домино"

  // ---- Text ----
  // One tab per nesting level, sorted keys, canonical numbers; no guard, no
  // definitions, the start box's cargo material inside its settings and no
  // "traveller_material". Does not validate.
  static std::string dump(const LevelDocument& level);
  static std::string dump(const Json& level);
  // Text longer than MAX_TEXT characters or not JSON fails; otherwise the
  // answer of validate.
  static LevelResult parse(std::string_view text);

  // ---- Validation ----
  // Outside values: every in-memory key of the value ("_campaign_build",
  // "_spec") is ignored, so text can never carry a guard or a definition.
  static LevelResult validate(const Json& source);
  // Documents in memory: a guarded layout is checked by its guard first,
  // and the guard rides on into the result.
  static LevelResult validate(const LevelDocument& source);

  // ---- Titles and sizes ----
  static std::string localized_title(const LevelDocument& level, std::string_view language,
                                     std::string_view fallback = "");
  // Every text of the dialogue's "title" step has at most 72 characters.
  static bool title_variants_valid(const Json& dialogue);
  // The number of parts with scope "test".
  static long long campaign_reference_size(const LevelDocument& level);

  // ---- The player's view ----
  // Only the "level" parts, the wires between them and the packs the view
  // needs (the enabled ones, "garage" and those of its parts).
  static LevelDocument for_player(const LevelDocument& level);

  // ---- Wiring ----
  static bool wire_allowed(const PartRecord* source, const PartRecord* target);
  static std::vector<PartRecord> wire_targets(const std::vector<PartRecord>& parts, const PartRecord& source);
  // The "to" of the first wire from the id, or "".
  static std::string wire_target(const Json& wires, std::string_view source_id);
  // Replaces the source's wire (an empty target disconnects it). False, with
  // the document unchanged, when the pair may not be wired.
  static bool set_wire(LevelDocument& level, std::string_view source_id, std::string_view target_id);
  static void remove_wires(LevelDocument& level, std::string_view part_id);

  // ---- Checks ----
  // "" or the rope's first problem, in the language's column.
  static std::string rope_issue(const PartRecord& rope, const PartLookup& parts, std::string_view language = "ru");
  static std::string rope_issue(const PartRecord& rope, const std::vector<PartRecord>& parts,
                                std::string_view language = "ru");
  // "" or the first conflict of the document with the kit.
  static std::string kit_issue(const LevelDocument& level, std::string_view kit_id);
  // The summed catalog points of every part whose scope is not "level".
  static long long score(const LevelDocument& level);
  static bool finite_number(const Json& value);
  static LevelResult fail(std::string message);

  // ---- Overlap of two placed parts ----
  // The test and its helpers belong to PartOverlap (overlap.hpp, where they
  // are described); these are the same calls under the level's name.
  static bool intersects(const PartRecord& first, const PartRecord& second) {
    return PartOverlap::intersects(first, second);
  }
  static bool _has_compound_geometry(std::string_view kind) { return PartOverlap::_has_compound_geometry(kind); }
  static bool _boxes_overlap(const PartRecord& first, const PartRecord& second) {
    return PartOverlap::_boxes_overlap(first, second);
  }
  static BoxLimits _box_limits(const PartRecord& first, const PartRecord& second) {
    return PartOverlap::_box_limits(first, second);
  }
  static bool _overlaps_box(geometry::Vec2 offset, const BoxLimits& limits) {
    return PartOverlap::_overlaps_box(offset, limits);
  }
  static Polygon _world_polygon(const PartRecord& part) { return PartOverlap::_world_polygon(part); }
  static std::vector<Polygon> _world_regions(const PartRecord& part) { return PartOverlap::_world_regions(part); }
  static Polygon _transformed(const Polygon& polygon, const Basis& frame) {
    return PartOverlap::_transformed(polygon, frame);
  }
  static bool _polygon_overlap(const Polygon& a, const Polygon& b) { return PartOverlap::_polygon_overlap(a, b); }
  static Projection _projection(const Polygon& polygon, geometry::Vec2 axis) {
    return PartOverlap::_projection(polygon, axis);
  }
};

}  // namespace cranklet
