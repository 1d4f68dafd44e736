/*
 * Compares two packs by definition id, words the differences for display and builds the merged
 * pack and the catalogue that holds it. compare() produces rows whose ids are the keys merge()
 * looks up in its selection, and place() puts the merged pack into the catalogue if the pack there
 * is still the one compared. The steps share no stored state, but all of them rely on same() for
 * equality or on the by_id() index for which definition an id means. Those indexes point into the
 * packs passed in, which must stay unchanged while an index is in use.
 */
#include "workshop/pack_diff.hpp"

#include <cmath>
#include <utility>

#include "model/catalog.hpp"
#include "model/part_asset.hpp"
#include "model/surface_options.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

constexpr std::string_view NONE_SHOWN = "—";
constexpr std::string_view STOCK_GEOMETRY = "Штатное";

// A static value, because parts_of() and others return or bind a reference to it that has to
// outlive the call.
const Json& empty_array() {
  static const Json a = Json::array();
  return a;
}

const Json& parts_of(const Json& pack) {
  const Json* parts = json::find(pack, "parts");
  return parts != nullptr && parts->is_array() ? *parts : empty_array();
}

std::string id_of(const Json& definition) { return json::string_or(definition, "id", ""); }

// Definition id -> definition; the first of an id wins, as in every index of
// a catalogue.
std::map<std::string, const Json*> by_id(const Json& pack) {
  // emplace() leaves an existing entry alone, which is what makes the first definition of an id
  // win. Definitions whose id is missing or not a string are left out.
  std::map<std::string, const Json*> out;
  for (const Json& definition : parts_of(pack)) {
    const Json* id = json::find(definition, "id");
    if (id != nullptr && id->is_string()) out.emplace(id->get<std::string>(), &definition);
  }
  return out;
}

// Whether the definition is the one its id stands for in the index: not a
// later duplicate, and not one without an id.
bool indexed(const std::map<std::string, const Json*>& index, const std::string& id, const Json& definition) {
  // Compares addresses, not contents, so the definition must be an element of the very pack the
  // index was built from; an equal copy would not match. This also tells a definition without an
  // id, for which id_of() gives "", from one whose id really is "".
  auto it = index.find(id);
  return it != index.end() && it->second == &definition;
}

const Json* member(const Json* object, std::string_view key) {
  return object != nullptr ? json::find(*object, key) : nullptr;
}

// Both absent, or both present and the same.
bool same_member(const Json* a, const Json* b) {
  // With at least one pointer null, a == b holds only when both are.
  if (a == nullptr || b == nullptr) return a == b;
  return PackDiff::same(*a, *b);
}

// Numbers as the author wrote them: whole ones without a fraction, others
// in their shortest form.
std::string number_text(const Json& value) {
  if (auto whole = json::as_whole(value)) return text::format_int(*whole);
  if (auto n = json::as_number(value)) return text::format_number(*n);
  return json::dump_compact(value);
}

std::string plain_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return number_text(value);
  return json::dump_compact(value);
}

long long whole_or_zero(const Json* object, std::string_view key) {
  const Json* v = member(object, key);
  if (v == nullptr) return 0;
  return json::as_whole(*v).value_or(0);
}

// A missing asset, a missing png and a png that is not text all give "", so they compare as equal.
std::string png_of(const Json* asset) {
  const Json* png = member(asset, "png");
  return png != nullptr && png->is_string() ? png->get<std::string>() : std::string();
}

}  // namespace

