/*
 * Looks up materials and coatings by id and turns them into display texts and physics values.
 * Lookups give null for an unknown id, and each caller chooses its own fallback: the raw id as a
 * title, no coating, or the first material.
 */
#include "model/surface_options.hpp"

#include <algorithm>

#include "kinds/part_kind_row.hpp"

namespace cranklet {

namespace {

template <std::size_t N>
const SurfaceOption* find_in(const std::array<SurfaceOption, N>& table, std::string_view id) {
  for (const auto& row : table)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

const SurfaceOption* SurfaceOptions::find_material(std::string_view id) { return find_in(MATERIALS, id); }

const SurfaceOption* SurfaceOptions::find_modifier(std::string_view id) { return find_in(MODIFIERS, id); }

std::string SurfaceOptions::option_name(const SurfaceOption& option, std::string_view language) {
  const std::string code = LocaleChoice::supported(language);
  std::string_view name = option.name_en;
  if (code == "ru") name = option.name;
  if (code == "tr") name = option.name_tr;
  // A row without a name in the chosen language shows its English one.
  return std::string(name.empty() ? option.name_en : name);
}

std::string SurfaceOptions::material_title(std::string_view id, std::string_view language) {
  const SurfaceOption* row = find_material(id);
  return row ? option_name(*row, language) : std::string(id);
}

std::string SurfaceOptions::modifier_title(std::string_view id, std::string_view language) {
  // "No coating" has a title of its own, so it is answered before the table is searched.
  if (id == NONE) return LocaleChoice::text(UNCOATED, language);
  const SurfaceOption* row = find_modifier(id);
  return row ? option_name(*row, language) : std::string(id);
}

std::string SurfaceOptions::description(const SurfaceOption& option, std::string_view language, bool hull) {
  if (hull && option.hull_description) return LocaleChoice::text(*option.hull_description, language);
  return LocaleChoice::text(option.description, language);
}

bool SurfaceOptions::supports_modifier(const PartKindSpec& part_spec) {
  const bool body_takes_coating =
      part_spec.body == "fixed" || part_spec.body == "hinged" || part_spec.body == "spring";
  return body_takes_coating && part_spec.surface_modifier;
}

// An empty result means either an unknown material or one without a fracture entry.
std::optional<FractureSpec> SurfaceOptions::fragility(std::string_view id) {
  const SurfaceOption* row = find_material(id);
  return row ? row->fracture : std::nullopt;
}

// An absent, non-string or unknown coating reads as NONE, so the result is either NONE or a listed
// id.
std::string SurfaceOptions::modifier(const Json& part) {
  const Json* value = json::find(part, FIELD);
  if (value && value->is_string()) {
    const auto& id = value->get_ref<const std::string&>();
    if (find_modifier(id)) return id;
  }
  return std::string(NONE);
}

PhysicsSurface SurfaceOptions::physical_material(std::string_view id, std::string_view coating) {
  const SurfaceOption* material = find_material(id);
  // An unknown material still needs physics values, so it takes those of the first row.
  if (!material) material = &MATERIALS[0];
  PhysicsSurface surface{material->friction, material->bounce, material->rough, false};
  if (const SurfaceOption* layer = find_modifier(coating)) {
    // The coating scales the friction but cannot take it below its own minimum: 0.5 with a factor
    // of 0.2 and a minimum of 0.3 gives 0.3, not 0.1.
    surface.friction = std::max(surface.friction * layer->friction_factor.value_or(1.0),
                                layer->min_friction.value_or(0.0));
    // Roughness comes from the coating alone and replaces the material's.
    surface.rough = layer->rough;
    // For an absorbing coating, bounce holds the absorption instead of the material's bounce, so
    // it has to be read together with the absorbent flag.
    if (layer->rebound_absorption) {
      surface.absorbent = true;
      surface.bounce = *layer->rebound_absorption;
    }
  }
  return surface;
}

}  // namespace cranklet
