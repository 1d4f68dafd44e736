#pragma once
// A placed part. Its stored keys ("id", "type", "catalog_id", "x", "y",
// "angle", "size_step", "settings", "material", "surface_modifier", "scope",
// "skin", and for ropes their ends and length) are plain JSON; the pack
// definition it was made from rides beside them, shared and immutable, so
// that copying a layout never copies sprite text and no text can ever set it.
#include <memory>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace cranklet {

// A pack's definition of a placeable part in its stored form: "id", "base",
// "title", "points", "material", "scale", "tint", "settings",
// "unlock_after_level", optional "surface_modifier" and "asset".
using PartDefinition = Json;
using DefinitionRef = std::shared_ptr<const PartDefinition>;

struct PartRecord {
  Json data = Json::object();
  // "_spec": the definition this part was made from, in memory only.
  DefinitionRef spec;

  PartRecord() = default;
  // Implicit on purpose: a bare record (no definition) reads as a part.
  PartRecord(Json stored, DefinitionRef definition = nullptr)  // NOLINT
      : data(std::move(stored)), spec(std::move(definition)) {}

  std::string id() const { return json::string_or(data, "id", ""); }
  std::string kind() const { return json::string_or(data, "type", ""); }
  // The "settings" object, or an empty object.
  const Json& settings() const;
  // A setting's stored value, or nullptr.
  const Json* setting(std::string_view key) const;
  // The attached definition, or nullptr.
  const PartDefinition* definition() const { return spec.get(); }

  // Equal in every stored key and in the definition's value.
  friend bool operator==(const PartRecord& a, const PartRecord& b);
};

}  // namespace cranklet