bool PackDiff::same(const Json& a, const Json& b) {
  if (a.is_object() && b.is_object()) {
    // Equal sizes plus every key of a found in b mean the two key sets are the same, so b needs no
    // loop of its own.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const Json* other = json::find(b, it.key());
      if (other == nullptr || !same(it.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    // Order counts in arrays: [1, 2] and [2, 1] differ, and so two packs with reordered parts are
    // not the same to place().
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!same(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

std::string_view PackDiff::caption(std::string_view kind) {
  for (const ChangeStatus& s : STATUS) {
    if (s.kind == kind) return s.caption;
  }
  return {};
}

std::string_view PackDiff::color(std::string_view kind) {
  for (const ChangeColor& c : COLORS) {
    if (c.kind == kind) return c.color;
  }
  return {};
}

std::string PackDiff::format_value(std::string_view key, const Json* value) {
  // A missing value, a JSON null and an empty text all show as the dash.
  if (value == nullptr || value->is_null() || (value->is_string() && value->get_ref<const std::string&>().empty())) {
    return std::string(NONE_SHOWN);
  }
  if (value->is_string()) {
    const std::string& s = value->get_ref<const std::string&>();
    // Strings are looked up by key for a Russian name; only title and tint are shown as written.
    // Settings come through here too, so a setting's key picks its branch in the same way.
    if (key == "base") return Catalog::part_name(s, "ru");
    if (key == "surface_modifier") return SurfaceOptions::modifier_title(s, "ru");
    if (key != "title" && key != "tint") return Catalog::option_label(key, s, "ru");
    return s;
  }
  if (key == "scale" && value->is_number()) return number_text(*value) + "%";
  return plain_text(*value);
}

std::string PackDiff::format_point(const Json& point) {
  auto coordinate = [&](std::size_t i) {
    // A missing or non-numeric coordinate counts as 0, so [0.5] reads "50%, 0%".
    const Json* c = point.is_array() && point.size() > i ? &point[i] : nullptr;
    const double v = c != nullptr ? json::as_number(*c).value_or(0.0) : 0.0;
    // + 0.0 turns a rounded -0 into 0.
    return text::format_number(std::round(v * 100.0 * 100.0) / 100.0 + 0.0);
  };
  return text::fill("%s%%, %s%%", {coordinate(0), coordinate(1)});
}

std::string PackDiff::format_geometry(std::string_view key, const Json* asset) {
  const Json* value = asset != nullptr && asset->is_object() ? json::find(*asset, key) : nullptr;
  if (value == nullptr || value->is_null()) return std::string(STOCK_GEOMETRY);

  if (key == "size") {
    // Each side falls back to the dash separately: [64, 32] reads "64 × 32" and [64] reads "64 ×
    // —".
    const Json* w = value->is_array() && value->size() > 0 ? &(*value)[0] : nullptr;
    const Json* h = value->is_array() && value->size() > 1 ? &(*value)[1] : nullptr;
    return text::fill("%s × %s", {w != nullptr ? plain_text(*w) : std::string(NONE_SHOWN),
                                   h != nullptr ? plain_text(*h) : std::string(NONE_SHOWN)});
  }

  if (key == "collision") {
    const std::string mode = json::string_or(*value, "mode", "");
    // Returns before the points are read, so any points stored beside this mode are not shown.
    if (mode == "none") return "Без контура";
    const Json* points = json::find(*value, "points");
    const Json& list = points != nullptr && points->is_array() ? *points : empty_array();
    std::string joined;
    for (const Json& point : list) {
      if (!joined.empty()) joined += " · ";
      joined += format_point(point);
    }
    // The point count goes on the first line and the joined points on the second. Any mode other
    // than "none" and "box" gets the polygon wording.
    return text::fill("%s (%s)\n%s", {mode == "box" ? "Прямоугольник" : "Многоугольник",
                                      text::format_int(static_cast<long long>(list.size())), joined});
  }

  if (key == "anchors") {
    if (!value->is_object() || value->empty()) return "Без точек";
    // Roles in their table order, so that one set of anchors always reads
    // the same whatever order its file wrote them in.
    std::string out;
    auto line = [&](const std::string& role, const Json& point) {
      if (!out.empty()) out += "\n";
      out += text::fill("%s (%s)", {PartAsset::role_label(role, "ru"), format_point(point)});
    };
    for (const AssetChoice& role : PartAsset::ROLES) {
      if (const Json* point = json::find(*value, role.id)) line(std::string(role.id), *point);
    }
    // A second pass for keys outside the role table, so that an unknown anchor still appears,
    // after the known ones and in the object's own order.
    for (auto it = value->begin(); it != value->end(); ++it) {
      if (!PartAsset::is_role(it.key())) line(it.key(), it.value());
    }
    return out;
  }

  if (key == "resize") {
    const std::string mode = json::string_or(*value, "mode", "");
    std::string out = PartAsset::mode_label(mode);
    // A fixed sprite gets the mode label alone. For the others a missing or non-whole number is
    // shown as 0, and the plus sign belongs to the text, so max 64 reads "+64".
    if (mode != "fixed") {
      out += text::fill(", шаг %s, от %s до +%s", {text::format_int(whole_or_zero(value, "step")),
                                                     text::format_int(whole_or_zero(value, "min")),
                                                     text::format_int(whole_or_zero(value, "max"))});
    }
    // The two caps are added only for the single-axis modes.
    if (mode == "x" || mode == "y") {
      out += text::fill(", края %s%% и %s%%", {text::format_int(whole_or_zero(value, "cap_a")),
                                                 text::format_int(whole_or_zero(value, "cap_b"))});
    }
    return out;
  }

  return plain_text(*value);
}

// Builds rows by walking fixed tables and the settings keys, so the row order does not depend on
// how the definitions order their plain or geometry fields. A difference in a key that none of
// these cover yields no row, and compare() can then report an edit with an empty list.
std::vector<FieldChange> PackDiff::field_changes(const Json& before, const Json& after) {
  std::vector<FieldChange> out;
  for (const PackField& field : FIELDS) {
    const Json* a = json::find(before, field.key);
    const Json* b = json::find(after, field.key);
    if (!same_member(a, b)) {
      out.push_back({std::string(field.label), format_value(field.key, a), format_value(field.key, b)});
    }
  }

  // Settings: the current keys first, then those only the incoming one has.
  static const Json no_settings = Json::object();
  const Json* before_settings = json::find(before, "settings");
  const Json* after_settings = json::find(after, "settings");
  // Settings that are missing or not an object count as empty, so every setting of the other side
  // becomes a row.
  const Json& old_settings = before_settings != nullptr && before_settings->is_object() ? *before_settings : no_settings;
  const Json& new_settings = after_settings != nullptr && after_settings->is_object() ? *after_settings : no_settings;
  const std::string old_base = json::string_or(before, "base", "");
  const std::string new_base = json::string_or(after, "base", "");
  auto setting_row = [&](const std::string& key) {
    const Json* a = json::find(old_settings, key);
    const Json* b = json::find(new_settings, key);
    if (same_member(a, b)) return;
    // A setting the incoming definition has is labelled by the incoming base, one that vanishes by
    // the old base. This matters when the base itself changes, since the label is looked up by
    // base and key together.
    const std::string label = Catalog::setting_label(b != nullptr ? new_base : old_base, key, "ru");
    out.push_back({label, format_value(key, a), format_value(key, b)});
  };
  for (auto it = old_settings.begin(); it != old_settings.end(); ++it) setting_row(it.key());
  for (auto it = new_settings.begin(); it != new_settings.end(); ++it) {
    // Keys present on both sides were already handled by the first loop; without this test a
    // changed setting would be listed twice.
    if (json::find(old_settings, it.key()) == nullptr) setting_row(it.key());
  }

  const Json* old_asset = json::find(before, "asset");
  const Json* new_asset = json::find(after, "asset");
  // An asset that is not an object is treated as absent, which lets member() and format_geometry()
  // work from a null pointer below.
  if (old_asset != nullptr && !old_asset->is_object()) old_asset = nullptr;
  if (new_asset != nullptr && !new_asset->is_object()) new_asset = nullptr;
  // The image texts are compared directly, but the row shows only fixed wording, never the image
  // data.
  if (png_of(old_asset) != png_of(new_asset)) {
    out.push_back({"Спрайт", old_asset == nullptr ? "Штатный спрайт" : "Пользовательский PNG",
                   new_asset == nullptr ? "Штатный спрайт" : "Новый PNG из файла"});
  }
  // When only one side has an asset, each geometry key it holds becomes a row against the stock
  // wording.
  for (const PackField& field : GEOMETRY) {
    if (!same_member(member(old_asset, field.key), member(new_asset, field.key))) {
      out.push_back({std::string(field.label), format_geometry(field.key, old_asset),
                     format_geometry(field.key, new_asset)});
    }
  }
  return out;
}

std::vector<PackChange> PackDiff::compare(const Json& current, const Json& incoming) {
  std::vector<PackChange> rows;
  const auto now = by_id(current);
  const auto coming = by_id(incoming);
  for (const Json& definition : parts_of(incoming)) {
    // The id is matched through the index, so the position of a definition plays no part: moving
    // one within the pack gives no row.
    const std::string id = id_of(definition);
    // A second definition of one id is not a change of its own.
    if (!indexed(coming, id, definition)) continue;
    auto found = now.find(id);
    const std::string title = json::string_or(definition, "title", "");
    if (found == now.end()) {
      rows.push_back({id, "add", title, {}, false});
    } else if (!same(*found->second, definition)) {
      rows.push_back({id, "edit", title, field_changes(*found->second, definition), false});
    }
  }
  for (const Json& definition : parts_of(current)) {
    const std::string id = id_of(definition);
    // Skips duplicates and definitions without a text id, then every id the incoming pack also
    // has, since the loop above dealt with those.
    if (!indexed(now, id, definition) || coming.count(id) != 0) continue;
    // The last value tells the review that the definition is stock; merge() applies the same
    // Catalog::known() test and keeps it even when its removal is selected.
    rows.push_back({id, "remove", json::string_or(definition, "title", ""), {}, Catalog::known(id)});
  }
  return rows;
}

Json PackDiff::merge(const Json& current, const Json& incoming, const std::map<std::string, bool>& selected,
                     bool rename) {
  // An id absent from the map counts as not selected, so the current pack stays as it is wherever
  // the caller says nothing.
  auto chosen = [&](const std::string& id) {
    auto it = selected.find(id);
    return it != selected.end() && it->second;
  };
  const bool is_new = !current.is_object();
  const auto now = by_id(current);
  const auto coming = by_id(incoming);

  // The result is built from nothing with just id, title and parts. Any further key a pack may
  // come to have must be copied here or the merge loses it.
  Json result = Json::object();
  result["id"] = json::string_or(incoming, "id", "");
  const Json& title_source = is_new || rename ? incoming : current;
  const Json* title = json::find(title_source, "title");
  result["title"] = title != nullptr ? *title : Json("");
  Json parts = Json::array();
  // Walks the current parts so that their order survives. With current [a, b], incoming [b2, c]
  // where b2 has the id of b, and b and c selected, this loop gives [a, b2] and the next one adds
  // c. Selecting a as well drops it, unless it is stock.
  for (const Json& definition : parts_of(current)) {
    const std::string id = id_of(definition);
    if (!chosen(id)) {
      parts.push_back(definition);
      continue;
    }
    auto replacement = coming.find(id);
    if (replacement != coming.end()) {
      // A selected id found on both sides is an edit: the whole incoming definition takes the
      // place, not single fields.
      parts.push_back(*replacement->second);
    } else if (Catalog::known(id)) {
      parts.push_back(definition);
    }
  }
  for (const Json& definition : parts_of(incoming)) {
    const std::string id = id_of(definition);
    // Only ids new to the current pack are appended; the others were settled in the loop above.
    // The index test lets just the first definition of a repeated id in.
    if (indexed(coming, id, definition) && chosen(id) && now.count(id) == 0) parts.push_back(definition);
  }
  result["parts"] = std::move(parts);
  return result;
}

PackPlacement PackDiff::place(const Json& packs, const Json& former, const Json& merged) {
  PackPlacement out;
  const Json& catalogue = packs.is_array() ? packs : empty_array();
  const std::string id = json::string_or(merged, "id", "");
  // The catalogue's size stands for "not found", and a later comparison with it yields is_there.
  std::size_t at = catalogue.size();
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (json::string_or(catalogue[i], "id", "") == id) {
      at = i;
      break;
    }
  }
  const bool was_there = former.is_object();
  const bool is_there = at < catalogue.size();
  // Refuses when the pack has appeared, vanished or changed since the review opened. A null former
  // with the id now in the catalogue is stale, for example. The catalogue is indexed only when
  // is_there holds, so at is in range.
  if (was_there != is_there || (is_there && !same(catalogue[at], former))) {
    out.error = std::string(STALE_MESSAGE);
    return out;
  }
  out.ok = true;
  // Copies the catalogue first, so at means the same position in the copy and the caller's own
  // catalogue is not touched.
  out.packs = catalogue;
  if (is_there) {
    out.packs[at] = merged;
  } else {
    out.packs.push_back(merged);
  }
  return out;
}

}  // namespace cranklet
