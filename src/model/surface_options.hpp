#pragma once
// The nine body materials and the three surface coatings: physics values,
// colours, names, descriptions and shop data, and the physics surface of a
// material under an optional coating. Constant tables only; nothing here
// keeps state.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/locale_choice.hpp"

namespace cranklet {

struct PartKindSpec;

// How a fragile material breaks: at a normal impact speed of at least `speed`
// (units/s); a striker that stays whole keeps `absorption` of that speed.
struct FractureSpec {
  double speed = 0.0;
  double absorption = 0.0;
  constexpr bool operator==(const FractureSpec&) const = default;
};

// One row of the material, coating, liquid or fibre tables. A field that a
// table does not carry keeps its default ("" for texts, 0 for numbers, empty
// for the optional ones). Colours are "#rrggbb".
struct SurfaceOption {
  std::string_view id;
  // Materials, coatings and liquids; fibres have no names here.
  std::string_view name;  // Russian
  std::string_view name_en;
  std::string_view name_tr;
  TextVariants description;
  // Completed campaign levels before the option can be used or bought;
  // absent (fibres) reads as 0.
  std::optional<long long> unlock_after_level;
  // Coins; present only on options that are sold.
  std::optional<long long> price;

  // Materials (density also for liquids, rough also for coatings, color also
  // for fibres).
  double density = 0.0;
  double friction = 0.0;
  double bounce = 0.0;
  bool rough = false;
  std::string_view color;
  std::string_view tint;  // multiplied into a part's picture; "#ffffff" leaves it unchanged
  std::optional<FractureSpec> fracture;
  std::optional<TextVariants> hull_description;

  // Coatings.
  std::optional<double> friction_factor;
  std::optional<double> min_friction;
  std::optional<double> rebound_absorption;

  // Liquids.
  double viscosity = 0.0;
  std::string_view fill;
  std::string_view shade;
  std::string_view surface;

  // Fibres: stroke width of the fibre's icon, in units.
  double width = 0.0;

  constexpr long long unlock_level() const { return unlock_after_level.value_or(0); }
  constexpr bool sold() const { return price.has_value(); }
};

// What one body's surface brings to a contact; the physics layer combines two
// of them.
struct PhysicsSurface {
  double friction = 0.0;
  double bounce = 0.0;
  bool rough = false;
  bool absorbent = false;
  constexpr bool operator==(const PhysicsSurface&) const = default;
};

class SurfaceOptions {
 public:
  static constexpr std::string_view NONE = "none";
  static constexpr std::string_view FIELD = "surface_modifier";

  static constexpr std::array<std::string_view, 9> MATERIAL_IDS{
      "wood", "stone", "metal", "rubber", "cork", "glass", "ceramic", "ice", "natural_rubber"};
  static constexpr std::array<std::string_view, 3> MODIFIER_IDS{"oil", "sand", "carpet"};

