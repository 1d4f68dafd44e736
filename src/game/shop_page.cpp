// The shop page and the card and resource builders it lends to the
// workshop, inventory and profile pages: tabs, the scrolling list, the part,
// option, bolt, funds and treat cards, the purchases and the offer to try a
// part just bought.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/core/pet_care.hpp"
#include "game/core/strings.hpp"
#include "game/game.hpp"
#include "game/pet_icon.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/catalog_offers.hpp"
#include "platform/text.hpp"
#include "ui/theme.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr float TABS_Y = 140;
constexpr float TAB_HEIGHT = 45;
// Works out at 190, five below the bottom edge of the main tabs (140 + 45).
constexpr float MATERIAL_TABS_Y = TABS_Y + TAB_HEIGHT + 5;
constexpr float INVENTORY_BUTTON_OFFSET = 194;
constexpr float CARD_WIDTH = 330;
constexpr float LIST_INSET = 7;
constexpr float LIST_DEAD_ZONE = 9;
constexpr float CARD_GAP = 7;
constexpr float ROW_SPACING = 15;
constexpr float PAIR_GAP = 4;

// Keeps the size the label already has, so the label must be made at its final size first.
void embolden(ui::Label* label) { label->set_font(gfx::Font::bold_of(label->font().size)); }

// A row whose items stand centred side by side, ROW_SPACING apart; each item
// keeps the size it was made with.
class AmountRow : public ui::Control {
 public:
  // _purchase_price lays such a row over the face of a button, so the row must leave the pointer
  // to the button beneath.
  AmountRow() { mouse_filter = ui::MouseFilter::ignore; }
  void layout() override { centre(); }
  void on_resized() override { centre(); }
  // Moves the children without resizing them. In a row 330 wide, items of 40 and 60 total 115 with
  // the gap, so they start at 108 and 163. When the items are wider than the row, x turns negative
  // and they spill over both edges alike. Adding a child does not call this by itself here, so the
  // builders below call it after each item.
  void centre() {
    float total = 0;
    for (std::size_t i = 0; i < child_count(); ++i) total += child(i)->size().x + (i ? ROW_SPACING : 0);
    float x = std::round((size().x - total) / 2);
    for (std::size_t i = 0; i < child_count(); ++i) {
      ui::Control* c = child(i);
      c->set_position({x, std::round((size().y - c->size().y) / 2)});
      x += c->size().x + ROW_SPACING;
    }
  }
};

// A flat slot of a fixed size in a list.
ui::Control* slot(ui::Control& cards, float w, float h) {
  auto* c = cards.add<ui::Control>();
  c->mouse_filter = ui::MouseFilter::ignore;
  c->set_custom_minimum_size({w, h});
  c->set_size({w, h});
  c->align_h = ui::Align::begin;
  return c;
}

// Rounds the width up and adds two units of slack for a one-line label. It measures the regular
// face, so a caption that is emboldened afterwards can need more room than this.
float caption_width(const std::string& caption, float size) {
  return std::ceil(ui::text_width(caption, gfx::Font::of(size))) + 2;
}

// A caption that shrinks, from its size down to 11, until it fits the button.
void fit_caption(ui::Button& b, float size) {
  while (size > 11 && ui::text_width(b.text(), gfx::Font::of(size)) > b.size().x - 12) size -= 1;
  // Twelve units of the width stay free, so a button 168 wide offers its caption 156. At 11 the
  // shrinking stops even if the text is still too wide. An empty caption keeps the starting size.
  b.set_font(gfx::Font::of(size));
}

// Disables the button once its purchase is done, so a second tap before the
// page is rebuilt cannot ask the store again.
std::function<void()> once_bought(ui::Button* b, std::function<bool()> buy) {
  // The callback may run when the button no longer exists, so it holds a handle and looks the
  // button up on each press.
  ui::Handle<ui::Button> handle(b);
  return [handle, buy = std::move(buy)] {
    ui::Button* button = handle.get();
    if (!button || button->disabled()) return;
    // The purchase may change the page, so the handle is read again before the button is touched.
    // When buy returns false the button stays enabled and the player can try again.
    if (buy())
      if (ui::Button* still = handle.get()) still->set_disabled(true);
  };
}

