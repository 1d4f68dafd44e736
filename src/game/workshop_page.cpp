// The workshop page (the chooser of part definitions with its detail card,
// the ways to the sandbox, the trial bench and Opus Magnum), the inventory
// and the character upgrade block of the profile page.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/game.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/catalog_offers.hpp"
#include "model/economy.hpp"
#include "model/surface_options.hpp"
#include "platform/text.hpp"
#include "ui/theme.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr float COLUMN_X = 62;
constexpr float COLUMN_W = 356;
// The blocks stand at fixed heights with 8 between them: 142 + 50 leads to 200, 200 + 70 to 278,
// 278 + 114 to 400. Making one taller means moving those below it.
constexpr float OPUS_Y = 142;
constexpr float KIND_TABS_Y = 200;
constexpr float GRID_Y = 278;
// Two rows with their gap take 107 of the 114; further rows are reached by scrolling.
constexpr ui::Vec2 GRID{352, 114};
constexpr ui::Vec2 GRID_CELL{164, 51};
constexpr float GRID_GAP = 5;
constexpr float DETAIL_Y = 400;
constexpr float DETAIL_H = 176;

// Takes over the size the label has now, so it must be called after that size is set.
void embolden(ui::Label* label) { label->set_font(gfx::Font::bold_of(label->font().size)); }

// These kinds have their own tabs, so _draw_workshop_parts() leaves them out of the grid.
bool is_main_kind(std::string_view id) {
  return std::find(Campaign::PARTS.begin(), Campaign::PARTS.end(), id) != Campaign::PARTS.end();
}

// Guides get a short caption on their tab and their own text while locked.
bool is_guide(std::string_view id) {
  return std::find(Campaign::GUIDES.begin(), Campaign::GUIDES.end(), id) != Campaign::GUIDES.end();
}

}  // namespace

// ---- workshop page -----------------------------------------------------------------

void Game::_select_workshop_part(const std::string& kind) {
  // Nothing on the page is changed in place: tabs, grid and card all follow this field when the
  // page is drawn again.
  workshop_part = kind;
  _queue_render();
}

void Game::_open_sandbox() {
  // Guards the way in by itself, besides the disabled state of the button.
  if (!progress->has_part(workshop_part)) return;
  _push("sandbox");
}

