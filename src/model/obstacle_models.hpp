#pragma once
// The nine obstacle models of the level's fixed field: their sizes, names
// and drawn outlines, and the convex regions and shapes the run and the
// overlap test take from them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/locale_choice.hpp"
#include "platform/geometry.hpp"
#include "kinds/collision_shape.hpp"

namespace cranklet {

struct ObstacleModel {
  std::string_view id;
  geometry::Vec2 size;
  TextVariants label;
};

struct ObstacleModels {
  static constexpr std::string_view DEFAULT = "crate";
  static constexpr std::array<ObstacleModel, 9> MODELS{{
      {"crate", {120, 68}, {"Ящик", "Toolbox", "Takım çantası"}},
      {"crate_long", {204, 68}, {"Длинный ящик", "Long toolbox", "Uzun takım çantası"}},
      {"crate_open", {120, 142}, {"Открытый ящик", "Open toolbox", "Açık takım çantası"}},
      {"crate_long_open", {204, 142}, {"Длинный открытый ящик", "Long open toolbox", "Uzun açık takım çantası"}},
      {"wrench", {90, 28}, {"Ключ", "Wrench", "İngiliz anahtarı"}},
      {"hammer", {86, 46}, {"Молоток", "Hammer", "Çekiç"}},
      {"screwdriver", {100, 20}, {"Отвёртка", "Screwdriver", "Tornavida"}},
      {"saw", {112, 42}, {"Пила", "Saw", "Testere"}},
      {"partition", {336, 16}, {"Перегородка", "Partition", "Bölme"}},
  }};

  // The row of a model id, or nullptr.
  static const ObstacleModel* find(std::string_view model);
  // The model ids in order (the obstacle's "model" choices).
  static std::vector<std::string> ids();
  // The model's name in the language; an unknown model gives its id.
  static std::string label(std::string_view model, std::string_view language);
  // The drawn outline at the model's own size; empty for the boxes (the
  // crates, the partition) and for an unknown model.
  static const Polygon& drawn_outline(std::string_view model);

  // A drawn outline scaled per axis to `size`, else the box of that size
  // centred on the origin (top-left, top-right, bottom-right, bottom-left).
  static Polygon outline(std::string_view model, geometry::Vec2 size);
  // The box as one region, or the drawn outline cut into convex pieces of at
  // most eight points, always in the same order.
  static std::vector<Polygon> regions(std::string_view model, geometry::Vec2 size);
  // One convex collision shape per region.
  static std::vector<CollisionShape> shapes(std::string_view model, geometry::Vec2 size);
};

}  // namespace cranklet