// The dark veil under a modal card; it takes every pointer event beneath.
class Veil : public ui::Control {
 public:
  Veil() { mouse_filter = ui::MouseFilter::stop; }
  void draw(gfx::Canvas& canvas) override {
    canvas.draw_rect({0, 0, size().x, size().y}, tinted(gfx::Color{0.09f, 0.05f, 0.03f, 0.66f}));
  }
};

}  // namespace

// ---- resource rows ------------------------------------------------------------------

ui::Control* Game::_amount_row(ui::Control& parent, const ui::Rect& area) {
  // The row starts empty. Items added through _resource_amount and _resource_text centre it again
  // each time.
  auto* row = parent.add<AmountRow>();
  row->set_rect(area);
  return row;
}

ui::Label* Game::_resource_amount(ui::Control& row, std::string_view kind, long long amount, float font_size) {
  // The icon is a little taller than the text. At size 15 it is 23 wide, and a number measuring
  // 28.3 gets a label of 31, which makes the pair 23 + 4 + 31 = 58.
  const float icon = font_size + 8;
  const std::string number = text::format_int(amount);
  const float w = caption_width(number, font_size);
  auto* pair = row.add<ui::Control>();
  pair->mouse_filter = ui::MouseFilter::ignore;
  pair->set_size({icon + PAIR_GAP + w, icon});
  // The icon is looked up as "coins" but as plain "bolt", while the spoken word below uses the
  // plural for both. The two mappings must stay separate.
  GarageUi::resource_icon(*pair, {0, 0, icon, icon}, kind == "coin" ? "coins" : kind);
  auto* label = GarageUi::text(*pair, {icon + PAIR_GAP, 0, w, icon}, number, font_size, GarageUi::INK);
  label->set_wrap(false);
  const std::string word = kind == "coin" ? "coins" : kind == "bolt" ? "bolts" : std::string(kind);
  // The label shows only the number, so the accessible name adds which resource it counts.
  label->accessibility_name = say(word) + " " + number;
  // The new pair still stands at the row's origin and has changed the total width, so everything
  // is placed again. A host of another type is left as it is.
  if (auto* r = dynamic_cast<AmountRow*>(&row)) r->centre();
  return label;
}

ui::Label* Game::_resource_text(ui::Control& row, const std::string& caption, float font_size) {
  // The same height as the icon pairs of that font size, so caption and amounts line up when
  // centred.
  const float h = font_size + 8;
  auto* label = GarageUi::text(row, {0, 0, caption_width(caption, font_size), h}, caption, font_size, GarageUi::INK);
  label->set_wrap(false);
  if (auto* r = dynamic_cast<AmountRow*>(&row)) r->centre();
  return label;
}

ui::Control* Game::_resource_row(ui::Control& parent, const ui::Rect& area, const std::string& caption,
                                 long long coins, long long bolts, float font_size) {
  ui::Control* row = _amount_row(parent, area);
  if (!caption.empty()) _resource_text(*row, caption, font_size);
  _resource_amount(*row, "coin", coins, font_size);
  // A negative count leaves the bolts out altogether, whereas zero is shown as an amount.
  if (bolts >= 0) _resource_amount(*row, "bolt", bolts, font_size);
  return row;
}

ui::Control* Game::_resource_strip(float y) {
  const ProfileRecord& p = progress->profile();
  auto* strip = GarageUi::panel(*page_root.get(), {74, y, 332, 46}, GarageUi::CREAM, 12);
  _resource_row(*strip, {0, 0, 332, 46}, "", json::int_or(p, "coins", 0), json::int_or(p, "bolts", 0));
  return strip;
}

void Game::_purchase_price(ui::Button& button, long long price) {
  const std::string amount = text::format_int(price);
  // The caption is drawn by the row added below, so the button's own text must be empty or the two
  // would overlap. The tooltip and accessible name carry the full phrase with the price instead.
  button.set_text("");
  button.tooltip = text::fill(say("buy"), {amount});
  button.accessibility_name = button.tooltip;
  // The row takes the button's size at this moment, so the button needs its final rectangle before
  // this call. Each call adds another row, so call it once per button.
  ui::Control* row = _amount_row(button, {0, 0, button.size().x, button.size().y});
  _resource_text(*row, say("buy_action"), 15);
  _resource_amount(*row, "coin", price, 15);
}

// ---- tabs ------------------------------------------------------------------------------