void Game::_draw_workshop() {
  ui::Control& root = *page_root.get();
  auto* opus = GarageUi::button(root, {COLUMN_X, OPUS_Y, COLUMN_W, 50}, say("opus_magnum"), [this] { _push("opus_magnum"); },
                                GarageUi::TEAL, 21);
  opus->accessibility_name = say("opus_magnum");

  // The tabs divide the column evenly, whatever the number of parts. With seven, a share is 50.86:
  // tabs are 45 wide and the second starts at 113. Rounding keeps them on whole units.
  const float share = COLUMN_W / float(Campaign::PARTS.size());
  for (std::size_t i = 0; i < Campaign::PARTS.size(); ++i) {
    const std::string kind(Campaign::PARTS[i]);
    // Long names don't fit a narrow tab, so these use the "_short" text; tooltip and accessibility
    // name keep the full one.
    const bool shortened = is_guide(kind) || kind == "material_gate";
    const ui::Rect r{std::round(COLUMN_X + share * float(i)), KIND_TABS_Y, std::floor(share - 5), 70};
    // kind is captured by value because it ends with this pass of the loop, while the handler runs
    // later.
    auto* tab = GarageUi::button(root, r, "", [this, kind] { _select_workshop_part(kind); },
                                 kind == workshop_part ? GarageUi::GOLD : GarageUi::PAPER);
    tab->tooltip = say(kind);
    tab->accessibility_name = say(kind);
    GarageUi::part_icon(*tab, {(r.w - 38) / 2, 5, 38, 38}, kind);
    GarageUi::text(*tab, {1, 41, r.w - 2, 28}, say(shortened ? kind + "_short" : kind), 11, GarageUi::INK, true);
  }
  _draw_workshop_parts(GRID_Y);

  // The detail card of the chosen definition.
  auto found = part_definitions.find(workshop_part);
  // A kind without a stored definition gets a minimal one, with itself as id and base, so the rest
  // of the card needs no special case.
  const PartDefinition definition = found != part_definitions.end() && found->second
                                        ? *found->second
                                        : Json::object({{"id", workshop_part}, {"base", workshop_part}});
  const std::string base = json::string_or(definition, "base", workshop_part);
  const bool owned = progress->has_part(workshop_part, &definition);
  const long long unlock = Campaign::threshold(definition);
  const long long completed = json::int_or(progress->profile(), "completed", 0);

  auto* card = GarageUi::panel(root, {COLUMN_X, DETAIL_Y, COLUMN_W, DETAIL_H}, GarageUi::PAPER, 16);
  GarageUi::screws(*card, {0, 0, COLUMN_W, DETAIL_H});
  GarageUi::part_definition_icon(*card, {16, 16, 66, 66}, definition);
  const std::string name = part_name(definition);
  auto* title = GarageUi::text(*card, {94, 10, 246, 30}, name, 20, GarageUi::INK);
  embolden(title);
  title->accessibility_name = name;
  std::string about;
  // Three cases. An owned part shows its note. With a threshold of 12 and 9 levels completed, the
  // text names level 12. With 12 completed and the part still not owned, it says that the part is
  // missing, or that guides are locked.
  if (owned) {
    about = part_note(base);
  } else if (completed < unlock) {
    about = text::fill(say("unlock_level"), {text::format_int(unlock)});
  } else {
    about = say(is_guide(workshop_part) ? "guides_locked" : "missing_part");
  }
  auto* note = GarageUi::text(*card, {94, 40, 248, 56}, about, 14, GarageUi::INK);
  note->set_wrap(true);
  note->accessibility_name = about;
  // Tested on the base, so definitions derived from the spring show the power line too.
  if (owned && base == "spring") {
    GarageUi::text(*card, {94, 96, 248, 22}, text::fill(say("power_max"), {text::format_int(Campaign::UPGRADED_POWER)}),
                   14, GarageUi::RUST);
  }
  auto* sandbox = GarageUi::button(*card, {16, 124, 158, 40}, say("sandbox"), [this] { _open_sandbox(); },
                                   GarageUi::TEAL, 17);
  sandbox->set_disabled(!owned);
  // definition ends with this method but the trial button is pressed later, so its handler shares
  // ownership of a copy.
  const DefinitionRef copy = std::make_shared<const PartDefinition>(definition);
  auto* trial = GarageUi::button(*card, {182, 124, 158, 40}, say("try_part"), [this, copy] { _open_trial(*copy); },
                                 GarageUi::GOLD, 17);
  trial->set_disabled(!owned);

  // 400 + 176 + 8 puts the strip at 584; the material panel below is placed relative to it.
  const float strip_y = DETAIL_Y + DETAIL_H + 8;
  _resource_strip(strip_y);

  // The body material the owned definition is made of.
  const std::string material = json::string_or(definition, "material", "");
  const std::vector<std::string> materials = Catalog::body_materials(base);
  // The panel is left out when the part isn't owned, names no material, or names one that its base
  // doesn't list as a body material.
  if (owned && !material.empty() && std::find(materials.begin(), materials.end(), material) != materials.end()) {
    const SurfaceOption* option = SurfaceOptions::find_material(material);
    const float y = strip_y + 54;
    auto* m = GarageUi::panel(root, {COLUMN_X, y, COLUMN_W, 96}, GarageUi::CREAM, 14);
    GarageUi::surface_icon(*m, {12, 14, 50, 50}, material, "materials");
    const std::string line =
        text::fill("%s · %s", {Catalog::body_material_title(base, language()), SurfaceOptions::material_title(material, language())});
    auto* heading = GarageUi::text(*m, {72, 6, 272, 26}, line, 15, GarageUi::INK);
    embolden(heading);
    heading->accessibility_name = line;
    // Without a matching option the panel still shows icon and heading, just no description.
    if (option) {
      GarageUi::text(*m, {72, 32, 272, 58}, SurfaceOptions::description(*option, language(), base == "boat"), 13,
                     GarageUi::INK)
          ->set_wrap(true);
    }
  }
}