  static constexpr std::array<SurfaceOption, 9> MATERIALS{{
      {.id = "wood", .name = "Дерево", .name_en = "Wood", .name_tr = "Ahşap",
       .description = {"Шероховатое. Биток на нём замедляется, а при ударе почти не подпрыгивает.",
                       "Grainy. Cargo slows on it and barely rebounds on impact.",
                       "Pürüzlüdür. Oyuncak üzerinde yavaşlar, çarpınca pek sekmez."},
       .unlock_after_level = 0, .density = 1.0, .friction = 0.62, .bounce = 0.035, .rough = false,
       .color = "#c18951", .tint = "#ffffff",
       .hull_description = TextVariants{"Деревянный корпус имеет обычную осадку в воде.",
                                        "A wooden hull has standard draft in water.",
                                        "Ahşap gövde suda normal derinlikte yüzer."}},
      {.id = "stone", .name = "Камень", .name_en = "Stone", .name_tr = "Taş",
       .description = {"Тяжёлый, цепкий и гасит отскок.", "Heavy, grippy and deadens rebounds.",
                       "Ağırdır, kaymayı önler ve sekmeyi azaltır."},
       .unlock_after_level = 0, .density = 2.25, .friction = 0.9, .bounce = 0.015, .rough = true,
       .color = "#899fbc", .tint = "#b7bed5"},
      {.id = "metal", .name = "Металл", .name_en = "Metal", .name_tr = "Metal",
       .description = {"Тяжёлый и гладкий. Биток легко по нему скользит.",
                       "Heavy and smooth. Cargo slides readily across it.",
                       "Ağır ve pürüzsüzdür. Oyuncak üzerinde kolayca kayar."},
       .unlock_after_level = 0, .density = 1.85, .friction = 0.23, .bounce = 0.04, .rough = false,
       .color = "#a9c1c4", .tint = "#b9d8d5",
       .hull_description = TextVariants{"Тяжёлый корпус сидит глубже и медленнее разгоняется.",
                                        "A heavy hull sits deeper and accelerates more slowly.",
                                        "Ağır gövde daha çok batar ve daha yavaş hızlanır."}},
      {.id = "rubber", .name = "Резина", .name_en = "Rubber", .name_tr = "Lastik",
       .description = {"Цепкая и упругая. Хорошо держит биток и заметно пружинит.",
                       "Grips firmly and gives a lively rebound.",
                       "Oyuncağın kaymasını önler ve çarptığında belirgin biçimde sektirir."},
       .unlock_after_level = 0, .density = 0.85, .friction = 0.97, .bounce = 0.42, .rough = true,
       .color = "#874a75", .tint = "#cf99b7"},
      {.id = "cork", .name = "Пробка", .name_en = "Cork", .name_tr = "Mantar",
       .description = {"Очень лёгкая и цепкая, с мягким отскоком.", "Very light and grippy, with a soft rebound.",
                       "Çok hafiftir, kaymayı önler ve az sektirir."},
       .unlock_after_level = 10, .price = 55, .density = 0.32, .friction = 0.76, .bounce = 0.12, .rough = false,
       .color = "#cc9d60", .tint = "#ffdc9d",
       .hull_description = TextVariants{"Лёгкий пробковый корпус держится выше и быстрее набирает ход.",
                                        "A light cork hull rides higher and gains speed faster.",
                                        "Hafif mantar gövde daha az batar ve daha çabuk hızlanır."}},
      {.id = "glass", .name = "Стекло", .name_en = "Glass", .name_tr = "Cam",
       .description = {"Гладкое. Сильный удар разбивает стекло и замедляет падение битка.",
                       "Smooth. A hard hit breaks the glass and slows the falling cargo.",
                       "Pürüzsüzdür. Sert bir çarpışmada cam kırılır ve düşen oyuncak yavaşlar."},
       .unlock_after_level = 12, .price = 65, .density = 1.38, .friction = 0.13, .bounce = 0.24, .rough = false,
       .color = "#73ceb8", .tint = "#91eed3", .fracture = FractureSpec{360.0, 0.37}},
      {.id = "ceramic", .name = "Керамика", .name_en = "Ceramic", .name_tr = "Seramik",
       .description = {"Цепче стекла. Разбивается при более сильном ударе и сильнее замедляет падение битка.",
                       "Grippier than glass. Takes a harder hit to break and slows falling cargo more.",
                       "Cam kadar kaygan değildir. Kırılması için daha sert darbe gerekir ve düşen oyuncağı "
                       "daha çok yavaşlatır."},
       .unlock_after_level = 14, .price = 75, .density = 1.62, .friction = 0.39, .bounce = 0.08, .rough = false,
       .color = "#e7b5ac", .tint = "#fbc0ab", .fracture = FractureSpec{510.0, 0.48}},
      {.id = "ice", .name = "Лёд", .name_en = "Ice", .name_tr = "Buz",
       .description = {"Самый скользкий материал. Лёгкий, почти не пружинит.",
                       "The slipperiest material. Light, with barely any rebound.",
                       "En kaygan malzeme. Hafiftir ve oyuncağı neredeyse hiç sektirmez."},
       .unlock_after_level = 16, .price = 90, .density = 0.92, .friction = 0.035, .bounce = 0.02, .rough = false,
       .color = "#94d7ee", .tint = "#a8e5ff"},
      {.id = "natural_rubber", .name = "Каучук", .name_en = "Natural rubber", .name_tr = "Kauçuk",
       .description = {"Лёгкий, даёт самый высокий отскок. Сцепление слабее, чем у резины.",
                       "Light and gives the highest rebound. Grips less than rubber.",
                       "Hafiftir, oyuncağı en yükseğe sektirir. Lastikten daha kaygandır."},
       .unlock_after_level = 13, .price = 70, .density = 0.74, .friction = 0.71, .bounce = 0.81, .rough = true,
       .color = "#d88e62", .tint = "#ffa58b"},
  }};

