#pragma once
// Signboards beside the start box ("Drops": its cargo) and the finish funnel
// ("Needs": the form, the material and the count it takes). The layout puts
// each plate near its part, clear of the box's outlet and the funnel's
// mouth, over the two art bodies as little as it can and a little away from
// the other parts; the pair search keeps the two plates apart. Drawing is a
// leader line under the parts and the plate over everything.
#include <string>
#include <vector>

#include "field/art.hpp"
#include "model/part_record.hpp"

namespace cranklet::field {

struct FunnelBadge {
  std::string id;
  bool inlet = false;  // a start box
  Vec2 anchor;         // the part's field position
  Rect body;           // the art rectangle's field bounds, grown by 5
  std::string title;
  std::string shape;  // "ball", "cube", "star" or "any"
  std::string shape_name;
  std::string material;
  std::string material_name;
  std::string count;  // "×N" for a funnel that needs more than one, else ""
  Vec2 size;
  Rect rect;  // the plate, field units; set by layout
};

struct FunnelBadges {
  static constexpr Color INK = Color::rgb(0x392820);
  static constexpr Color START_BAND = Color::rgb(0xb3d8ba);
  static constexpr Color FINISH_BAND = Color::rgb(0xefc477);
  static constexpr Color START_PLATE = Color::rgb(0xe5f1d9);
  static constexpr Color FINISH_PLATE = Color::rgb(0xfff0ca);
  static constexpr float HEADER_SIZE = 28;
  static constexpr float BODY_SIZE = 32;
  static constexpr float HEIGHT = 119;
  static constexpr float INSET = 11;
  static constexpr Vec2 FIELD{480, 768};

  // The badge font at a pixel size: bold DejaVu Sans, shared by every badge.
  static gfx::Font font(float size) { return gfx::Font::bold_of(size); }
  static float text_width(std::string_view text, float size);

  static std::vector<FunnelBadge> layout(const std::vector<PartRecord>& parts, std::string_view language,
                                         std::string_view legacy_material = "wood", Vec2 extent = FIELD);
  // The art rectangle in the part's own frame.
  static Rect art_rect(const PartRecord& part);
  // Every candidate rectangle of one badge, cheapest first (what layout
  // chooses from; exposed for the tests and the benchmark).
  struct Scene;
  static void draw_bracket(Canvas& canvas, const FunnelBadge& badge);
  static void draw_plate(Canvas& canvas, const FunnelBadge& badge, Color band_override = gfx::colors::transparent);
  // The shape symbol centred on a point, at a radius scale (1: the plate's).
  static void draw_symbol(Canvas& canvas, std::string_view shape, Vec2 at, Color fill, float scale = 1);
};

// What the candidates are weighed against.
struct FunnelBadges::Scene {
  std::vector<Rect> obstacles;
  std::vector<Rect> silhouettes;
  std::vector<Rect> throats;
  Vec2 extent;

  struct Candidate {
    Rect rect;
    double cost = 0;
  };
  std::vector<Candidate> candidates(const FunnelBadge& badge) const;
  double cost(const FunnelBadge& badge, const Rect& rect) const;
};

}  // namespace cranklet::field
