// A play-through from a save with 54 coins and ten levels cleared, tapping
// the real controls: the journey's pages and crates, a campaign level's
// clear, the shop's purchases and the workshop's sandbox; restarted, the
// save holds all of it.
#include <gtest/gtest.h>

#include "game/game_fixture.hpp"
#include "model/campaign.hpp"
#include "platform/text.hpp"
#include "ui/containers.hpp"


namespace cranklet::testing {
namespace {

struct JourneyShopPlay : GameFixture {
  ui::Button* buy_button(const std::string& card) {
    std::function<ui::Button*(ui::Control&)> walk = [&](ui::Control& c) -> ui::Button* {
      if (!c.visible() || c.is_queued_for_free()) return nullptr;
      auto* b = dynamic_cast<ui::Button*>(&c);
      if (b && c.accessibility_description == card && text::starts_with(c.accessible_name(), game->say("buy_action")))
        return b;
      for (std::size_t i = 0; i < c.child_count(); ++i)
        if (ui::Button* hit = walk(*c.child(i))) return hit;
      return nullptr;
    };
    return walk(tree.root());
  }
  long long coins() { return json::int_or(game->progress->profile(), "coins", 0); }
  bool tap_control_named(const std::string& card) {
    ui::Button* b = buy_button(card);
    if (!b) return false;
    const ui::Rect r = b->global_rect();
    tap_at({r.x + r.w / 2, r.y + r.h / 2});
    return true;
  }
};

TEST_F(JourneyShopPlay, FromTenClearedToTheSandbox) {
  open();
  set_profile("completed", 10);
  set_profile("coins", 54);
  ASSERT_TRUE(game->progress->_commit(game->progress->data));

  // The journey opens on page 1; "‹" shows page 0, whose crate 3 opens its lesson.
  ASSERT_TRUE(tap(game->say("play")));
  EXPECT_EQ(game->page, "journey");
  EXPECT_EQ(game->map_page, 1);
  ASSERT_TRUE(tap(game->say("journey_previous_stage")));
  EXPECT_EQ(game->map_page, 0);
  ASSERT_TRUE(tap("3 · " + game->_phrase(3, "title")));
  EXPECT_EQ(game->page, "lesson");
  EXPECT_EQ(game->level_number, 3);
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "journey");
  EXPECT_EQ(game->map_page, 0);

  // The shop's cork costs one coin more than the player has.
  ASSERT_TRUE(tap(game->say("shop")));
  EXPECT_EQ(game->page, "shop");
  ASSERT_TRUE(tap(game->say("materials")));
  const std::string cork = game->surface_option_name("materials", "cork");
  ASSERT_TRUE(buy_button(cork));
  EXPECT_TRUE(buy_button(cork)->disabled());

  // Level 11 from its crate; the field reports a clear, the result card leads on.
  ASSERT_TRUE(tap(game->say("journey")));
  EXPECT_EQ(game->map_page, 1);
  ASSERT_TRUE(tap("11 · " + game->_phrase(11, "title")));
  EXPECT_EQ(game->page, "course");
  ASSERT_TRUE(tap(game->say("objective_build")));
  const long long base = Campaign::budget(Campaign::load_level(11));
  ASSERT_TRUE(game->record_course(11, 10, base, 1));
  field->has_won = true;
  game->show_course_result({0, 200, 480, 500}, game->course_reward, [this] { game->_advance_after_victory(11); },
                           nullptr);
  frame();
  ASSERT_TRUE(tap(game->say("next")));
  EXPECT_EQ(game->page, "course");
  EXPECT_EQ(game->level_number, 12);
  EXPECT_EQ(game->overlay_kind, CardKind::objective);
  ASSERT_TRUE(tap(game->say("objective_build")));
  ASSERT_GE(coins(), 55);

  // The purse opens the shop over the level: cork is bought.
  ASSERT_TRUE(tap(game->say("coins")));
  EXPECT_EQ(game->page, "shop");
  ASSERT_TRUE(buy_button(cork));
  ASSERT_FALSE(buy_button(cork)->disabled());
  const long long before_cork = coins();
  ASSERT_TRUE(tap_control_named(cork));
  EXPECT_TRUE(game->progress->has_surface_option("materials", "cork"));
  EXPECT_EQ(coins(), before_cork - 55);

  // A part, bought from a scrolled list; "try_later" comes back at the same place.
  ASSERT_TRUE(tap(game->say("parts")));
  ui::ScrollContainer* list = game->shop_scroll.get();
  ASSERT_TRUE(list);
  const ui::Rect lr = list->global_rect();
  // Dragged from a card's icon, which lets the press reach the list.
  const ui::Vec2 from{lr.x + 20, lr.y + lr.h - 20};
  tree.feed(ui::InputEvent::mouse_press(from));
  for (int i = 1; i <= 4; ++i) tree.feed(ui::InputEvent::mouse_move({from.x, from.y - 8.0f * float(i)}));
  tree.feed(ui::InputEvent::mouse_release({from.x, from.y - 32}));
  frame();
  const float scrolled = list->scroll().y;
  ASSERT_GT(scrolled, 0);
  ui::Button* part = nullptr;
  std::string part_id;
  for (const DefinitionRef& d : game->_offered_definitions()) {
    ui::Button* b = buy_button(game->part_name(*d));
    if (!b || b->disabled()) continue;
    const ui::Rect r = b->global_rect();
    if (r.y < lr.y || r.bottom() > lr.bottom()) continue;
    part = b;
    part_id = json::string_or(*d, "id", "");
    break;
  }
  ASSERT_TRUE(part) << "no part to buy in view with " << coins() << " coins";
  const ui::Rect pr = part->global_rect();
  tap_at({pr.x + pr.w / 2, pr.y + pr.h / 2});
  EXPECT_TRUE(game->progress->has_part(part_id));
  EXPECT_EQ(game->overlay_kind, CardKind::purchase);
  ASSERT_TRUE(tap(game->say("try_later")));
  EXPECT_EQ(game->overlay_kind, CardKind::none);
  ASSERT_TRUE(game->shop_scroll.get());
  EXPECT_FLOAT_EQ(game->shop_scroll->scroll().y, scrolled);

  // The workshop's sandbox, and Back to the workshop.
  ASSERT_TRUE(tap(game->say("workshop")));
  EXPECT_EQ(game->page, "workshop");
  ASSERT_TRUE(tap(game->say("sandbox")));
  EXPECT_EQ(game->page, "sandbox");
  key(ui::Key::escape);
  EXPECT_EQ(game->page, "workshop");

  // Restarted: the save holds the clear, the coins and both purchases.
  const long long left = coins();
  Progress again(dir.file("save.json"));
  EXPECT_EQ(json::int_or(again.profile(), "completed", 0), 11);
  EXPECT_EQ(json::int_or(again.profile(), "coins", 0), left);
  EXPECT_TRUE(again.has_surface_option("materials", "cork"));
  EXPECT_TRUE(again.has_part(part_id));
}

}  // namespace
}  // namespace cranklet::testing