  static constexpr std::array<SurfaceOption, 3> MODIFIERS{{
      {.id = "oil", .name = "Масло", .name_en = "Oil", .name_tr = "Yağ",
       .description = {"Тонкое покрытие уменьшает сцепление. Масса детали и её отскок сохраняются.",
                       "A light coating reduces grip. The part keeps its mass and rebound.",
                       "İnce yağ tabakası yüzeyi kayganlaştırır. Parçanın kütlesi ve sekmesi değişmez."},
       .unlock_after_level = 11, .price = 70, .rough = false, .friction_factor = 0.09},
      {.id = "sand", .name = "Песок", .name_en = "Sand", .name_tr = "Kum",
       .description = {"Крупинки тормозят скольжение. Масса детали и её отскок сохраняются.",
                       "The grains slow sliding. The part keeps its mass and rebound.",
                       "Kum taneleri kaymayı yavaşlatır. Parçanın kütlesi ve sekmesi değişmez."},
       .unlock_after_level = 10, .price = 60, .rough = true, .min_friction = 0.98},
      {.id = "carpet", .name = "Ковёр", .name_en = "Carpet", .name_tr = "Halı",
       .description = {"Мягкий ворс гасит вертикальный удар и отскок, а также замедляет скольжение.",
                       "Soft pile cushions vertical impacts, damps rebounds and slows sliding.",
                       "Yumuşak tüyler dikey darbeyi emer, sekmeyi azaltır ve kaymayı yavaşlatır."},
       .unlock_after_level = 12, .price = 65, .rough = true, .min_friction = 0.74, .rebound_absorption = 0.86},
  }};

  // The name of the uncoated choice.
  static constexpr TextVariants UNCOATED{"Без покрытия", "Uncoated", "Kaplamasız"};

  // The row of a material or coating id, or nullptr.
  static const SurfaceOption* find_material(std::string_view id);
  static const SurfaceOption* find_modifier(std::string_view id);

  // The material's name in the language; an id outside the table gives the id.
  static std::string material_title(std::string_view id, std::string_view language);
  // "none" gives the uncoated name, a coating its name, any other id the id.
  static std::string modifier_title(std::string_view id, std::string_view language);
  // The row's name column for the language (name, name_en or name_tr), the
  // English name where that column is empty.
  static std::string option_name(const SurfaceOption& option, std::string_view language);
  // The row's description in the language; with `hull`, its hull text where
  // the row has one.
  static std::string description(const SurfaceOption& option, std::string_view language, bool hull = false);

  // Whether a kind of this row may carry a coating: a fixed, hinged or spring
  // body whose row does not forbid it.
  static bool supports_modifier(const PartKindSpec& part_spec);
  // The material's fracture record; empty for a material that does not break
  // and for an id outside the table.
  static std::optional<FractureSpec> fragility(std::string_view id);
  // The coating a part record or definition holds under "surface_modifier"
  // when that is a text naming one of the three coatings; "none" otherwise.
  static std::string modifier(const Json& part);

  // The physics surface of a material under an optional coating: friction,
  // bounce and rough from the material; a coating scales or raises the
  // friction, replaces the rough flag and, with a rebound absorption, makes
  // the surface absorbent with that bounce. Any other coating value, "none"
  // included, leaves the material's surface. An id outside the material table
  // gives wood's surface, the catalog's default material.
  static PhysicsSurface physical_material(std::string_view id, std::string_view coating = NONE);
};

}  // namespace cranklet