ui::Button* Game::_catalog_tab(const ui::Rect& area, const std::string& caption, std::function<void()> action,
                               bool active) {
  // Follows the same shrinking rule as fit_caption, but works from the area because the size is
  // needed before the button exists. A tab 115 wide leaves 103 for its caption.
  float size = 16;
  while (size > 11 && ui::text_width(caption, gfx::Font::of(size)) > area.w - 12) size -= 1;
  auto* b = GarageUi::button(*page_root.get(), area, caption, std::move(action), active ? GarageUi::GOLD : GarageUi::PAPER,
                             size, 12);
  b->accessibility_name = caption;
  return b;
}

void Game::_select_shop_section(const std::string& section) {
  // Tapping the open tab again keeps the scroll position and avoids a rebuild.
  if (section == shop_section) return;
  shop_section = section;
  // The offset belongs to the list being left and would put the new one at an arbitrary place.
  shop_scroll_offset = 0;
  _queue_render();
}

void Game::_select_material_section(const std::string& section) {
  if (section == material_section) return;
  material_section = section;
  shop_scroll_offset = 0;
  _queue_render();
}

void Game::_open_treat_shop() {
  // Set directly, because _select_shop_section returns early when treats are already chosen and
  // never pushes the page.
  shop_section = "treats";
  shop_scroll_offset = 0;
  _push("shop");
}

void Game::_draw_material_tabs(float y) {
  // Three tabs of 115 at a step of 120 span 355. Another entry in MATERIAL_TABS would put the row
  // off centre unless this sum changes too.
  float x = (WIDTH - (120 * 2 + 115)) / 2;
  for (const SubTab& tab : MATERIAL_TABS) {
    // The press handler outlives this loop, so it captures its own copy of the section name.
    const std::string section(tab.section);
    _catalog_tab({std::round(x), y, 115, 43}, say(tab.caption), [this, section] { _select_material_section(section); },
                 section == material_section);
    x += 120;
  }
}

// ---- the page --------------------------------------------------------------------------

void Game::_draw_shop() {
  // Forgets the list of the previous drawing, and _shop_list sets the handle anew further down.
  shop_scroll.reset();
  float x = 20;
  for (const Tab& tab : SHOP_TABS) {
    const std::string section(tab.name);
    _catalog_tab({x, TABS_Y, tab.width, TAB_HEIGHT}, say(section), [this, section] { _select_shop_section(section); },
                 section == shop_section);
    x += tab.width + 4;
  }
  // The list begins at 191, or at 239 when the second row of tabs is shown.
  float top = TABS_Y + TAB_HEIGHT + 6;
  if (shop_section == "materials") {
    _draw_material_tabs(MATERIAL_TABS_Y);
    top = MATERIAL_TABS_Y + 43 + 6;
  }
  // The button hangs from the bottom of the page and the list fills what is left above it. With a
  // height of 800 the button stands at 606 and the list ends at 594, so it is 403 tall below one
  // row of tabs and 355 below two.
  const float button_y = height - INVENTORY_BUTTON_OFFSET;
  auto* inventory = GarageUi::button(*page_root.get(), {140, button_y, 200, 44}, say("inventory"),
                                     [this] { _push("inventory"); }, GarageUi::CREAM, 18);
  inventory->accessibility_name = say("inventory");

  ui::Control* cards = _shop_list({62, top, 356, button_y - 12 - top});
  if (shop_section == "parts") {
    _draw_shop_parts(*cards);
  } else if (shop_section == "resources") {
    _draw_shop_resources(*cards);
  } else if (shop_section == "treats") {
    _draw_shop_treats(*cards);
  } else if (shop_section == "materials") {
    // The main section only says that materials are open, and material_section picks which group
    // of them is listed.
    _draw_shop_options(*cards, material_section);
  } else {
    // Any section name not matched above ends here, so a new tab needs its own branch or it will
    // list modifiers.
    _draw_shop_options(*cards, "modifiers");
  }
  if (shop_scroll_offset > 0) {
    // The list only knows its range once laid out: at the end of the frame.
    ui::Handle<ui::ScrollContainer> list = shop_scroll;
    // Copied now, so the deferred call uses the position this drawing asked for even if the field
    // changes before it runs.
    const float offset = shop_scroll_offset;
    if (ui::UiTree* t = tree()) {
      t->call_deferred([list, offset] {
        // Another rebuild may have removed the list before the deferred call runs.
        ui::ScrollContainer* s = list.get();
        if (!s) return;
        // Must come before set_scroll, since the range is unknown until the cards have been laid
        // out.
        if (ui::UiTree* tr = s->tree()) tr->update_layout();
        s->set_scroll({0, offset});
      });
    }
  }
}

