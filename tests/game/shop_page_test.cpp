// The shop, its card and resource builders, the character upgrade and the
// workshop and inventory pages, driven through the tree's real router on
// controls found by their accessible names.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "field/garage_ui.hpp"
#include "game/core/pet_care.hpp"
#include "game/game_fixture.hpp"
#include "model/campaign.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "ui/containers.hpp"

namespace cranklet::testing {
namespace {

// Plays the shop, pets and profile pages of a running game as a player would: a test sets profile
// values, opens a page, finds a control, taps it, and reads back the profile, save file, overlay
// or scroll position. The profile is set before the page is opened, because the controls are
// checked as they were built from it. Cards are looked up by their full caption, price included,
// so a wrong price shows up as a missing button. A page change or purchase can replace the
// controls, so pointers are fetched again afterwards.
struct ShopPage : GameFixture {
  // The first visible control, searched as `find` does, that passes the test.
  ui::Control* find_if(const std::function<bool(ui::Control&)>& test, ui::Control* from = nullptr) {
    ui::Control& c = from ? *from : tree.root();
    // A hidden or queued control hides its whole subtree from the search, so the buttons of a page
    // that is waiting to be freed are not found.
    if (!c.visible() || c.is_queued_for_free()) return nullptr;
    if (test(c)) return &c;
    // Children are visited from last to first: three children give 2, 1, 0. The index is tested
    // before it is lowered, so an empty parent skips the loop and the unsigned value is not used
    // after wrapping.
    for (std::size_t i = c.child_count(); i-- > 0;)
      if (ui::Control* hit = find_if(test, c.child(i))) return hit;
    return nullptr;
  }
  // A button by its accessible name and the card's name in its description.
  ui::Button* card_button(const std::string& name, const std::string& description) {
    // Several cards can share a caption such as the same price, so the description decides which
    // one is meant. The predicate accepts only buttons, and a search without a hit stays null
    // through the cast.
    return dynamic_cast<ui::Button*>(find_if([&](ui::Control& c) {
      return dynamic_cast<ui::Button*>(&c) && c.accessible_name() == name && c.accessibility_description == description;
    }));
  }
  void tap_control(ui::Control* c) {
    // A failed assertion leaves only this helper and the calling test runs on, so callers that
    // need the control assert it themselves first.
    ASSERT_TRUE(c);
    const ui::Rect r = c->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
  }
  // The price goes through the game's own phrase and number format, so captions match in whatever
  // language is active.
  std::string buy(long long price) { return text::fill(game->say("buy"), {text::format_int(price)}); }
  long long coins() { return json::int_or(game->progress->profile(), "coins", 0); }
  long long bolts() { return json::int_or(game->progress->profile(), "bolts", 0); }
  // Writes the profile as set, so the file and memory start equal.
  void save() { ASSERT_TRUE(game->progress->_commit(game->progress->data)); }
  // Returns the save as raw text, so even a change of order or spacing counts as a difference. A
  // file that cannot be opened gives an empty string.
  std::string file_text() {
    std::ifstream in(dir.file("save.json"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool message_shows(const std::string& line) {
    // The whole label text must match, and only visible labels count because the search goes
    // through find_if.
    return find_if([&](ui::Control& c) {
             auto* l = dynamic_cast<ui::Label*>(&c);
             return l && l->text() == line;
           }) != nullptr;
  }
  // Asked for anew at each use, since a rebuilt page may hold another scroll container.
  ui::ScrollContainer* list() { return game->shop_scroll.get(); }
  void open_shop(const std::string& section, const std::string& sub = "materials") {
    // Both sections are set before _go, so the page opens on them. The stored scroll offset is
    // left as it was.
    game->shop_section = section;
    game->material_section = sub;
    game->_go("shop");
    frame();
  }
};

TEST_F(ShopPage, CorkWaitsForItsLevelAndItsCoins) {
  open();
  const std::string cork = game->surface_option_name("materials", "cork");
  struct Case {
    long long completed, coins;
    std::string name;
    bool enabled;
  };
  // Each limit is missed by one: 9 clears lock the card although 55 coins would pay for it, 54
  // coins show the price but keep the button disabled, and 10 clears with exactly 55 coins enable
  // it.
  const Case cases[] = {
      {9, 55, cork + " · " + text::fill(game->say("unlock_level"), {"10"}), false},
      {10, 54, buy(55), false},
      {10, 55, buy(55), true},
  };
  for (const Case& c : cases) {
    set_profile("completed", c.completed);
    set_profile("coins", c.coins);
    open_shop("materials");
    ui::Button* b = card_button(c.name, cork);
    ASSERT_TRUE(b) << c.completed << " " << c.coins;
    EXPECT_EQ(b->disabled(), !c.enabled) << c.completed << " " << c.coins;
  }
}

TEST_F(ShopPage, OptionCardsReadTheirRules) {
  open();
  set_profile("completed", 30);
  set_profile("coins", 500);
  // Fibres are stock only: never a price.
  open_shop("materials", "fibers");
  for (const char* fibre : {"thread", "cord", "braid"}) {
    // The caption is the name joined with the stock note, so a fibre offered at a price would not
    // be found and the test would stop here.
    ui::Button* b = card_button(game->surface_option_name("fibers", fibre) + " · " + game->say("stock_material"),
                                game->surface_option_name("fibers", fibre));
    ASSERT_TRUE(b) << fibre;
    EXPECT_TRUE(b->disabled());
  }
  // The tray oil and the oil coating carry different names.
  open_shop("materials", "liquids");
  EXPECT_TRUE(message_shows(game->say("tray_oil")));
  EXPECT_FALSE(message_shows(game->say("oil_coating")));
  open_shop("modifiers");
  EXPECT_TRUE(message_shows(game->say("oil_coating")));
  EXPECT_FALSE(message_shows(game->say("tray_oil")));
  EXPECT_NE(game->say("oil_coating"), game->say("tray_oil"));
}

TEST_F(ShopPage, PartsCostAtLeastTwentyFiveAndFreePartsNeverShowAPrice) {
  open();
  set_profile("completed", 200);
  // Having no coins does not matter here, because the lookup goes by caption and works on disabled
  // buttons too.
  set_profile("coins", 0);
  open_shop("parts");
  // Counts the parts on which the minimum really acts, so the loop cannot pass without having
  // tested it.
  int cheap = 0;
  for (const auto& [id, d] : game->part_definitions) {
    if (!Campaign::purchased_definition(*d)) {
      // The price is worked out for a free part too, only to build the caption that must not
      // appear.
      EXPECT_FALSE(card_button(buy(Campaign::price(*d)), game->part_name(*d))) << id;
      continue;
    }
    const long long points = json::int_or(*d, "points", 0);
    // Five coins a point, but never under 25: 3 points would give 15 and cost 25, 5 points give
    // exactly 25, and 8 points cost 40.
    EXPECT_EQ(Campaign::price(*d), std::max<long long>(25, 5 * points)) << id;
    if (5 * points < 25) ++cheap;
    EXPECT_TRUE(card_button(buy(Campaign::price(*d)), game->part_name(*d))) << id;
  }
  EXPECT_GT(cheap, 0) << "no part below the minimum to check it on";
}

TEST_F(ShopPage, TreatsStopAtTheStockLimit) {
  open();
  set_profile("coins", 1000);
  // The stock is filled before the page is built. With 1000 coins at hand, the price of 16 cannot
  // be what disables the fish.
  game->progress->profile()["pet"]["stock"]["pet_fish"] = PetCare::STOCK_LIMIT;
  open_shop("treats");
  ui::Button* fish = card_button(buy(16), game->say("pet_fish"));
  ui::Button* crunch = card_button(buy(10), game->say("pet_crunch"));
  ASSERT_TRUE(fish && crunch);
  EXPECT_TRUE(fish->disabled());
  EXPECT_FALSE(crunch->disabled());
  tap_control(crunch);
  EXPECT_EQ(game->progress->treat_count("pet_crunch"), 1);
  // One treat at 10 coins leaves 990 of the 1000, so the tap was charged once.
  EXPECT_EQ(coins(), 990);
}

TEST_F(ShopPage, BoltIsSoldFromTheFourthClearForThirty) {
  open();
  const std::string bolt = game->say("bolt");
  set_profile("completed", 3);
  // 100 coins cover the price of 30, so only the missing fourth clear can disable the button.
  set_profile("coins", 100);
  open_shop("resources");
  ui::Button* b = card_button(buy(30), bolt);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->disabled());
  EXPECT_TRUE(message_shows(game->say("bolt_locked")));

  set_profile("completed", 4);
  set_profile("coins", 30);
  open_shop("resources");
  // Opening the shop again may have replaced the card, so the button is looked up afresh.
  b = card_button(buy(30), bolt);
  ASSERT_TRUE(b);
  EXPECT_TRUE(message_shows(game->say("bolt_note")));
  ASSERT_FALSE(b->disabled());
  tap_control(b);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(bolts(), 1);
  // The funds card shows the new balance.
  EXPECT_TRUE(find(game->say("bolts") + " 1"));
}

TEST_F(ShopPage, ASecondTapBeforeTheRebuildBuysNothingAndReportsNothing) {
  open();
  set_profile("completed", 30);
  // 30 coins pay for exactly one bolt. If the second tap reached the purchase, it would fail for
  // lack of coins, and the checks below would see the error.
  set_profile("coins", 30);
  open_shop("resources");
  ui::Button* b = card_button(buy(30), game->say("bolt"));
  ASSERT_TRUE(b);
  // The position is kept as plain numbers, so the second tap needs nothing from the button.
  const ui::Rect r = b->global_rect();
  const ui::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
  // Two taps within one frame: the page is rebuilt only at its end.
  for (int i = 0; i < 2; ++i) {
    tree.feed(ui::InputEvent::mouse_press(p));
    tree.feed(ui::InputEvent::mouse_release(p));
  }
  frame();
  EXPECT_EQ(bolts(), 1);
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_FALSE(message_shows(game->say("save_error")));

  // The same for an option just bought.
  set_profile("coins", 200);
  open_shop("materials");
  b = card_button(buy(55), game->surface_option_name("materials", "cork"));
  ASSERT_TRUE(b);
  const ui::Rect c = b->global_rect();
  for (int i = 0; i < 2; ++i) {
    tree.feed(ui::InputEvent::mouse_press({c.x + 5, c.y + 5}));
    tree.feed(ui::InputEvent::mouse_release({c.x + 5, c.y + 5}));
  }
  frame();
  // 200 less 55 is 145. Here the coins would cover a second purchase, and a double charge would
  // show as 90.
  EXPECT_EQ(coins(), 145);
  EXPECT_FALSE(message_shows(game->say("save_error")));
}

TEST_F(ShopPage, AFailedSaveShowsTheErrorAndChangesNothing) {
  open();
  // Clears, coins and bolts are enough for each purchase in the table, so a refusal can come only
  // from the failed save.
  set_profile("completed", 40);
  set_profile("coins", 1000);
  set_profile("bolts", 2);
  // Their first-visit events are remembered on the way in, not by a purchase.
  for (const char* page : {"shop", "pets"}) {
    game->_go(page);
    frame();
  }
  save();
  const Json before = game->progress->profile();
  // File and memory are compared separately, because a failed purchase could be undone in one and
  // remain in the other.
  const std::string file = file_text();
  // Takes the first part on sale that 40 clears unlock. If there is none, the empty reference is
  // caught by the assertion below.
  const DefinitionRef sold = [&] {
    for (const auto& [id, d] : game->part_definitions)
      if (Campaign::purchased_definition(*d) && Campaign::threshold(*d) <= 40) return d;
    return DefinitionRef();
  }();
  ASSERT_TRUE(sold);
  struct Case {
    std::string name;
    // A callable and not a button, because each row opens its own page and a button found in
    // advance would belong to a page since replaced.
    std::function<ui::Button*()> open_and_find;
    std::string title;
  };
  const Case cases[] = {
      {"part",
       [&] {
         open_shop("parts");
         return card_button(buy(Campaign::price(*sold)), game->part_name(*sold));
       },
       game->say("shop")},
      {"material",
       [&] {
         open_shop("materials");
         return card_button(buy(55), game->surface_option_name("materials", "cork"));
       },
       game->say("shop")},
      {"treat",
       [&] {
         open_shop("treats");
         return card_button(buy(24), game->say("pet_bites"));
       },
       game->say("shop")},
      {"bolt",
       [&] {
         open_shop("resources");
         return card_button(buy(30), game->say("bolt"));
       },
       game->say("shop")},
      {"upgrade",
       [&] {
         game->_go("pets");
         frame();
         // The upgrade block is drawn onto the pets page by hand, and a frame runs before the
         // button is looked up.
         game->_draw_character_upgrade(300);
         frame();
         return button(text::fill(game->say("character_upgrade"), {"120", "1"}));
       },
       game->say("profile")},
  };
  for (const Case& c : cases) {
    ui::Button* b = c.open_and_find();
    ASSERT_TRUE(b) << c.name;
    ASSERT_FALSE(b->disabled()) << c.name;
    {
      // The fault lasts only for this block, so the tap's save fails at its rename step while the
      // closing and opening of pages afterwards works as usual.
      files::FaultInjection fault(files::Step::rename);
      tap_control(b);
    }
    EXPECT_EQ(game->overlay_kind, CardKind::message) << c.name;
    EXPECT_TRUE(message_shows(game->say("save_error"))) << c.name;
    EXPECT_TRUE(message_shows(c.title)) << c.name;
    EXPECT_EQ(game->progress->profile(), before) << c.name;
    EXPECT_EQ(file_text(), file) << c.name;
    // Closes the message so that the next row starts without an overlay and its own message is the
    // one checked.
    game->_back();
    frame();
  }
}

TEST_F(ShopPage, PartPurchaseOffersATrialAndKeepsTheScroll) {
  open();
  set_profile("completed", 200);
  set_profile("coins", 100000);
  open_shop("parts");
  ASSERT_TRUE(list());
  // The last part for sale, with the list scrolled a little past it.
  DefinitionRef last;
  // Each match overwrites the one before, which leaves the last part for sale in the order of the
  // offer. It stands far enough down to need scrolling.
  for (const DefinitionRef& d : game->_offered_definitions())
    if (Campaign::purchased_definition(*d)) last = d;
  ASSERT_TRUE(last);
  ui::Button* b = card_button(buy(Campaign::price(*last)), game->part_name(*last));
  ASSERT_TRUE(b);
  // The button's parent is the card. A card at 600 gives an offset of 630, which puts its first 30
  // units above the top edge.
  list()->set_scroll({0, b->parent()->rect().y + 30});
  // Read back and not assumed, so the later comparisons use the offset the list really took.
  const float scrolled = list()->scroll().y;
  // At offset 0, a kept position could not be told from a reset one.
  ASSERT_GT(scrolled, 0);
  tap_control(b);
  EXPECT_TRUE(game->progress->has_part(json::string_or(*last, "id", "")));
  EXPECT_EQ(game->overlay_kind, CardKind::purchase);
  EXPECT_TRUE(message_shows(game->say("try_title")));
  // The header's purse shows the new balance at once.
  EXPECT_EQ(game->coin_label->text(), text::format_int(coins()));
  // Five digits stand on one line of the purse.
  EXPECT_GE(coins(), 10000);
  EXPECT_EQ(game->coin_label->lines().size(), 1u);
  EXPECT_EQ(game->coin_label->visible_lines(), 1);

  ASSERT_TRUE(tap(game->say("try_later")));
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  ASSERT_TRUE(list());
  EXPECT_FLOAT_EQ(list()->scroll().y, scrolled);

  // Back closes the offer the same way.
  game->_purchase_offer(*last);
  frame();
  ASSERT_EQ(game->overlay_kind, CardKind::purchase);
  key(ui::Key::escape);
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  EXPECT_EQ(game->page, "shop");
  EXPECT_FLOAT_EQ(list()->scroll().y, scrolled);

  // Bought again from a fresh profile state: "try_part" leads to the bench, Back to the shop.
  game->progress->profile()["owned"] = Json::array();
  // The shop is opened after the owned list was emptied, so the part is on sale again and carries
  // its price.
  open_shop("parts");
  b = card_button(buy(Campaign::price(*last)), game->part_name(*last));
  ASSERT_TRUE(b);
  list()->set_scroll({0, b->parent()->rect().y});
  tap_control(b);
  ASSERT_TRUE(tap(game->say("try_part")));
  EXPECT_EQ(game->page, "trial");
  EXPECT_EQ(json::string_or(game->trial_definition, "id", ""), json::string_or(*last, "id", ""));
  game->_back();
  frame();
  EXPECT_EQ(game->page, "shop");
}

TEST_F(ShopPage, SwitchingSectionsStartsAtTheTopAndDragsBuyNothing) {
  open();
  set_profile("completed", 200);
  set_profile("coins", 100000);
  open_shop("materials");
  ASSERT_TRUE(list());
  ui::Button* b = card_button(buy(55), game->surface_option_name("materials", "cork"));
  ASSERT_TRUE(b);
  // A drag that starts on a buy button scrolls the list and buys nothing.
  const ui::Rect r = b->global_rect();
  const ui::Vec2 from{r.x + r.w / 2, r.y + r.h / 2};
  tree.feed(ui::InputEvent::mouse_press(from));
  // Steps 1 to 8 go from 10 to 80 units above the press. The release repeats the last point and
  // adds no movement of its own.
  for (int i = 1; i <= 8; ++i) tree.feed(ui::InputEvent::mouse_move({from.x, from.y - 10.0f * float(i)}));
  tree.feed(ui::InputEvent::mouse_release({from.x, from.y - 80}));
  frame();
  EXPECT_EQ(coins(), 100000);
  EXPECT_FALSE(game->progress->has_surface_option("materials", "cork"));
  EXPECT_GT(list()->scroll().y, 0);

  // A bought option keeps the place; a section switch goes back to the top.
  b = card_button(buy(65), game->surface_option_name("materials", "glass"));
  ASSERT_TRUE(b);
  tap_control(b);
  const float kept = list()->scroll().y;
  EXPECT_GT(kept, 0);
  // The offset the game remembers must agree with the one the list shows, as the next rebuild
  // depends on it.
  EXPECT_FLOAT_EQ(game->shop_scroll_offset, kept);
  ASSERT_TRUE(tap(game->say("liquids")));
  EXPECT_EQ(game->material_section, "liquids");
  EXPECT_FLOAT_EQ(list()->scroll().y, 0);
  ASSERT_TRUE(tap(game->say("standard_materials")));
  EXPECT_FLOAT_EQ(list()->scroll().y, 0);
  ASSERT_TRUE(tap(game->say("parts")));
  EXPECT_EQ(game->shop_section, "parts");
  EXPECT_FLOAT_EQ(game->shop_scroll_offset, 0);
}

TEST_F(ShopPage, TreatShopOpensFromThePetsAndBackReturns) {
  open();
  // An offset left over from an earlier visit. Without it, the check for 0 below would pass even
  // if opening the treats did not reset the scroll.
  game->shop_scroll_offset = 120;
  game->_go("pets");
  frame();
  game->_open_treat_shop();
  frame();
  EXPECT_EQ(game->page, "shop");
  EXPECT_EQ(game->shop_section, "treats");
  ASSERT_TRUE(list());
  EXPECT_FLOAT_EQ(list()->scroll().y, 0);
  ASSERT_TRUE(tap(game->say("back")));
  EXPECT_EQ(game->page, "pets");
}

TEST_F(ShopPage, CatalogTabCaptionsShrinkToFit) {
  open();
  game->_go("pets");
  frame();
  struct Case {
    std::string caption;
    float width;
    float size;
  };
  // The two ends of the range: a short caption in a wide tab keeps size 16, and a long one in a
  // narrow tab goes down to 11.
  const Case cases[] = {{"Parts", 120, 16}, {"Materials and more", 70, 11}};
  for (const Case& c : cases) {
    ui::Button* b = game->_catalog_tab({20, 300, c.width, 45}, c.caption, nullptr, false);
    EXPECT_FLOAT_EQ(b->font().size, c.size) << c.caption;
  }
  // In between: the first size at which the caption fits the tab less 12.
  ui::Button* mid = game->_catalog_tab({20, 360, 90, 45}, "Modifiers!", nullptr, true);
  EXPECT_LE(ui::text_width("Modifiers!", gfx::Font::of(mid->font().size)), 90 - 12);
  // One size larger must exceed the 78 units left of 90, which proves that the caption was not
  // shrunk further than needed. The caption therefore has to be one that does not fit at full
  // size.
  EXPECT_GT(ui::text_width("Modifiers!", gfx::Font::of(mid->font().size + 1)), 90 - 12);
}

TEST_F(ShopPage, ResourceStripAndItemCardStandOnTheirOwn) {
  open();
  set_profile("coins", 54);
  set_profile("bolts", 2);
  game->_go("pets");
  frame();
  ui::Control* strip = game->_resource_strip(400);
  frame();
  // A strip of 332 starting at 74 leaves 74 on the other side of a width of 480, so it stands in
  // the middle.
  EXPECT_EQ(strip->rect().x, 74);
  EXPECT_EQ(strip->rect().w, 332);
  EXPECT_EQ(strip->rect().h, 46);
  ui::Control* c = find(game->say("coins") + " 54");
  ui::Control* b = find(game->say("bolts") + " 2");
  ASSERT_TRUE(c && b);
  // Centred in the strip, coins first.
  const ui::Rect s = strip->global_rect();
  EXPECT_LT(c->global_rect().x, b->global_rect().x);
  // Compares the gaps at both ends, with the coin side starting 28 before its control. In a strip
  // from 74 to 406, a control at 150 leaves 48 on the left, and one ending at 358 leaves 48 on the
  // right. The tolerance of 2.5 allows for small differences in text width.
  EXPECT_NEAR((c->global_rect().x - 28 - s.x) - (s.right() - b->global_rect().right()), 0, 2.5);

  int taps = 0;
  ui::Button* action = game->_item_card(500, "bolt", "note", "Act", [&] { ++taps; });
  frame();
  ASSERT_TRUE(action);
  // The height is that of the card, which is the parent of the returned button.
  EXPECT_EQ(action->parent()->rect().h, 121);
  tap_control(action);
  EXPECT_EQ(taps, 1);
}

TEST_F(ShopPage, CharacterUpgradeNeedsThePriceAndABolt) {
  open();
  const std::string upgrade = text::fill(game->say("character_upgrade"), {"120", "1"});
  // One coin short and then the exact price, with a bolt present both times, so the coins alone
  // decide.
  for (long long c : {119LL, 120LL}) {
    set_profile("coins", c);
    set_profile("bolts", 1);
    set_profile("character_level", 0);
    game->_go("pets");
    frame();
    game->_draw_character_upgrade(300);
    frame();
    ui::Button* b = button(upgrade);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->disabled(), c < 120);
    EXPECT_EQ(b->tooltip, text::fill(game->say("character_effects"), {"110"}));
    EXPECT_TRUE(find(game->say("coins") + " 100%"));
    // The tier shown is the stored level plus one: level 0 reads as tier 1, and level 2 further
    // down as tier 3.
    EXPECT_TRUE(find(text::fill(game->say("character_tier"), {"1"})));
    if (c < 120) continue;
    tap_control(b);
    EXPECT_EQ(json::int_or(game->progress->profile(), "character_level", 0), 1);
    // Price and bolt are used up exactly, 120 less 120 and 1 less 1, so a double charge or a
    // forgotten bolt would show.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(bolts(), 0);
  }
  // The profile page carries the block and the strip.
  set_profile("character_level", 1);
  set_profile("coins", 300);
  set_profile("bolts", 1);
  game->_go("profile");
  frame();
  const std::string second = text::fill(game->say("character_upgrade"), {"300", "1"});
  // Here the page draws the block itself, without the call by hand. The second upgrade costs 300,
  // and the one offered after it 600.
  ASSERT_TRUE(tap(second));
  EXPECT_EQ(json::int_or(game->progress->profile(), "character_level", 0), 2);
  EXPECT_EQ(game->page, "profile");
  EXPECT_TRUE(find(text::fill(game->say("character_tier"), {"3"})));
  EXPECT_TRUE(find(game->say("coins") + " 0"));
  EXPECT_TRUE(find(text::fill(game->say("character_upgrade"), {"600", "1"})));
  // The top tier: its own line and no button.
  set_profile("character_level", 3);
  // Plenty of coins and bolts, so a missing button cannot be put down to lack of funds.
  set_profile("coins", 10000);
  set_profile("bolts", 5);
  game->_go("pets");
  frame();
  game->_draw_character_upgrade(300);
  frame();
  EXPECT_TRUE(find(game->say("character_max")));
  EXPECT_TRUE(find(game->say("coins") + " 145%"));
  // At the top tier there is no upgrade caption to search for, so the button is looked for by its
  // width of 280.
  EXPECT_FALSE(find_if([](ui::Control& c) { return dynamic_cast<ui::Button*>(&c) && c.rect().w == 280; }));
}

}  // namespace
}  // namespace cranklet::testing
