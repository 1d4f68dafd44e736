#pragma once
// What an incoming pack would change in the current one, and the merge of
// the changes the author chose. An import never replaces a pack blindly: the
// review lists these rows, the author ticks some, and only those are merged.
//
// Packs are in their stored form ({"id", "title", "parts": [definition]});
// "no current pack" (an incoming pack of a new id) is any value that is not
// an object, usually null. Stateless; nothing throws.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"

namespace cranklet {

// One compared field of an edited definition, as display texts.
struct FieldChange {
  std::string label;
  std::string before;
  std::string after;

  friend bool operator==(const FieldChange& a, const FieldChange& b) {
    return a.label == b.label && a.before == b.before && a.after == b.after;
  }
};

// One row of a comparison.
struct PackChange {
  std::string id;     // the definition id
  std::string kind;   // "add", "edit" or "remove"
  std::string title;  // the incoming title ("add", "edit"), the current one ("remove")
  std::vector<FieldChange> fields;  // "edit" only
  // "remove" only: the id is a part kind, so the definition is stock and is
  // never removed.
  bool required = false;
};

struct PackField {
  std::string_view key;
  std::string_view label;
};

// How the review shows each kind of change.
struct ChangeStatus {
  std::string_view kind;
  std::string_view caption;  // of the check box
  bool ticked;               // when the card is shown
};

struct ChangeColor {
  std::string_view kind;
  std::string_view color;  // of the caption
};

// The outcome of placing a reviewed pack into the catalogue.
struct PackPlacement {
  bool ok = false;
  std::string error;
  Json packs;  // the whole catalogue with the pack placed, when ok
};

class PackDiff {
 public:
  // The plain fields compared, in the order their rows come.
  static constexpr std::array<PackField, 8> FIELDS{{
      {"title", "Название"},
      {"base", "Механика"},
      {"points", "Стоимость"},
      {"unlock_after_level", "Минимальный уровень"},
      {"scale", "Базовый масштаб"},
      {"tint", "Цвет"},
      {"material", "Материал"},
      {"surface_modifier", "Покрытие"},
  }};
  static constexpr std::array<ChangeStatus, 3> STATUS{{
      {"add", "Добавить", true},
      {"edit", "Обновить", true},
      {"remove", "Удалить", false},
  }};
  static constexpr std::array<ChangeColor, 3> COLORS{{
      {"add", "#c3dfb9"},
      {"edit", "#ffd39a"},
      {"remove", "#ffbcb0"},
  }};
  // The geometry keys of a sprite compared, with their labels, in order.
  static constexpr std::array<PackField, 4> GEOMETRY{{
      {"size", "Размер спрайта"},
      {"collision", "Коллизия"},
      {"anchors", "Точки крепления"},
      {"resize", "Правило изменения размера"},
  }};
  static constexpr std::string_view STALE_MESSAGE = "Пак изменился. Откройте сравнение ещё раз.";

  // Adds and edits in the incoming order, then removals in the current
  // order; definitions equal in every key and value give no row.
  static std::vector<PackChange> compare(const Json& current, const Json& incoming);

  // The current pack with the selected changes of the incoming one: edits
  // in their current places, removals dropped (stock definitions stay),
  // additions appended in the incoming order, everything unselected kept.
  // The title is the incoming one for a new pack or when `rename` is set.
  // The result has the incoming id and shares nothing with its inputs.
  static Json merge(const Json& current, const Json& incoming, const std::map<std::string, bool>& selected,
                    bool rename);

  // The differing fields of two versions of one definition, in the order
  // plain fields, settings, sprite, size, collision, anchors, resize rule.
  static std::vector<FieldChange> field_changes(const Json& before, const Json& after);

  // A field or setting value as the review shows it.
  static std::string format_value(std::string_view key, const Json* value);
  // One of GEOMETRY's keys of a sprite (null or a missing key: the stock
  // geometry) as the review shows it.
  static std::string format_geometry(std::string_view key, const Json* asset);
  // A sprite point [u, v] as percentages of the sprite, to 0.01.
  static std::string format_point(const Json& point);

  // The check box caption and the caption colour of a kind ("" for another).
  static std::string_view caption(std::string_view kind);
  static std::string_view color(std::string_view kind);

  // Places a reviewed pack into the catalogue: `former` is the pack as it
  // stood when the review opened (not an object for a new pack). When the
  // catalogue's pack of the merged id now differs from it, or has appeared
  // or vanished since, the author would overwrite a change unseen: refused
  // with STALE_MESSAGE. Otherwise the merged pack replaces the pack of its
  // id in place or is appended. The result is not validated: the commit
  // that stores it does that.
  static PackPlacement place(const Json& packs, const Json& former, const Json& merged);

  // Equal values, with objects compared regardless of their key order.
  static bool same(const Json& a, const Json& b);
};

}  // namespace cranklet
