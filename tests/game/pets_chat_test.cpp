// The pets page on a fake clock, the stage's formulas, the chat pages and
// the community page with a recording opener and clipboard.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/recording_canvas.hpp"
#include "game/chat_examples.hpp"
#include "game/core/pet_care.hpp"
#include "game/developer_contact.hpp"
#include "game/game_fixture.hpp"
#include "game/pet_room.hpp"
#include "model/story_data.hpp"
#include "ui/services.hpp"
#include "ui/tree.hpp"

namespace cranklet::testing {
namespace {

// Drives the pets page, the chats, the network picture and the community page through the router,
// and checks the pet stage, the chat examples and the contact helpers by direct calls. Each page
// test calls open() first, puts its hooks or profile values on the game, and only then goes to the
// page, so that the page is built with them. Time comes from a clock the test can set, and links
// and copied text end in vectors instead of leaving the process. Saved state is read back from the
// profile, next to what the page shows.
constexpr double DAY = 86400;

struct Pets : GameFixture {
  // One hour into day 20000. The day number is the whole part of now / 86400, here 20000.04, so
  // the extra hour must not change it.
  double now = 20000 * DAY + 3600;
  void open_pets(int crunchies = 0) {
    open();
    // The hook reads the member at each call, so a test moves the page's time just by assigning
    // `now`.
    game->pet_clock = [this] { return now; };
    set_profile("coins", 1000);
    // A failed ASSERT leaves only this helper, not the test that called it; the tests then go on
    // without the page.
    for (int i = 0; i < crunchies; ++i) ASSERT_TRUE(game->progress->buy_treat("pet_crunch"));
    game->_go("pets");
    frame();
  }
  // Finds the room among the page's children, or returns null. Tests call it again at each step
  // rather than keep the pointer, so that a page built anew in between leaves them nothing stale.
  PetRoom* room() {
    for (std::size_t i = 0; i < game->page_root->child_count(); ++i)
      if (auto* r = dynamic_cast<PetRoom*>(game->page_root->child(i))) return r;
    return nullptr;
  }
  // The caption is two translated lines joined by a space and has to match the button's name
  // exactly.
  ui::Button* feed_button() { return button(game->say("pet_feed") + " " + game->say("pet_crunch")); }
  void wait(float seconds) {
    // Time passes in short steps with a frame after each, so timers end and refreshes land as they
    // would in play. Rounding in the float sum can add a step, so callers keep their waits clear
    // of the limit: 1.0 and 1.5 s around a notice of 1.35 s.
    for (float t = 0; t < seconds; t += 0.05f) {
      tree.tick(0.05f);
      frame();
    }
  }
};

TEST_F(Pets, FeedingTellsAndTheNoticeEnds) {
  // Two crunchies, one for each pet: the stock is shared, so the second feeding empties it.
  open_pets(2);
  ASSERT_NE(room(), nullptr);
  EXPECT_FALSE(room()->notice->visible());
  EXPECT_NE(find("2 in stock"), nullptr);
  ASSERT_TRUE(tap(game->say("pet_feed") + " " + game->say("pet_crunch")));
  EXPECT_TRUE(room()->notice->visible());
  EXPECT_EQ(room()->notice->text(), game->say("pet_fed"));
  EXPECT_NE(find("1 in stock"), nullptr);
  // Read before wait() ticks the tree, while the counter still stands at exactly zero.
  EXPECT_EQ(room()->stage->since_reaction, 0) << "the stage reacts";
  // Vasya's own values lie directly in "pet"; Murka's lie one level down, in pet["murka"], beside
  // the shared stock.
  const Json& vasya = game->progress->profile()["pet"];
  // One crunchy is worth 20 calories.
  EXPECT_EQ(json::int_or(vasya, "calories", 0), 20);
  EXPECT_EQ(json::int_or(vasya, "day", 0), 20000);
  wait(1.0f);
  EXPECT_TRUE(room()->notice->visible()) << "the refresh keeps a running notice";
  wait(0.5f);
  EXPECT_FALSE(room()->notice->visible()) << "gone when its 1.35 s end";

  // Selecting the cat shows her at once; the mentor's clock is his own.
  // (The chat strip names Murka too: her selector is tapped where it is.)
  const ui::Rect murka = room()->selectors[1].second->global_rect();
  // Guards the index: should the selectors change places, this fails before the tap picks the
  // wrong pet.
  EXPECT_EQ(room()->selectors[1].second->accessible_name(), game->say("pet_murka"));
  tap_at({murka.x + murka.w / 2, murka.y + murka.h / 2});
  ASSERT_NE(room(), nullptr);
  EXPECT_EQ(room()->stage->pet, "murka");
  EXPECT_TRUE(room()->selectors[1].second->is_on());
  EXPECT_FALSE(room()->selectors[0].second->is_on());
  EXPECT_EQ(json::string_or(game->progress->profile()["pet"], "selected", ""), "murka");
  ASSERT_TRUE(tap(game->say("pet_feed") + " " + game->say("pet_crunch")));
  EXPECT_TRUE(feed_button()->disabled()) << "the last crunchy went";
  // A treat that runs out loses its key instead of staying at zero, so the stock lists only what
  // can be fed.
  EXPECT_FALSE(game->progress->profile()["pet"]["stock"].contains("pet_crunch"));
}

TEST_F(Pets, AClockAtDayZeroBlocksFeeding) {
  // 100 / 86400 gives day 0, which the page takes for a clock that is not set. The crunchy bought
  // below makes sure that the clock, not an empty stock, disables the button.
  now = 100;
  open_pets(1);
  EXPECT_TRUE(room()->notice->visible());
  EXPECT_EQ(room()->notice->text(), game->say("pet_clock"));
  EXPECT_TRUE(feed_button()->disabled());
  // Set right, the next refresh lets the pet eat.
  now = 20000 * DAY;
  // Just over a second, enough for one refresh of the page to fall inside the wait.
  wait(1.05f);
  EXPECT_FALSE(room()->notice->visible());
  EXPECT_FALSE(feed_button()->disabled());
}

TEST_F(Pets, AFailedDayRefreshIsTold) {
  open_pets(1);
  ASSERT_TRUE(tap(game->say("pet_feed") + " " + game->say("pet_crunch")));
  // Stops the commit at whichever step it asks about, so no save succeeds from here on. It is set
  // after the feeding, whose own save must go through to leave day 20000 behind.
  store->stop_after = [](Progress::CommitStep) { return true; };
  now += 2 * DAY;  // a day to close, which cannot be saved
  wait(1.05f);
  EXPECT_EQ(room()->notice->text(), game->say("pet_save_error"));
  // The clock says 20002 by now. The day in memory may not run ahead of the one on disk.
  EXPECT_EQ(json::int_or(game->progress->profile()["pet"], "day", 0), 20000) << "nothing changed";
}

TEST(PetStage, FormulasAtSetInstants) {
  PetStage stage(7);
  stage.set_size({414, 300});
  stage.show_form("murka", false);
  EXPECT_EQ(stage.picture, "art/pet-murka.png");
  EXPECT_EQ(stage.blink_picture, "art/pet-murka.blink.png");
  EXPECT_FLOAT_EQ(stage.pose().opacity, 1) << "the first picture shows without a fade";
  const PetStage::Placement at = stage.placement();
  ASSERT_TRUE(at.shown);
  // The room left is 300 - 99 = 201, and the 512 high picture is scaled by 201 / 512, so the
  // figure stands 201 high.
  EXPECT_FLOAT_EQ(at.height, 512 * (300.0f - 99) / 512);
  EXPECT_FLOAT_EQ(at.foot.x, 207);
  // The foot stands in the middle of the width, 414 / 2 = 207, and 27 above the lower edge, 300 -
  // 27 = 273.
  EXPECT_FLOAT_EQ(at.foot.y, 273);

  // At age 1 the sines of the idle sway get 1.9 and 1.25 as they stand, which keeps the expected
  // values short.
  stage.process(1.0f);
  PetStage::Pose p = stage.pose();
  EXPECT_NEAR(p.scale_x, 1 + 0.006f * std::sin(1.9f), 1e-6);
  EXPECT_NEAR(p.scale_y, 1 + 0.012f * std::sin(1.9f), 1e-6);
  EXPECT_NEAR(p.rotation, 0.008f * std::sin(1.25f), 1e-6) << "no bounce before the first feeding";
  EXPECT_FALSE(p.blinking);

  stage.react();
  EXPECT_TRUE(stage.pose().blinking) << "a reaction blinks";
  stage.process(0.29f);
  p = stage.pose();
  // The idle sway keeps running on the stage's age, 1 + 0.29, while the reaction counts its own
  // time from react(). Each expected value below is therefore the sway plus the bounce's top:
  // taller by 0.048, narrower by 0.025, turned by 0.044.
  const float t = 1.29f;
  EXPECT_NEAR(p.scale_y, 1 + 0.012f * std::sin(1.9f * t) + 0.048f, 1e-5) << "the bounce's top at half of 0.58 s";
  EXPECT_NEAR(p.scale_x, 1 + 0.006f * std::sin(1.9f * t) - 0.025f, 1e-5);
  EXPECT_NEAR(p.rotation, 0.008f * std::sin(1.25f * t) + 0.044f, 1e-5);
  EXPECT_FALSE(p.blinking) << "the reaction's blink lasts 0.18 s";

  // The first blink comes at 4.6 s and lasts 0.12 s.
  stage.process(4.6f - stage.age + 0.01f);
  // The step above brings the age to 4.61, which is 0.01 s into a blink that runs from 4.6 to
  // 4.72.
  EXPECT_TRUE(stage.pose().blinking);
  // Age 4.73, just past the end at 4.72.
  stage.process(0.12f);
  EXPECT_FALSE(stage.pose().blinking);
  // The pause between blinks varies, so only its bounds can be checked: the next one falls between
  // 8.8 and 12.0 s.
  EXPECT_GE(stage.next_blink, 4.6f + 4.2f);
  EXPECT_LE(stage.next_blink, 4.6f + 7.4f);

  // Another pet fades in from 55 % over 0.26 s and its bounce is reset.
  stage.react();
  // The react() just before gives the change of pet a running bounce and blink to clear.
  stage.show_form("vasya", true);
  EXPECT_EQ(stage.picture, "art/pet-vasya-plump.png");
  EXPECT_FLOAT_EQ(stage.pose().opacity, 0.55f);
  EXPECT_FALSE(stage.pose().blinking);
  EXPECT_FLOAT_EQ(stage.since_reaction, PetStage::REST);
  stage.process(0.13f);
  // Half of the 0.26 s fade: 0.55 + 0.45 / 2 = 0.775.
  EXPECT_NEAR(stage.pose().opacity, 0.775f, 1e-5);
  // 0.33 s in all, past the end of the fade, so the opacity must stop at 1 and not overshoot.
  stage.process(0.2f);
  EXPECT_FLOAT_EQ(stage.pose().opacity, 1);
  stage.react();
  stage.process(0.29f);
  // Same instant of the bounce as for Murka, but the turn has the other sign and its own size,
  // -0.035 against +0.044. The age is read from the stage because many steps have added up by now.
  EXPECT_NEAR(stage.pose().rotation, 0.008f * std::sin(1.25f * stage.age) - 0.035f, 1e-5) << "the mentor leans back";
  // The same pet and figure again change nothing.
  stage.show_form("vasya", true);
  // A fade started again would show 0.55 here.
  EXPECT_FLOAT_EQ(stage.pose().opacity, 1);
}

TEST(PetStage, NoRoomOrNoPictureDrawsNoFigureAndNoNaN) {
  // Each size fails in its own way: 60 - 99 leaves negative room, 99 - 99 leaves exactly none, and
  // 300 leaves enough but gets an empty picture size below.
  for (const ui::Vec2 size : {ui::Vec2{20, 60}, ui::Vec2{414, 99}, ui::Vec2{414, 300}}) {
    PetStage stage;
    stage.set_size(size);
    stage.show_form("murka", false);
    // The scale divides by the picture's height, so a zero must be caught before it turns into an
    // infinity or a NaN.
    if (size.y == 300) stage.picture_size = {0, 0};  // as when every picture is missing
    EXPECT_FALSE(stage.placement().shown) << size.x << " x " << size.y;
    gfx::RecordingCanvas canvas({480, 920});
    canvas.begin_frame(gfx::colors::black);
    stage.draw(canvas);
    canvas.end_frame();
    EXPECT_TRUE(canvas.of_kind(gfx::DrawKind::picture).empty());
    // Everything else the stage draws has to stay finite too, not only the missing figure.
    for (const gfx::DrawCommand& c : canvas.commands())
      EXPECT_TRUE(std::isfinite(c.rect.x) && std::isfinite(c.rect.y) && std::isfinite(c.rect.w) && std::isfinite(c.rect.h));
  }
}

struct Chats : GameFixture {};

TEST_F(Chats, DirectIsNeverRememberedAndTheStripSurvivesARestart) {
  open();
  game->_go("journey");
  frame();
  ASSERT_TRUE(tap(game->say("general")));
  EXPECT_EQ(game->page, "chat");
  ASSERT_TRUE(tap(game->say("clan")));
  EXPECT_EQ(game->open_chat, "clan");
  ASSERT_TRUE(tap(game->say("direct")));
  EXPECT_EQ(game->open_chat, "direct");
  // open_chat is the channel on screen, while chat_source is the one the strip quotes and the
  // profile saves. Direct changes the first and leaves the second at clan.
  EXPECT_EQ(game->chat_source, "clan");
  EXPECT_EQ(json::string_or(game->progress->profile(), "chat_source", ""), "clan");
  // The direct channel's messages show, the strip keeps the clan's.
  const Json& last_direct = ChatExamples::MESSAGES("direct").back();
  EXPECT_NE(find(json::string_or(last_direct["text"], "en", "")), nullptr);
  // The clan channel starts with the mentor and alternates over four turns, so its last line is
  // Murka's.
  const std::string strip = StoryData::speaker_name("murka", "en") + " — " + json::string_or(ChatExamples::MESSAGES("clan").back()["text"], "en", "");
  EXPECT_NE(find(strip), nullptr);

  // The old game has to be gone before open() makes the next one; after that, clan can only have
  // come from the save.
  game->queue_free();
  frame();
  open();
  game->_go("journey");
  frame();
  EXPECT_EQ(game->chat_source, "clan");
  EXPECT_NE(find(strip), nullptr);
}

TEST_F(Chats, HiddenDevelopmentClosesTheChat) {
  open();
  set_profile("hide_development", true);
  game->_go("journey");
  frame();
  EXPECT_EQ(find(game->say("general")), nullptr) << "no chat strip";
  // Calls the route itself: hiding the strip is not enough, since other code could still ask for
  // the chat.
  game->_show_chat("general");
  frame();
  EXPECT_EQ(game->page, "journey");
}

TEST_F(Chats, NetworkPicturesScaleByTheirOwnSize) {
  open();
  for (const float h : {920.0f, 1066.0f}) {
    tree.set_size({480, h});
    game->_go("feed");
    frame();
    ui::PictureRect* picture = nullptr;
    for (std::size_t i = 0; i < game->page_root->child_count(); ++i)
      if (auto* p = dynamic_cast<ui::PictureRect*>(game->page_root->child(i));
          p && p->source.path.find("network-feed.png") != std::string::npos)
        picture = p;
    ASSERT_NE(picture, nullptr) << h;
    // 720 x 540 held to 360 wide, its top 53 % of the way down the room left.
    const float bottom = h - 162, drawn_h = 270;
    EXPECT_FLOAT_EQ(picture->size().x, 360);
    EXPECT_FLOAT_EQ(picture->size().y, drawn_h);
    EXPECT_FLOAT_EQ(picture->position().x, 60);
    // For 920: bottom is 758, less 270 + 12 + 44 gives 432, less the top 140 leaves 292, and 53 %
    // of that puts the picture at 294.76. For 1066 the same steps give 372.14.
    EXPECT_FLOAT_EQ(picture->position().y, 140 + 0.53f * (bottom - (drawn_h + 12 + 44) - 140));
    EXPECT_NE(find(game->say("soon")), nullptr);
  }
}

TEST(ChatExamples, ThreeChannelsOfFourTurnsEach) {
  for (std::string_view channel : ChatExamples::CHANNELS) {
    const auto& messages = ChatExamples::MESSAGES(channel);
    ASSERT_EQ(messages.size(), 4u) << channel;
    // Murka opens the general channel and the mentor the other two; from there the speakers must
    // take turns.
    std::string speaker = channel == "general" ? "murka" : "mentor";
    for (const Json& m : messages) {
      EXPECT_EQ(json::string_or(m, "speaker", ""), speaker) << channel;
      for (const char* lang : {"ru", "en", "tr"}) EXPECT_FALSE(json::string_or(m["text"], lang, "").empty());
      speaker = speaker == "murka" ? "mentor" : "murka";
    }
  }
}

TEST(DeveloperContact, ContactUrlTakesNamesAndInvitationsOnly) {
  // An empty url means the value is refused. Outer blanks, one leading @ and one trailing slash
  // are dropped. A bare name may have 32 characters but not 33, and an invitation counts only as a
  // full https link, so "+AbC-12_x" alone is refused.
  const struct {
    const char* value;
    const char* url;
  } cases[] = {
      {"cranklet_game", "https://t.me/cranklet_game"},
      {"@cranklet_game", "https://t.me/cranklet_game"},
      {"  \t@cranklet_game \n", "https://t.me/cranklet_game"},
      {"cranklet_game/", "https://t.me/cranklet_game"},
      {"cranklet_game//", ""},
      {"https://t.me/cranklet_game", "https://t.me/cranklet_game"},
      {"https://t.me/@cranklet_game/", "https://t.me/cranklet_game"},
      {"https://t.me/+AbC-12_x", "https://t.me/+AbC-12_x"},
      {"https://t.me/joinchat/AbC-12_x", "https://t.me/joinchat/AbC-12_x"},
      {"https://t.me/addlist/xyz-1", "https://t.me/addlist/xyz-1"},
      {"+AbC-12_x", ""},
      {"joinchat/AbC", ""},
      {"https://t.me/+", ""},
      {"https://t.me/joinchat/a b", ""},
      {"abcdefghijklmnopqrstuvwxyz012345", "https://t.me/abcdefghijklmnopqrstuvwxyz012345"},
      {"abcdefghijklmnopqrstuvwxyz0123456", ""},
      {"https://t.me/cranklet/123", ""},
      {"https://t.me/s/cranklet", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"https://example.org/cranklet", ""},
      {"http://t.me/cranklet", ""},
      {"name-with-dash", ""},
      {"имя", ""},
      {"", ""},
      {"@", ""},
  };
  // The quotes make blanks and the empty value visible when a case fails.
  for (const auto& c : cases) EXPECT_EQ(DeveloperContact::contact_url(c.value), c.url) << "'" << c.value << "'";
}

TEST(DeveloperContact, ReportLinesAndTheirConditions) {
  DeviceFacts f;
  f.os_name = "Linux";
  f.os_version = "6.1.0 ";
  // Trimmed first, then recognised as a placeholder, so the report has no device line. The zero
  // window height and the unknown adapter drop their lines in the same way.
  f.device_model = " GenericDevice ";
  f.screen_w = 1920;
  f.screen_h = 1080;
  f.window_w = 480;
  f.window_h = 0;
  f.adapter = "Unknown";
  f.renderer = " opengl ";
  EXPECT_EQ(DeveloperContact::report_details("  ", "ru", f),
            "App version: —\nApp language: ru\nOS: Linux 6.1.0\nDisplay: 1920 x 1080 px\nRenderer: opengl");
  f.device_model = "ThinkPad X1";
  f.window_h = 920;
  f.adapter = "llvmpipe";
  EXPECT_EQ(DeveloperContact::report_details("0.3.0", "tr", f),
            "App version: 0.3.0\nApp language: tr\nOS: Linux 6.1.0\nDevice model: ThinkPad X1\nDisplay: 1920 x 1080 px\n"
            "Game window: 480 x 920 px\nGPU: llvmpipe\nRenderer: opengl");
  // Placeholders are matched whatever their case.
  for (const char* model : {"genericdevice", "GENERICDEVICE", "unknown"}) {
    f.device_model = model;
    EXPECT_EQ(DeveloperContact::report_details("1", "en", f).find("Device model"), std::string::npos) << model;
  }
  EXPECT_EQ(DeveloperContact::text("copied", "de"), "Details copied") << "other languages read English";
  EXPECT_EQ(DeveloperContact::title("tr"), "Oyun topluluğu");
}

struct Community : GameFixture {
  std::vector<std::string> opened;
  std::vector<std::string> copied;
  bool opener_works = true;
  void open_page(const std::map<std::string, std::string>& links) {
    open();
    // Holds its own copy of the links, because the hook is used long after the caller's map is
    // gone.
    game->contact.setting = [links](std::string_view key) {
      const auto it = links.find(std::string(key));
      return it == links.end() ? std::string() : it->second;
    };
    game->contact.version = [] { return std::string(""); };
    game->contact.open_url = [this](std::string_view url) {
      // Recorded before the result is returned, so a failed open counts as an attempt as well.
      opened.emplace_back(url);
      return opener_works;
    };
    // The clipboard is shared by the whole process and the writer here holds `this`, so TearDown
    // must take it out again.
    ui::set_clipboard({[] { return std::string(); }, [this](std::string_view t) {
                         copied.emplace_back(t);
                         return true;
                       }});
    game->_go("settings");
    frame();
    ASSERT_TRUE(tap(DeveloperContact::title("en")));
    ASSERT_EQ(game->page, "developer_contact");
  }
  void TearDown() override { ui::set_clipboard({}); }
};

TEST_F(Community, OnlyCheckedLinksReachTheOpener) {
  open_page({{"cranklet/telegram_bug_reports", " @cranklet_bugs "},
             {"cranklet/telegram_ideas", "javascript:alert(1)"},
             {"cranklet/telegram_game_channel", "https://t.me/+AbC-12_x"}});
  EXPECT_NE(find("Version —"), nullptr);
  ui::Button* ideas = button("Suggest an idea");
  ASSERT_NE(ideas, nullptr);
  EXPECT_TRUE(ideas->disabled());
  EXPECT_EQ(ideas->tooltip, "The link is unavailable.");
  // Tapping the disabled button still counts as a tap, but nothing may reach the opener: three
  // taps, two links.
  for (const char* name : {"Report a bug", "Suggest an idea", "Game channel"}) ASSERT_TRUE(tap(name));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://t.me/cranklet_bugs", "https://t.me/+AbC-12_x"}));
  EXPECT_EQ(find("Couldn’t open Telegram."), nullptr);
  opener_works = false;
  ASSERT_TRUE(tap("Game channel"));
  EXPECT_NE(find("Couldn’t open Telegram."), nullptr);
  opener_works = true;
  ASSERT_TRUE(tap("Report a bug"));
  EXPECT_EQ(find("Couldn’t open Telegram."), nullptr) << "a good open hides the notice";

  ASSERT_TRUE(tap("Copy report details"));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], game->_report_details());
  // Searching back from position 0 makes this a test of the prefix. It stops after "OS: " because
  // the rest depends on the machine.
  EXPECT_EQ(copied[0].rfind("App version: —\nApp language: en\nOS: ", 0), 0u);
  EXPECT_NE(copied[0].back(), '\n');
  EXPECT_NE(find("Details copied"), nullptr);
  ASSERT_TRUE(tap(game->say("back")));
  EXPECT_EQ(game->page, "settings");
}

}  // namespace
}  // namespace cranklet::testing
