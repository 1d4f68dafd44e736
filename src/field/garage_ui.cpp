#include "field/garage_ui.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "field/wire_art.hpp"
#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/mentor_portraits.hpp"
#include "platform/files.hpp"
#include "model/obstacle_models.hpp"
#include "simulation/cargo_dispenser.hpp"

namespace cranklet::field {

namespace {

// Where the parts atlas keeps its sprites: the board's own table, so an
// icon and the part on the field always show the same picture.
std::span<const ArtRegion> parts_atlas_regions() { return art::GARAGE_PARTS_REGIONS; }

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

// ---- KitRule ------------------------------------------------------------------

KitRule::KitRule(Vec2 f, Vec2 t, Color c, float w) : from(f), to(t), color(c), width(w) {
  // A slanted rule's box covers much more than its line, so taking the pointer would block
  // controls beneath that empty area.
  mouse_filter = ui::MouseFilter::ignore;
}

void KitRule::draw(Canvas& canvas) { canvas.draw_line(from, to, tinted(color), width, true); }

// The tolerance follows `a` alone: around 90 it is 0.0009, so 90.0005 passes and 90.002 does not.
// For magnitudes below 1 the floor of 1e-5 applies. The equality test comes first because the
// difference of two equal infinities is NaN, which would compare as unequal; a NaN argument gives
// false.
bool approximately_equal(double a, double b) {
  if (a == b) return true;
  const double tolerance = std::max(std::fabs(a) * 1e-5, 1e-5);
  return std::fabs(a - b) < tolerance;
}

// ---- boxes and texts ----------------------------------------------------------

void GarageUi::box(ui::Control& control, const Rect& rect) {
  control.set_position(rect.position());
  control.set_size(rect.size());
}

gfx::StyleBox GarageUi::style(Color background, int radius, bool depth) {
  gfx::StyleBox s;
  s.background = background;
  s.border = INK;
  s.set_border(BORDER);
  s.set_radius(float(radius));
  s.corner_detail = 8;
  s.anti_aliasing = 0.8f;
  // Depth is a drop shadow 4 units below the box. States that should look flat, such as a pressed
  // button, pass false.
  if (depth) {
    s.shadow = SHADOW;
    s.shadow_size = 2;
    s.shadow_offset = {0, 4};
  }
  return s;
}

ui::Panel* GarageUi::panel(ui::Control& parent, const Rect& rect, Color color, int radius) {
  auto* p = parent.add<ui::Panel>(style(color, radius));
  p->mouse_filter = ui::MouseFilter::ignore;
  box(*p, rect);
  return p;
}

// Text may lose 5 units but not go below 11, unless it starts smaller: 20 gives 15, 14 gives 11,
// and 10 stays 10 because of the outer min.
float GarageUi::shrink_floor(float size) { return std::min(size, std::max(11.0f, size - 5)); }

ui::Label* GarageUi::text(ui::Control& parent, const Rect& rect, std::string caption, float size, Color color,
                          bool centred) {
  auto* label = parent.add<ui::Label>();
  label->mouse_filter = ui::MouseFilter::ignore;
  label->set_font_size(size);
  label->color = color;
  label->set_wrap(true);
  label->set_line_spacing(-3);
  label->set_shrink_floor(shrink_floor(size));
  label->v_align = ui::VAlign::center;
  label->h_align = centred ? ui::HAlign::center : ui::HAlign::left;
  // Text that still does not fit at the shrink floor is cut at the rectangle instead of running
  // over its neighbours.
  label->clip_contents = true;
  box(*label, rect);
  label->set_text(std::move(caption));
  return label;
}

// The threshold itself counts as dark: a luminance of exactly 0.36 gets CREAM.
Color GarageUi::caption_color(Color face) { return face.luminance() > 0.36f ? INK : CREAM; }

// The state faces all derive from the one `color`. Normal and hover keep the shadow while pressed
// and disabled drop it, so the button seems to sink when pushed.
ui::Button* GarageUi::button(ui::Control& parent, const Rect& rect, std::string caption, std::function<void()> action,
                             Color color, float size, int radius) {
  auto* b = parent.add<ui::Button>(std::move(caption));
  b->set_font(gfx::Font::of(size));
  b->set_clip_text(true);
  b->pointing_cursor = true;
  b->padding = INSET;
  b->style_normal = style(color, radius);
  b->style_hover = style(color.lightened(0.14f), radius);
  b->style_pressed = style(color.darkened(0.14f), radius, false);
  b->style_disabled = style(color.blended(MUTED, 0.66f), radius, false);
  b->style_focus = style(gfx::colors::transparent, radius, false);
  b->style_focus.border = CREAM;
  // Focus adds just a CREAM frame; with the centre left undrawn, the face stays visible.
  b->style_focus.draw_center = false;
  // The ink is chosen once from the normal face and shared with hover and pressed, so a face
  // lightened or darkened across the threshold does not make the caption change colour under the
  // pointer.
  const Color caption_ink = caption_color(color);
  b->text_color = b->text_hover = b->text_pressed = caption_ink;
  b->text_disabled = INK.lightened(0.13f);
  // An empty action is left unconnected, since calling an empty `std::function` throws.
  if (action) b->pressed.connect(std::move(action));
  box(*b, rect);
  return b;
}

// ---- pictures -----------------------------------------------------------------

ui::PictureSource GarageUi::art(std::string_view relative) { return ui::PictureSource::file(art_path(relative)); }

ui::PictureSource GarageUi::art_or(std::string_view relative, std::string_view stand_in) {
  return files::exists(art_path(relative)) ? art(relative) : art(stand_in);
}

ui::PictureRect* GarageUi::picture(ui::Control& parent, const Rect& rect, ui::PictureSource source, bool covered) {
  auto* p = parent.add<ui::PictureRect>(std::move(source), covered);
  box(*p, rect);
  return p;
}

ui::PictureSource GarageUi::region(ui::PictureSource source, const Rect& rect) {
  Rect r = rect;
  if (source.region) {
    const Rect& outer = *source.region;
    // The inner rectangle is measured from the outer one's corner and cut to it: {150, 0, 100,
    // 100} inside {100, 50, 200, 200} becomes {250, 50, 50, 100}.
    r = Rect{outer.x + rect.x, outer.y + rect.y, rect.w, rect.h}.intersection(outer);
  }
  source.region = r;
  return source;
}

std::optional<Rect> GarageUi::icon_cell(std::string_view key) {
  const auto it = std::find(ICON_NAMES.begin(), ICON_NAMES.end(), key);
  if (it == ICON_NAMES.end()) return std::nullopt;
  const int i = int(it - ICON_NAMES.begin());
  // Cells run row by row, three to a row, so the order of ICON_NAMES must match the picture:
  // "feed" has index 4, column 1 and row 1, giving a cell at (418, 418).
  return Rect{ICON_CELL * float(i % 3), ICON_CELL * float(i / 3), ICON_CELL, ICON_CELL};
}

ui::PictureRect* GarageUi::icon(ui::Control& parent, const Rect& rect, std::string_view key) {
  const std::optional<Rect> cell = icon_cell(key);
  // An unknown key still yields a control at the rectangle, so callers need no null check.
  if (!cell) return picture(parent, rect, {});
  ui::PictureSource source = region(art(ICONS), *cell);
  source.name = std::string(key);
  return picture(parent, rect, std::move(source));
}

Pictogram* GarageUi::pictogram(ui::Control& parent, const Rect& rect, std::string_view kind) {
  auto* p = parent.add<Pictogram>(std::string(kind));
  box(*p, rect);
  return p;
}

ui::Control* GarageUi::resource_icon(ui::Control& parent, const Rect& rect, std::string_view kind) {
  if (kind == "build_points" || kind == "base_limit") return pictogram(parent, rect, kind);
  if (kind == "bolt") return part_icon(parent, rect, "bolt");
  // Any kind not matched above, including an empty one, shows the coin.
  auto* coin = parent.add<CoinIcon>();
  box(*coin, rect);
  return coin;
}

ui::PictureSource GarageUi::part_sprite(std::string_view name) {
  ui::PictureSource source = art(PARTS_ATLAS);
  const ArtRegion* r = find_region(parts_atlas_regions(), name);
  // A name missing from the table sets an empty region instead of leaving it unset, which `region`
  // treats as the whole picture.
  source.region = r ? r->rect : Rect{};
  source.name = std::string(name);
  return source;
}

// Kinds with their own picture or drawn control are tested first, and the parts atlas serves the
// rest. The branches create different control classes, hence the plain `ui::Control*` result.
ui::Control* GarageUi::part_icon(ui::Control& parent, const Rect& rect, std::string_view kind) {
  if (kind == "bolt") {
    ui::PictureSource source = region(art(BOLT), BOLT_REGION);
    source.name = "bolt";
    return picture(parent, rect, std::move(source));
  }
  if (kind == "material_gate") return picture(parent, rect, art(GATE_HOOD));
  if (kind == "cargo_dispenser") {
    ui::PictureSource source = region(art(CargoDispenser::SPRITE), art::GARAGE_DISPENSER_REGIONS[0].rect);
    source.name = "housing";
    return picture(parent, rect, std::move(source));
  }
  if (kind == "pressure_switch" || kind == "timer") {
    ui::PictureSource source = region(art(ElectricArt::ATLAS), ElectricArt::icon(kind));
    source.name = std::string(kind);
    return picture(parent, rect, std::move(source));
  }
  if (GuideRails::contains(kind)) {
    auto* rail = parent.add<GuideRailIcon>(std::string(kind));
    box(*rail, rect);
    return rail;
  }
  if (listed(CARGO_ICON_KINDS, kind)) {
    auto* cargo = parent.add<CargoIcon>(std::string(kind));
    box(*cargo, rect);
    return cargo;
  }
  // Both ramps borrow the plank. Neither is in PART_SPRITES, so without this line they would show
  // the weight.
  if (kind == "ramp" || kind == "short_ramp") return picture(parent, rect, part_sprite("plank"));
  return picture(parent, rect, part_sprite(listed(PART_SPRITES, kind) ? kind : "weight"));
}

// Wraps the definition in a throwaway record at the origin so that the catalog can look up its
// asset. A definition without a base gets the empty string, which `part_icon` turns into the
// weight.
ui::Control* GarageUi::part_definition_icon(ui::Control& parent, const Rect& rect, const PartDefinition& definition) {
  const std::string base = json::string_or(definition, "base", "");
  const PartRecord record =
      Catalog::entry("preview", base, {0, 0}, 0, std::make_shared<const PartDefinition>(definition));
  // Without a sprite, or when its sprite does not decode: the obstacle's
  // model, else the base kind's icon.
  auto fallback = [&](ui::Control& into, const Rect& at) -> ui::Control* {
    if (base == "obstacle") {
      const Json* model = record.setting("model");
      return obstacle_icon(into, at, model && model->is_string() ? model->get<std::string>()
                                                                 : std::string(ObstacleModels::DEFAULT));
    }
    return part_icon(into, at, base);
  };
  const Json* asset = Catalog::asset(record);
  const Json* png = asset ? json::find(*asset, "png") : nullptr;
  if (!png || !png->is_string() || png->get<std::string>().empty()) return fallback(parent, rect);
  auto* sprite = picture(parent, rect, ui::PictureSource::encoded(png->get<std::string>()));
  // The fallback is a child of the sprite, so its rectangle starts at {0, 0}; passing `rect` would
  // shift it by the parent offset a second time.
  sprite->set_fallback(fallback(*sprite, {0, 0, rect.w, rect.h}));
  return sprite;
}

ui::PictureRect* GarageUi::obstacle_icon(ui::Control& parent, const Rect& rect, std::string_view model) {
  // These two models have their pictures in the parts atlas; all others are looked up by name in
  // the obstacle atlas.
  if (model == "crate") return picture(parent, rect, part_sprite("obstacle"));
  if (model == "partition") return picture(parent, rect, part_sprite("plank"));
  ui::PictureSource source = art(art::GARAGE_OBSTACLES);
  const ArtRegion* r = find_region(art::GARAGE_OBSTACLES_REGIONS, model);
  source.region = r ? r->rect : Rect{};
  source.name = std::string(model);
  return picture(parent, rect, std::move(source));
}

SurfaceIcon* GarageUi::surface_icon(ui::Control& parent, const Rect& rect, std::string_view option_id,
                                    std::string_view category) {
  auto* icon = parent.add<SurfaceIcon>(std::string(option_id), std::string(category));
  box(*icon, rect);
  return icon;
}

ui::PictureRect* GarageUi::avatar(ui::Control& parent, const Rect& rect) {
  PortraitLocator& locator = PortraitLocator::instance();
  const std::string file = locator.find(MentorPortraits::NEUTRAL);
  // A missing portrait is reported, yet the control is still built from the empty path, so the
  // caller gets a valid pointer either way.
  if (file.empty()) locator.report_missing(MentorPortraits::NEUTRAL);
  ui::PictureSource source = region(ui::PictureSource::file(file), MENTOR_AVATAR_REGION);
  source.name = "mentor";
  return picture(parent, rect, std::move(source), true);
}

// ---- decoration ---------------------------------------------------------------

KitRule* GarageUi::rule(ui::Control& parent, Vec2 from, Vec2 to, Color color, float width) {
  // The control spans the line's box, so hit areas and clips see it where it is.
  const float pad = width / 2 + 1;
  // The padding keeps the full stroke inside and gives level or upright lines a box with some
  // area. At width 3 the pad is 2.5: a line from (10, 20) to (110, 20) gets a box at (7.5, 17.5)
  // of 105 by 5, and its ends become (2.5, 2.5) and (102.5, 2.5).
  const Vec2 low{std::min(from.x, to.x) - pad, std::min(from.y, to.y) - pad};
  const Vec2 high{std::max(from.x, to.x) + pad, std::max(from.y, to.y) + pad};
  auto* line = parent.add<KitRule>(from - low, to - low, color, width);
  box(*line, {low.x, low.y, high.x - low.x, high.y - low.y});
  return line;
}

void GarageUi::screws(ui::Control& parent, const Rect& rect) {
  const std::array<Vec2, 4> corners{Vec2{rect.x, rect.y}, Vec2{rect.right(), rect.y}, Vec2{rect.x, rect.bottom()},
                                    Vec2{rect.right(), rect.bottom()}};
  for (Vec2 c : corners) {
    // Each head is centred on its corner, so it reaches 4 units outside the rectangle.
    ui::Panel* head = panel(parent, {c.x - 4, c.y - 4, 8, 8}, SCREW, 5);
    // Replaces the style set by `panel`: its 3-unit border would leave only 2 of the head's 8
    // units for the face, and it carries a shadow.
    head->style = style(SCREW, 5, false);
    head->style.set_border(1);
    // The slot is added after the head so that it is drawn on top.
    rule(parent, c - Vec2{2, 1}, c + Vec2{2, 1}, INK, 1);
  }
}

GuideFocus* GarageUi::focus(ui::Control& parent, const Rect& rect) {
  auto* pointer = parent.add<GuideFocus>();
  pointer->protected_area = MENTOR_COPY;
  // Here `rect` is the target to point at, not the control's own place, so it goes to `aim` and
  // not to `box`.
  pointer->aim(rect);
  return pointer;
}

// ---- captions -----------------------------------------------------------------

std::string_view GarageUi::size_caption_key(int step, bool length) {
  static constexpr std::array<std::string_view, 7> LENGTHS{"length_shortest", "length_short",     "length_base",
                                                           "length_plus_one", "length_plus_two", "length_plus_three",
                                                           "length_plus_four"};
  // Steps 2 to 4 share one caption. The repeats keep this table as long as LENGTHS, so one index
  // serves both.
  static constexpr std::array<std::string_view, 7> SIZES{"part_size_mini",  "part_size_small", "part_size_standard",
                                                         "part_size_large", "part_size_big",   "part_size_big",
                                                         "part_size_big"};
  // Steps outside -2 to 4 take the nearest end, then shift to 0 to 6: step 0 gives index 2, the
  // base length or standard size, and step 9 gives index 6.
  const int i = std::clamp(step, -2, 4) + 2;
  return length ? LENGTHS[i] : SIZES[i];
}

std::string_view GarageUi::turn_caption_key(double degrees) {
  // An angle that is no number has no turn to name: it reads as flat
  // rather than falling through every rule to a right turn.
  if (!std::isfinite(degrees)) return "turn_flat";
  // Wraps the angle into -180 up to but not including 180. `fmod` keeps the sign of its input,
  // hence the correction below: 270 becomes -90, and -200 goes through -20 and 340 to 160.
  double a = std::fmod(degrees + 180.0, 360.0);
  if (a < 0) a += 360.0;
  a -= 180.0;
  if (std::fabs(a) <= 0.00001) return "turn_flat";
  // Must come before the next test, or an angle a rounding error above 90 would read as inverted
  // and one just below as steep. Both 90 and -90 count as upright.
  if (approximately_equal(std::fabs(a), 90.0)) return "turn_upright";
  if (std::fabs(a) > 90) return "turn_inverted";
  // Exactly 45 is still a plain turn; -60 is steep left.
  if (std::fabs(a) > 45) return a < 0 ? "turn_steep_left" : "turn_steep_right";
  return a < 0 ? "turn_left" : "turn_right";
}

}  // namespace cranklet::field