ui::Control* Game::_shop_list(const ui::Rect& area) {
  // The list stands over the panel, not in it: a panel lays out a single
  // child over its whole face.
  GarageUi::panel(*page_root.get(), area, GarageUi::WOOD, 14);
  auto* scroll = page_root->add<ui::ScrollContainer>(true, false);
  // The inset takes seven from each side, so an area 356 wide leaves 342 for cards of 330. The
  // lower bound of zero stops a very short page from giving a negative size.
  scroll->set_rect({area.x + LIST_INSET, area.y + LIST_INSET, std::max(0.0f, area.w - 2 * LIST_INSET),
                    std::max(0.0f, area.h - 2 * LIST_INSET)});
  scroll->dead_zone = LIST_DEAD_ZONE;
  scroll->accessibility_name = "shop_list";
  auto* cards = scroll->add<ui::VBox>(CARD_GAP);
  cards->mouse_filter = ui::MouseFilter::ignore;
  // Lets _remember_shop_scroll and the deferred restore reach the container, since the caller only
  // receives the box of cards.
  shop_scroll = scroll;
  return cards;
}

ui::Control* Game::_catalog_card(ui::Control& cards, float card_height, float width) {
  // Gives only an empty slot of the right size. The caller draws the panel and the contents into
  // it.
  return slot(cards, width, card_height);
}

void Game::_remember_shop_scroll() {
  // Call this before a rebuild, because _draw_shop resets the handle and then restores from the
  // stored offset. Without a live list the old offset stays.
  if (ui::ScrollContainer* s = shop_scroll.get()) shop_scroll_offset = s->scroll().y;
}

std::vector<DefinitionRef> Game::_offered_definitions() const {
  std::vector<DefinitionRef> out;
  for (const auto& [id, definition] : part_definitions)
    if (definition) out.push_back(definition);
  return out;
}

// ---- cards -------------------------------------------------------------------------------

void Game::_draw_shop_parts(ui::Control& cards) {
  const std::vector<DefinitionRef> offered = _offered_definitions();
  // Two passes put the parts for sale first and keep the given order within each group. If only B
  // and D of A, B, C, D are sold, the cards run B, D, A, C.
  for (bool sold : {true, false})
    for (const DefinitionRef& d : offered)
      if (Campaign::purchased_definition(*d) == sold) _shop_part(cards, *d);
}

void Game::_shop_part(ui::Control& cards, const PartDefinition& definition) {
  ui::Control* card = _catalog_card(cards, 90);
  GarageUi::panel(*card, {0, 0, CARD_WIDTH, 90}, GarageUi::PAPER, 14);
  GarageUi::part_definition_icon(*card, {12, 13, 64, 64}, definition);
  const std::string name = part_name(definition);
  embolden(GarageUi::text(*card, {86, 8, 232, 36}, name, 18, GarageUi::INK));

  const std::string id = json::string_or(definition, "id", "");
  const long long unlock = Campaign::threshold(definition);
  const long long completed = json::int_or(progress->profile(), "completed", 0);
  const long long price = Campaign::price(definition);
  const ui::Rect button_rect{86, 46, 232, 36};
  auto* b = GarageUi::button(*card, button_rect, "", nullptr, GarageUi::GOLD, 15);
  b->accessibility_description = name;
  // The order of these cases matters. An owned part says so whatever the level, and a locked one
  // names its level however many coins there are. The threshold itself counts as reached, so 6
  // completed levels open a part with threshold 6.
  if (progress->has_part(id, &definition)) {
    b->set_text(say("owned"));
    b->set_disabled(true);
  } else if (completed < unlock) {
    b->set_text(text::fill(say("unlock_level"), {text::format_int(unlock)}));
    b->set_disabled(true);
  } else if (Campaign::purchased_definition(definition)) {
    _purchase_price(*b, price);
    // Having exactly the price is enough to buy.
    b->set_disabled(json::int_or(progress->profile(), "coins", 0) < price);
  } else {
    b->set_text(say("missing_part"));
    b->set_disabled(true);
  }
  fit_caption(*b, 15);
  // _purchase_price has already named the button in the buying case. The other states get the
  // part's name joined to the caption.
  if (b->accessibility_name.empty()) b->accessibility_name = name + " · " + b->text();
  // The press comes after this function has returned, so the handler owns a copy rather than
  // relying on the caller's reference.
  const DefinitionRef copy = std::make_shared<const PartDefinition>(definition);
  b->pressed.connect(once_bought(b, [this, copy] { return _buy_part(*copy); }));
}