void Game::_draw_workshop_parts(float y) {
  ui::Control& root = *page_root.get();
  std::vector<DefinitionRef> listed;
  // Fan and boat lead the list when they are defined. The loop below skips both ids, so they don't
  // appear a second time among the offers.
  for (std::string_view first : {"fan", "boat"})
    if (auto it = part_definitions.find(std::string(first)); it != part_definitions.end() && it->second)
      listed.push_back(it->second);
  for (const DefinitionRef& d : _offered_definitions()) {
    const std::string id = json::string_or(*d, "id", "");
    if (is_main_kind(id) || id == "fan" || id == "boat") continue;
    listed.push_back(d);
  }
  auto* scroll = root.add<ui::ScrollContainer>(true, false);
  scroll->set_rect({COLUMN_X + (COLUMN_W - GRID.x) / 2, y, GRID.x, GRID.y});
  scroll->dead_zone = 9;
  scroll->accessibility_name = "workshop_parts";
  auto* grid = scroll->add<ui::Control>();
  grid->mouse_filter = ui::MouseFilter::ignore;
  // Rounded up for a last row with one cell: five parts make 3 rows, 3 × 56 − 5 = 163 high, more
  // than the window, so the list scrolls. An empty list gets height 0.
  const std::size_t rows = (listed.size() + 1) / 2;
  const float h = rows ? float(rows) * (GRID_CELL.y + GRID_GAP) - GRID_GAP : 0;
  // The cells are placed by hand, so the grid has to state its own size for the scroll container.
  grid->set_custom_minimum_size({GRID.x, h});
  ui::Handle<ui::Button> chosen;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const PartDefinition& d = *listed[i];
    const std::string id = json::string_or(d, "id", "");
    // Cells fill left to right, then down: index 3 lands in column 1, row 1, at (169, 56).
    const ui::Rect r{float(i % 2) * (GRID_CELL.x + GRID_GAP), float(i / 2) * (GRID_CELL.y + GRID_GAP), GRID_CELL.x,
                     GRID_CELL.y};
    auto* b = GarageUi::button(*grid, r, "", [this, id] { _select_workshop_part(id); },
                               id == workshop_part ? GarageUi::GOLD : GarageUi::PAPER);
    const std::string name = part_name(d);
    b->accessibility_name = name;
    b->tooltip = name;
    GarageUi::part_definition_icon(*b, {6, 6, 39, 39}, d);
    GarageUi::text(*b, {50, 3, r.w - 54, r.h - 6}, name, 14, GarageUi::INK);
    // Stays empty when the chosen part is one of the tabs, and then the list isn't scrolled.
    if (id == workshop_part) chosen = b;
  }
  if (chosen) {
    // Where the chosen button stands is known once the grid is laid out.
    ui::Handle<ui::ScrollContainer> list(scroll);
    if (ui::UiTree* t = tree()) {
      // The page may be drawn anew before this runs, so both controls are reached through handles
      // and checked.
      t->call_deferred([list, chosen] {
        ui::ScrollContainer* s = list.get();
        ui::Button* b = chosen.get();
        if (!s || !b) return;
        // ensure_visible() needs final positions, so the pending layout is done first.
        if (ui::UiTree* tr = s->tree()) tr->update_layout();
        s->ensure_visible(b);
      });
    }
  }
}

// ---- inventory ---------------------------------------------------------------------------

void Game::_draw_inventory() {
  ui::Control& root = *page_root.get();
  const float top = 150;
  _resource_strip(top);
  const float list_y = top + 58;
  auto* scroll = root.add<ui::ScrollContainer>(true, false);
  // The list fills what the screen leaves above the lowest 148 units: with a height of 854 it
  // starts at 208 and is 498 high. On a very low screen the height stops at 0 instead of turning
  // negative.
  scroll->set_rect({(WIDTH - 366) / 2, list_y, 366, std::max(0.0f, height - 148 - list_y)});
  scroll->dead_zone = 9;
  scroll->accessibility_name = "inventory_list";
  auto* cards = scroll->add<ui::VBox>(10);
  cards->mouse_filter = ui::MouseFilter::ignore;
  // Owned surface options come first, in this order of sections, and the parts follow in the same
  // list.
  for (std::string_view section : {"materials", "modifiers", "liquids"}) {
    for (const SurfaceOption& o : CatalogOffers::options(section)) {
      // Options that aren't sold are left out even if the profile has them.
      if (!o.sold() || !progress->has_surface_option(section, o.id)) continue;
      _surface_card(*cards, std::string(section), std::string(o.id), true);
    }
  }
  for (const DefinitionRef& d : _offered_definitions()) {
    const std::string id = json::string_or(*d, "id", "");
    if (!progress->has_part(id, d.get())) continue;
    // A definition without a base counts as its own base. Caption and note come from the base, so
    // variants of one part read alike here.
    const std::string base = json::string_or(*d, "base", id);
    ui::Control* slot = _catalog_card(*cards, 121, 356);
    ui::Button* b = _item_card(0, base, part_note(base), say("owned"), nullptr, slot, 0, 356);
    // The cards only inform: they have no handler and are disabled.
    b->set_disabled(true);
    b->accessibility_name = say(base) + " · " + say("owned");
  }
}

// ---- character upgrade ------------------------------------------------------------------

