// The profile page, the profile card's three uses and what happens around a
// change of the active profile.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/game.hpp"
#include "game/profile_avatars.hpp"
#include "game/profile_setup.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

// Profile ids are the canonical decimal texts of their numbers.
long long profile_number(std::string_view id) {
  // Builds the number digit by digit and answers 0 for an empty text or one with a character other
  // than a digit. The limit is tested before each multiplication, so ten digits are the most that
  // pass and the product stays far inside long long: "12" gives 12, "1a" gives 0.
  long long number = 0;
  for (char c : id) {
    if (c < '0' || c > '9' || number > 999'999'999) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

// ---- names -----------------------------------------------------------------------

std::string Game::_engineer_name(long long number) const {
  std::string name = say("engineer");
  // Number 1 gets the bare word, and so does 0, which profile_number gives for an id it cannot
  // read.
  if (number > 1) name += " " + std::to_string(number);
  return name;
}

// A stored nickname wins. A missing profile list, a missing record and an empty nickname all fall
// through to the numbered engineer name.
std::string Game::_profile_name(const std::string& id) const {
  const Json* profiles = json::find(progress->data, "profiles");
  const Json* record = profiles ? json::find(*profiles, id) : nullptr;
  const std::string nickname = record ? json::string_or(*record, "nickname", "") : std::string();
  if (!nickname.empty()) return nickname;
  return _engineer_name(profile_number(id));
}

// ---- the frame of the profile pages ---------------------------------------------

void Game::_draw_profile_area() {
  ui::Control& root = *page_root.get();
  auto* b = GarageUi::button(root, {10, 92, 112, 42}, "‹  " + say("back"), [this] { _back(); });
  b->accessibility_name = say("back");
  if (page == "profile") {
    _draw_profile_page();
  } else if (page == "settings") {
    _draw_settings();
  } else if (page == "inventory") {
    _draw_inventory();
  }
}

void Game::_draw_profile_page() {
  ui::Control& root = *page_root.get();
  const ProfileRecord& record = progress->profile();
  auto* face = GarageUi::button(root, {170, 140, 140, 140}, "", [this] { _open_profile_setup(false, true); },
                                GarageUi::TEAL, 19, 18);
  face->tooltip = say("profile_edit");
  face->accessibility_name = say("profile_edit");
  // The picture and the pencil badge are children of the face button, so their coordinates count
  // from its corner: 128 plus a margin of 6 on both sides fills the 140.
  ProfileAvatars::draw(*face, {6, 6, 128, 128}, int(json::int_or(record, "avatar", 0)));
  auto* pencil = GarageUi::panel(*face, {104, 104, 32, 32}, GarageUi::GOLD, 16);
  GarageUi::text(*pencil, {0, 0, 32, 32}, "✎", 18, GarageUi::INK, true);

  auto* name = GarageUi::text(root, {20, 288, 440, 36}, _profile_name(_active_id()), 26, GarageUi::INK, true);
  name->set_font(gfx::Font::bold_of(26));
  GarageUi::text(root, {20, 324, 440, 26},
                 text::fill(say("lesson_count"), {std::to_string(json::int_or(record, "completed", 0)), "200"}), 17,
                 GarageUi::INK, true);
  const float under = _draw_character_upgrade(362);
  _resource_strip(under + 12);

  // The row of buttons is placed from the bottom and rises by 60 while development items are
  // shown. At a height of 854 that gives y = 638, or 698 when they are hidden.
  const float y = height - 84 - 72 - (_hide_development() ? 0 : 60);
  auto* inventory = GarageUi::button(root, {20, y, 136, 56}, say("inventory"), [this] { _push("inventory"); });
  inventory->accessibility_name = say("inventory");
  _settings_button({164, y, 152, 56});
  auto* menu = GarageUi::button(root, {324, y, 136, 56}, say("menu"), [this] { _go("menu"); });
  menu->accessibility_name = say("menu");
}

// ---- the profile card ------------------------------------------------------------

bool Game::_present_first_run() {
  if (page != "menu" || overlay || _story_showing()) return false;
  const ProfileRecord& record = progress->profile();
  // Finished lessons count as well as the configured flag, so a profile with progress is not asked
  // for a name again.
  if (json::bool_or(record, "configured", false) || json::int_or(record, "completed", 0) > 0) return false;
  _open_profile_setup(false);
  // Opening can be declined, so the answer comes from the card handle and not from the call having
  // been made.
  return static_cast<bool>(profile_card);
}

void Game::_create_profile() { _open_profile_setup(true); }

// Serves three uses. First run passes two false flags and gets a card without cancel; a new
// profile gets an empty card with cancel; editing gets cancel and the stored nickname and avatar.
// The number feeds only the placeholder name, and nothing is written until the card calls
// _save_profile_setup.
void Game::_open_profile_setup(bool new_profile, bool edit_profile) {
  if (_story_showing()) return;
  long long number = 1;
  if (new_profile) {
    number = progress->next_profile_number();
  } else {
    number = profile_number(_active_id());
  }
  _close_overlay();
  auto* card = add<ProfileSetup>();
  if (_field_touches) _field_touches->move_to_front();
  std::function<void()> cancel;
  if (new_profile || edit_profile) cancel = [this] { _close_profile_setup(); };
  const ProfileRecord& record = progress->profile();
  const std::string name = edit_profile ? json::string_or(record, "nickname", "") : std::string();
  const int avatar = edit_profile ? int(json::int_or(record, "avatar", 0)) : 0;
  card->present({0, 0, size().x, size().y}, [this](std::string_view key) { return say(key); }, _engineer_name(number),
                [this, new_profile, edit_profile](const std::string& nickname, int chosen) {
                  return _save_profile_setup(nickname, chosen, new_profile, edit_profile);
                },
                std::move(cancel), name, avatar);
  card->z_index = CARD_DEPTH + 10;
  _set_overlay(card, CardKind::profile);
  profile_card = card;
  // Cleared once the card is up, so that the flag tells _close_profile_setup only about rebuilds
  // dropped while this card was open.
  _render_dropped = false;
}

bool Game::_save_profile_setup(const std::string& nickname, int avatar, bool new_profile, bool edit_profile) {
  const bool saved = new_profile ? progress->new_profile(nickname, avatar) : progress->configure_profile(nickname, avatar);
  // Answering false keeps the card open with what the player entered, and ProfileSetup::save then
  // shows the error line.
  if (!saved) return false;
  _close_profile_setup();
  // An edit leaves the same profile active, so redrawing is enough. A new profile and the first
  // setup go through the full reset instead.
  if (edit_profile && !new_profile) {
    _queue_render();
  } else {
    _profile_switched();
  }
  return true;
}

void Game::_close_profile_setup() {
  const bool dropped = _render_dropped;
  _render_dropped = false;
  if (overlay_kind == CardKind::profile) _close_overlay();
  if (ProfileSetup* card = profile_card.get()) {
    card->set_visible(false);
    // The usual way here is from inside the card's own save or cancel handler, so the card is
    // hidden at once and its release is queued rather than done under the running handler.
    card->queue_free();
  }
  profile_card.reset();
  // The page under the card missed the rebuilds asked for meanwhile.
  if (dropped) _queue_render();
}

// ---- switching ---------------------------------------------------------------------

void Game::_switch_profile(const std::string& id) {
  if (!progress->switch_profile(id)) {
    _message(say("profile"), say("save_error"), "workshop");
    return;
  }
  _profile_switched();
}

// Puts the view state back to its starting values, so that nothing chosen under the former
// profile, such as a map page or shop section, carries over. It expects progress to have the new
// profile active already, because the chat source is read from it. Going to the destination comes
// last, after the fields that pages may draw from are reset.
void Game::_profile_switched(const std::string& destination) {
  _apply_sound_effects();
  states.clear();
  map_page = 0;
  level_number = 1;
  workshop_part = "ramp";
  shop_section = "parts";
  material_section = "materials";
  shop_scroll_offset = 0;
  chat_source = json::string_or(progress->profile(), "chat_source", "general");
  // A stored value other than the two known sources falls back to the general chat.
  if (chat_source != "general" && chat_source != "clan") chat_source = "general";
  open_chat = chat_source;
  if (_services.set_title) _services.set_title(say("game"));
  _go(destination);
}

}  // namespace cranklet