std::string Game::_material_fit(std::string_view section, std::string_view id) const {
  std::vector<std::string> roles;
  const auto among = [&](const auto& list) { return std::find(list.begin(), list.end(), id) != list.end(); };
  if (section == "materials") {
    // The id counts only in this section, and one material may appear in several lists and collect
    // several roles. In the other sections the role is the same for every id.
    if (among(Catalog::CARGO_MATERIALS)) roles.push_back(say("material_fits_cargo"));
    if (among(Catalog::SURFACE_MATERIALS)) roles.push_back(say("material_fits_surfaces"));
    if (among(Catalog::HULL_MATERIALS)) roles.push_back(say("material_fits_hulls"));
  } else if (section == "fibers") {
    roles.push_back(say("material_fits_ropes"));
  } else if (section == "liquids") {
    roles.push_back(say("material_fits_trays"));
  } else if (section == "modifiers") {
    roles.push_back(say("material_fits_coating"));
  }
  std::string joined;
  // The separator goes before each role but the first. An unknown section yields no roles and
  // fills the phrase with nothing.
  for (const std::string& r : roles) joined += (joined.empty() ? "" : ", ") + r;
  return text::fill(say("material_fits"), {joined});
}

void Game::_surface_card(ui::Control& cards, const std::string& section, const std::string& id, bool inventory) {
  const SurfaceOption* option = CatalogOffers::find(section, id);
  // An id the catalog does not offer leaves no card and no gap in the list.
  if (!option) return;
  const bool material = section == "materials";
  // Materials need one more line, for their figures. It runs from 114 to 134, just where the
  // button begins on a card of 172 (172 - 38).
  const float h = 148 + (material ? 24 : 0);
  const float w = inventory ? 356 : CARD_WIDTH;
  ui::Control* card = _catalog_card(cards, h, w);
  GarageUi::panel(*card, {0, 0, w, h}, GarageUi::PAPER, 14);
  GarageUi::surface_icon(*card, {12, 12, 58, 58}, id, section);
  const std::string name = surface_option_name(section, id);
  embolden(GarageUi::text(*card, {80, 8, w - 92, 26}, name, 18, GarageUi::INK));
  auto* about = GarageUi::text(*card, {80, 34, w - 92, 56}, SurfaceOptions::description(*option, language()), 13,
                               GarageUi::INK);
  about->set_wrap(true);
  GarageUi::text(*card, {14, 92, w - 28, 20}, _material_fit(section, id), 13, GarageUi::RUST);
  if (material) {
    // Density keeps two decimals, while friction and bounce are shown as whole hundredths, so a
    // friction of 0.456 reads 46.
    GarageUi::text(*card, {14, 114, w - 28, 20},
                   text::fill(say("material_stats"), {text::format_fixed(option->density, 2),
                                                      text::format_int(std::llround(option->friction * 100)),
                                                      text::format_int(std::llround(option->bounce * 100))}),
                   13, GarageUi::INK);
  }
  const long long completed = json::int_or(progress->profile(), "completed", 0);
  std::string caption;
  bool price_row = false;
  // The level is tested first, so a locked option never shows a price. The last case is an
  // unlocked option that is not sold at all.
  if (completed < option->unlock_level()) {
    caption = text::fill(say("unlock_level"), {text::format_int(option->unlock_level())});
  } else if (option->sold() && !progress->has_surface_option(section, id)) {
    // Only the shop draws the price with its coin icon. The inventory shows the same offer as
    // plain text.
    price_row = !inventory;
    caption = text::fill(say("buy"), {text::format_int(*option->price)});
  } else if (option->sold()) {
    caption = say("owned");
  } else {
    caption = say("stock_material");
  }
  if (inventory) {
    auto* l = GarageUi::text(*card, {w - 190, h - 40, 176, 32}, caption, 15, GarageUi::INK);
    l->h_align = ui::HAlign::right;
    // Inventory cards end here with a label and no button, so nothing can be bought from them.
    return;
  }
  auto* b = GarageUi::button(*card, {w - 182, h - 38, 168, 30}, caption, nullptr, GarageUi::GOLD, 15);
  if (price_row) {
    // The price may be read because price_row is set only in the branch for sold options.
    _purchase_price(*b, *option->price);
    b->set_disabled(!progress->can_buy_surface_option(section, id));
  } else {
    b->set_disabled(true);
    b->accessibility_name = name + " · " + caption;
    fit_caption(*b, 15);
  }
  b->accessibility_description = name;
  // Section and id are captured by value, and the purchase looks the option up by them when
  // pressed.
  b->pressed.connect(once_bought(b, [this, section, id] { return _buy_surface(section, id); }));
}

