#pragma once
// Part packs: named sets of part definitions. A definition names the part
// kind whose mechanics it uses and sets its own title, price, material,
// scale, tint, settings, unlock level, coating and optionally its own sprite
// and geometry. Every level carries its catalogue of packs; players trade
// single packs as text codes.
//
//   Pack:       {"id", "title", "parts": [definition]}
//   Catalogue:  [pack], with "garage" (a definition of every kind) always in it
//   Pack code:  {"format": "cranklet.pack", "version": 2, "pack": Pack},
//               tab-indented with sorted keys
//
// Stateless; nothing throws. Every checker answers with a ValidationResult
// whose payload is "packs" (catalogues), "pack" (one pack) or "part" (one
// definition).
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/part_asset.hpp"
#include "model/part_record.hpp"

namespace cranklet {

class Packs {
 public:
  static constexpr std::string_view FORMAT = "cranklet.pack";
  static constexpr long long VERSION = 2;
  static constexpr std::string_view BASE_PACK = "garage";
  static constexpr std::string_view BASE_TITLE = "Гараж";
  static constexpr std::size_t MAX_PACKS = 24;
  static constexpr std::size_t MAX_DEFINITIONS = 200;
  // Pack and definition ids: 1 to 48 ASCII letters, digits and underscores,
  // not beginning with a digit.
  static constexpr std::size_t MAX_ID_LENGTH = 48;
  // Titles: at most 64 characters as written (before trimming), not blank.
  static constexpr std::size_t MAX_TITLE_LENGTH = 64;
  // Longest pack code, in characters.
  static constexpr std::size_t MAX_CODE_LENGTH = PartAsset::MAX_MEDIA + 512000;

  // [the stock pack]: "garage" with a template of every kind, in table order.
  static Json stock();
  // A new definition of the kind with the kind's own values. (`template` is
  // a reserved word of the language, hence the longer name.)
  static PartDefinition template_definition(std::string_view id, std::string_view base);

  // Definition id -> definition over all packs; the first of an id wins.
  static std::map<std::string, DefinitionRef> index(const Json& packs);
  // The id of the first pack holding that definition, or "".
  static std::string source_pack(const Json& packs, std::string_view definition_id);
  // The installed catalogue with each incoming pack replacing the installed
  // pack of its id in place and new packs added after, validated.
  static ValidationResult merge(const Json& installed, const Json& incoming);

  // The pack's exchange text.
  static std::string encode(const Json& pack);
  // A pack code read and checked as a single pack: payload "pack".
  static ValidationResult decode(std::string_view text);

  // A catalogue checked and cleaned: payload "packs".
  static ValidationResult validate(const Json& value);
  // One pack, not checked against any catalogue: payload "pack".
  static ValidationResult validate_pack(const Json& value);
  // One definition standing in the pack of that id: payload "part".
  static ValidationResult validate_definition(const Json& value, std::string_view pack_id);

  static bool valid_id(const Json& value);
  static bool valid_title(const Json& value);

  static ValidationResult fail(std::string message);
};

}  // namespace cranklet