ui::Control* Game::_character_effects(ui::Control& parent, const ui::Rect& area, const std::string& caption,
                                      long long coin_percent) {
  // Builds a centred row of an optional caption, a coin icon and a percentage. An empty caption
  // adds nothing, so the icon and number stand alone in the middle.
  ui::Control* row = _amount_row(parent, area);
  if (!caption.empty()) _resource_text(*row, caption, 16);
  const std::string percent = text::fill("%d%%", {text::format_int(coin_percent)});
  const float icon = 24;
  // Measured with the same font size as the text below; rounding up and adding 2 keeps the
  // unwrapped number from being cut.
  const float w = std::ceil(ui::text_width(percent, gfx::Font::of(16))) + 2;
  auto* pair = row->add<ui::Control>();
  pair->mouse_filter = ui::MouseFilter::pass;
  // Icon and number form one control of fixed size, so the row moves them together and they share
  // a tooltip.
  pair->set_size({icon + 4 + w, icon});
  GarageUi::resource_icon(*pair, {0, 0, icon, icon}, "coins");
  GarageUi::text(*pair, {icon + 4, 0, w, icon}, percent, 16, GarageUi::INK)->set_wrap(false);
  pair->accessibility_name = say("coins") + " " + percent;
  pair->tooltip = pair->accessibility_name;
  // Centre the row again with the pair in it.
  row->layout();
  return row;
}

// Returns the y at which the caller can go on: 92 further down at the highest tier, otherwise 152,
// which is 8 below the button. Without a parent it draws on the page itself.
float Game::_draw_character_upgrade(float y, ui::Control* parent) {
  ui::Control& host = parent ? *parent : *page_root.get();
  const ProfileRecord& p = progress->profile();
  // The stored level is used as an index into TIERS, so it is forced into range first. Texts count
  // from one: level 0 is shown as tier 1.
  const long long level = std::clamp<long long>(json::int_or(p, "character_level", 0), 0, Economy::TIERS.size() - 1);
  const std::string tier = text::fill(say("character_tier"), {text::format_int(level + 1)});
  auto* heading = GarageUi::text(host, {COLUMN_X, y, COLUMN_W, 28}, tier, 19, GarageUi::INK, true);
  embolden(heading);
  heading->accessibility_name = tier;
  _character_effects(host, {COLUMN_X, y + 30, COLUMN_W, 28}, "", Economy::TIERS[std::size_t(level)].coins);
  // Returns before the next tier is read, as there is none after the last.
  if (level + 1 >= static_cast<long long>(Economy::TIERS.size())) {
    auto* top = GarageUi::text(host, {COLUMN_X, y + 62, COLUMN_W, 26}, say("character_max"), 15, GarageUi::INK, true);
    top->accessibility_name = say("character_max");
    return y + 92;
  }
  const EconomyTier& next = Economy::TIERS[std::size_t(level + 1)];
  _character_effects(host, {COLUMN_X, y + 60, COLUMN_W, 28}, say("character_next"), next.coins);
  const ui::Rect r{COLUMN_X + (COLUMN_W - 280) / 2, y + 94, 280, 50};
  // Created without caption or handler: the row inside carries text and prices, and the handler is
  // connected later because it needs a handle to this very button.
  auto* b = GarageUi::button(host, r, "", nullptr, GarageUi::GOLD, 17);
  ui::Control* row = _amount_row(*b, {0, 0, r.w, r.h});
  _resource_text(*row, say("character_upgrade_action"), 16);
  _resource_amount(*row, "coin", next.price, 16);
  _resource_amount(*row, "bolt", Economy::BOLTS_PER_UPGRADE, 16);
  b->tooltip = text::fill(say("character_effects"), {text::format_int(next.coins)});
  b->accessibility_name =
      text::fill(say("character_upgrade"), {text::format_int(next.price), text::format_int(Economy::BOLTS_PER_UPGRADE)});
  // Both coins and bolts must suffice; an amount absent from the profile counts as 0.
  b->set_disabled(json::int_or(p, "coins", 0) < next.price ||
                  json::int_or(p, "bolts", 0) < Economy::BOLTS_PER_UPGRADE);
  ui::Handle<ui::Button> handle(b);
  b->pressed.connect([this, handle] {
    // The button is looked up before the upgrade and again after it, since it may be gone by
    // either time.
    ui::Button* button = handle.get();
    if (!button || button->disabled()) return;
    // Done once until the page is drawn again, so a second tap cannot ask
    // the store for a step already taken.
    if (_upgrade())
      if (ui::Button* still = handle.get()) still->set_disabled(true);
  });
  return y + 152;
}

bool Game::_upgrade() {
  // On failure the player gets a message, no redraw is queued and the button stays enabled for
  // another try. On success the queued redraw shows the new tier and its prices.
  if (!progress->upgrade_character()) {
    _message(say("profile"), say("save_error"), "workshop");
    return false;
  }
  _queue_render();
  return true;
}

}  // namespace cranklet