void Game::_draw_shop_options(ui::Control& cards, const std::string& section) {
  const auto options = CatalogOffers::options(section);
  // Priced options come first, as with the parts.
  for (bool priced : {true, false})
    for (const SurfaceOption& o : options)
      if (o.sold() == priced) _surface_card(cards, section, std::string(o.id));
}

void Game::_draw_shop_resources(ui::Control& cards) {
  const ProfileRecord& p = progress->profile();
  const bool open = json::int_or(p, "completed", 0) >= Progress::MIN_BOLT_LEVELS;
  ui::Control* card = _catalog_card(cards, 121);
  // The card is made without caption or callback, since the price row and the guarded purchase are
  // attached afterwards. Its 121 height matches the slot.
  ui::Button* b = _item_card(0, "bolt", say(open ? "bolt_note" : "bolt_locked"), "", nullptr, card, 0, CARD_WIDTH);
  _purchase_price(*b, Campaign::BOLT_COST);
  // Reaching the required level and having the coins are both needed. The note on the card
  // explains only the level.
  b->set_disabled(!open || json::int_or(p, "coins", 0) < Campaign::BOLT_COST);
  b->pressed.connect(once_bought(b, [this] { return _buy_bolt(); }));

  ui::Control* funds = _catalog_card(cards, 45);
  GarageUi::panel(*funds, {0, 0, CARD_WIDTH, 45}, GarageUi::CREAM, 12);
  _resource_row(*funds, {0, 0, CARD_WIDTH, 45}, "", json::int_or(p, "coins", 0), json::int_or(p, "bolts", 0));
}

void Game::_draw_shop_treats(ui::Control& cards) {
  for (const Treat& treat : PetCare::TREATS) {
    const std::string id(treat.id);
    ui::Control* card = _catalog_card(cards, 106);
    GarageUi::panel(*card, {0, 0, CARD_WIDTH, 106}, GarageUi::PAPER, 14);
    PetIcon::place(*card, {12, 18, 64, 64}, id);
    embolden(GarageUi::text(*card, {86, 8, 232, 28}, say(id), 18, GarageUi::INK));
    // The count is read while drawing, so it changes only when the page is rebuilt, which
    // _buy_treat requests.
    GarageUi::text(*card, {86, 34, 232, 22}, text::fill(say("pet_stock"), {text::format_int(progress->treat_count(id))}),
                   14, GarageUi::INK);
    auto* b = GarageUi::button(*card, {150, 62, 168, 36}, "", nullptr, GarageUi::GOLD, 15);
    _purchase_price(*b, treat.price);
    b->accessibility_description = say(id);
    b->set_disabled(!progress->can_buy_treat(id));
    b->pressed.connect(once_bought(b, [this, id] { return _buy_treat(id); }));
  }
}

ui::Button* Game::_item_card(float y, std::string_view kind, const std::string& note, const std::string& action,
                             std::function<void()> callback, ui::Control* parent, float x, float width) {
  // Without a parent, x and y are page coordinates. With one, they are relative to that parent.
  ui::Control& host = parent ? *parent : *page_root.get();
  auto* card = GarageUi::panel(host, {x, y, width, 121}, GarageUi::PAPER, 14);
  GarageUi::screws(*card, {0, 0, width, 121});
  GarageUi::part_icon(*card, {18, 22, 72, 72}, kind);
  embolden(GarageUi::text(*card, {102, 10, width - 118, 28}, say(kind), 19, GarageUi::INK));
  auto* about = GarageUi::text(*card, {102, 38, width - 118, 38}, note, 13, GarageUi::INK);
  about->set_wrap(true);
  // Placed from the right edge, leaving 16 free. On a card 330 wide it spans 144 to 314.
  auto* b = GarageUi::button(*card, {width - 186, 78, 170, 34}, action, std::move(callback), GarageUi::GOLD, 15);
  b->accessibility_description = say(kind);
  return b;
}

// ---- purchases -------------------------------------------------------------------------------

namespace {
constexpr std::string_view SHOP_ICON = "shop";
}

bool Game::_buy_part(const PartDefinition& definition) {
  // The same message covers every refusal by the store, and returning false keeps the button
  // usable.
  if (!progress->buy_part(definition)) {
    _message(say("shop"), say("save_error"), SHOP_ICON);
    return false;
  }
  // The offer must follow the purchase, because it shows the remaining coins. It also leaves the
  // page standing beneath it, so once_bought still finds its button and disables it.
  _purchase_offer(definition);
  return true;
}

bool Game::_buy_surface(const std::string& section, const std::string& id) {
  if (!progress->buy_surface_option(section, id)) {
    _message(say("shop"), say("save_error"), SHOP_ICON);
    return false;
  }
  // The position has to be saved before the rebuild replaces the list.
  _remember_shop_scroll();
  _queue_render();
  return true;
}

bool Game::_buy_treat(const std::string& id) {
  if (!progress->buy_treat(id)) {
    _message(say("shop"), say("save_error"), SHOP_ICON);
    return false;
  }
  _remember_shop_scroll();
  _queue_render();
  return true;
}

bool Game::_buy_bolt() {
  if (!progress->buy_bolt()) {
    _message(say("shop"), say("save_error"), SHOP_ICON);
    return false;
  }
  // The resources list holds two cards, 121 + 7 + 45 = 173 tall, and no scroll position is stored
  // for it.
  _queue_render();
  return true;
}

void Game::_purchase_offer(const PartDefinition& definition) {
  _remember_shop_scroll();
  // The page is not rebuilt while the offer is open, so the coin total is corrected in place.
  if (ui::Label* coins = coin_label.get()) coins->set_text(text::format_int(json::int_or(progress->profile(), "coins", 0)));
  ui::Control* root = page_root.get();
  if (!root) return;
  auto* layer = root->add<Veil>();
  layer->set_rect({0, 0, WIDTH, height});
  // Centred by half its height of 328, so on a page 800 tall the card starts at 236.
  const ui::Rect r{40, std::round(height / 2 - 164), 400, 328};
  auto* card = GarageUi::panel(*layer, r, GarageUi::WOOD, 18);
  GarageUi::panel(*card, {12, 12, r.w - 24, r.h - 24}, GarageUi::PAPER, 12);
  GarageUi::screws(*card, {0, 0, r.w, r.h});
  embolden(GarageUi::text(*card, {24, 22, r.w - 48, 34}, say("try_title"), 24, GarageUi::INK, true));
  GarageUi::part_definition_icon(*card, {(r.w - 92) / 2, 62, 92, 92}, definition);
  embolden(GarageUi::text(*card, {24, 158, r.w - 48, 28}, part_name(definition), 19, GarageUi::INK, true));
  GarageUi::text(*card, {32, 188, r.w - 64, 52}, say("try_prompt"), 15, GarageUi::INK, true)->set_wrap(true);
  // Declining rebuilds the shop, which brings the list back to the stored offset and shows the
  // part as owned.
  GarageUi::button(*card, {28, 252, 160, 50}, say("try_later"), [this] { _queue_render(); }, GarageUi::CREAM, 18);
  // Keeps the definition alive for the trial button after the purchase call has returned.
  const DefinitionRef copy = std::make_shared<const PartDefinition>(definition);
  GarageUi::button(*card, {r.w - 188, 252, 160, 50}, say("try_part"), [this, copy] { _open_trial(*copy); },
                   GarageUi::GOLD, 18);
  _set_overlay(layer, CardKind::purchase);
}

void Game::_open_trial(const PartDefinition& definition) {
  const std::string id = json::string_or(definition, "id", "");
  // A trial opens only for a part with an id that the profile owns. Otherwise the press does
  // nothing.
  if (id.empty() || !progress->has_part(id, &definition)) return;
  // Stored before the push, so the definition is in place when the trial page is opened.
  trial_definition = definition;
  _push("trial");
}

}  // namespace cranklet
