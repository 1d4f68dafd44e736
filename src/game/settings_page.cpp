// The settings page: language, sound, launch cover, hiding what is in
// development, a new playthrough, the community page and the profile list
// with switching and removal.
#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/developer_contact.hpp"
#include "game/game.hpp"
#include "platform/text.hpp"
#include "ui/containers.hpp"
#include "ui/option_list.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr gfx::Color DELETE_RED = gfx::Color::rgb(0xa44931);
constexpr gfx::Color VEIL{0.09f, 0.06f, 0.04f, 0.74f};

// A full-window veil that takes every pointer event.
class Veil : public ui::Control {
 public:
  Veil() { mouse_filter = ui::MouseFilter::stop; }
  void draw(gfx::Canvas& canvas) override { canvas.draw_rect({0, 0, size().x, size().y}, tinted(VEIL)); }
};

std::string tick_of(bool on) { return on ? "✓" : "□"; }

}  // namespace

// Draws each setting from the saved record. The handlers below save first and then queue a render,
// so a changed setting reaches the page through a rebuild and not by altering the controls one by
// one.
void Game::_draw_settings() {
  ui::Control& root = *page_root.get();
  const ProfileRecord& record = progress->profile();
  const std::string lang = language();

  GarageUi::pictogram(root, {20, 148, 27, 27}, "language");
  auto* heading = GarageUi::text(root, {54, 142, 150, 40}, say("language"), 20, GarageUi::INK);
  heading->set_font(gfx::Font::bold_of(20));
  auto* list = root.add<ui::OptionList>();
  list->set_rect({210, 140, 250, 42});
  list->accessibility_name = say("language");
  list->style_normal = GarageUi::style(GarageUi::PAPER, 12);
  list->style_hover = GarageUi::style(GarageUi::PAPER.lightened(0.14f), 12);
  list->style_pressed = GarageUi::style(GarageUi::PAPER.darkened(0.14f), 12, false);
  list->text_color = list->text_hover = list->text_pressed = GarageUi::INK;
  list->set_font(gfx::Font::of(18));
  list->row_height = 38;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    // The item's id is its index in languages, which is how the handler finds the language code
    // again.
    list->add_item(languages[i].second, int(i));
    if (languages[i].first == lang) list->select(int(i));
  }
  // Connected after the saved language is selected, so filling the list does not count as a choice
  // by the player.
  list->item_selected.connect(*this, [this, list](int index) {
    const int id = list->item(index).id;
    if (id >= 0 && std::size_t(id) < languages.size()) _change_language(languages[std::size_t(id)].first);
  });

  // A record without the entry counts as sound on. The button captures the value it was drawn
  // with, and a press asks for the opposite.
  const bool sound = json::bool_or(record, "sound_effects", true);
  auto* s = GarageUi::button(root, {20, 192, 440, 46}, say("sound_effects") + " · " + say(sound ? "sound_on" : "sound_off"),
                             [this, sound] { _change_sound_effects(!sound); }, sound ? GarageUi::GOLD : GarageUi::CREAM);
  s->accessibility_name = say("sound_effects");

  const bool cover = json::bool_or(record, "launch_cover_open", false);
  auto* c = GarageUi::button(root, {20, 246, 440, 46}, (cover ? "☑ " : "☐ ") + say("keep_launch_open"),
                             [this, cover] { _change_launch_cover(!cover); });
  c->tooltip = say("keep_launch_open_note");
  c->accessibility_name = say("keep_launch_open");
  auto* note = GarageUi::text(root, {24, 294, 432, 34}, say("keep_launch_open_note"), 13, GarageUi::INK);
  note->set_wrap(true);

  const bool hidden = _hide_development();
  auto* toggle = GarageUi::button(root, {20, 332, 440, 46}, tick_of(hidden) + "  " + say("hide_development"), nullptr);
  toggle->toggle_mode = true;
  // The saved state is set before the handler is connected, so drawing the page does not save the
  // setting again.
  toggle->set_on(hidden);
  toggle->accessibility_name = say("hide_development");
  // The button itself is passed along because a toggle flips as it is pressed, and a failed save
  // has to turn it back.
  toggle->toggled.connect(*this, [this, toggle](bool on) { _change_development_visibility(on, toggle); });

  auto* profile_note = GarageUi::text(root, {24, 384, 432, 36}, say("new_profile_note"), 13, GarageUi::INK);
  profile_note->set_wrap(true);
  auto* fresh = GarageUi::button(root, {20, 424, 214, 48}, say("new_profile"), [this] { _create_profile(); },
                                 GarageUi::GOLD);
  fresh->accessibility_name = say("new_profile");
  const std::string community = DeveloperContact::title(lang);
  auto* contact_button = GarageUi::button(root, {246, 424, 214, 48}, community, [this] { _push("developer_contact"); });
  contact_button->accessibility_name = community;

  // The list takes what is left below y = 484. At a height of 854 it gets 279 with development
  // items hidden and 211 with them shown, which leaves 68 more free at the bottom.
  _draw_profile_list({20, 484, 440, height - (hidden ? 91.0f : 159.0f) - 484});
}

// Draws the list in one of two modes, chosen by profile_cleanup. Normally a row switches to its
// profile; in cleanup mode rows are toggles that fill profile_selection, and the heading gives way
// to the delete button.
void Game::_draw_profile_list(const ui::Rect& area) {
  ui::Control& root = *page_root.get();
  const std::vector<std::string> ids = progress->profile_ids();
  const std::string active = _active_id();
  ui::Button* remove = nullptr;
  if (!profile_cleanup) {
    auto* label = GarageUi::text(root, {area.x + 4, area.y, 250, 42}, say("profiles"), 20, GarageUi::INK);
    label->set_font(gfx::Font::bold_of(20));
    auto* select = GarageUi::button(root, {area.x + area.w - 160, area.y, 160, 42}, say("profile_select"),
                                    [this] { _edit_profiles(true); });
    select->accessibility_name = say("profile_select");
    // With a single profile there is nothing that may be removed, so cleanup mode cannot be
    // entered from here.
    select->set_disabled(ids.size() <= 1);
  } else {
    remove = GarageUi::button(root, {area.x, area.y, 250, 42}, "", [this] { _confirm_profile_removal(); }, DELETE_RED);
    // The button is created without text; this call gives it its label and its enabled state from
    // the current selection.
    _update_delete_button(remove);
    auto* done = GarageUi::button(root, {area.x + area.w - 160, area.y, 160, 42}, say("profile_done"),
                                  [this] { _edit_profiles(false); });
    done->accessibility_name = say("profile_done");
  }
  const float top = area.y + 50;
  auto* scroll = root.add<ui::ScrollContainer>(true, false);
  // The height is held at zero or more, since a short window can leave less than the 50 units the
  // heading row takes.
  scroll->set_rect({area.x, top, area.w, std::max(0.0f, area.y + area.h - top)});
  scroll->show_scroll_bars = false;
  auto* column = scroll->add<ui::Control>();
  column->mouse_filter = ui::MouseFilter::ignore;
  const float row_h = 61, gap = 6;
  // There is a gap between rows but none after the last: three profiles need 3 * 67 - 6 = 195. The
  // empty case is separate because the formula would give -6.
  column->set_custom_minimum_size({area.w, ids.empty() ? 0 : float(ids.size()) * (row_h + gap) - gap});
  column->set_rect({0, 0, area.w, ids.empty() ? 0 : float(ids.size()) * (row_h + gap) - gap});
  // Outside cleanup mode this wraps a null pointer. The row handlers keep handles instead of raw
  // pointers, and the functions they call accept null for both the tick and the button.
  ui::Handle<ui::Button> remove_handle(remove);
  float y = 0;
  for (const std::string& id : ids) {
    const bool current = id == active;
    const Json* record = json::find(progress->data.at("profiles"), id);
    const long long completed = record ? json::int_or(*record, "completed", 0) : 0;
    const std::string name = _profile_name(id);
    std::string second = text::fill(say("lesson_count"), {std::to_string(completed), "200"});
    if (current) second = say("profile_current") + " · " + second;
    auto* row = GarageUi::button(*column, {0, y, area.w, row_h}, "", nullptr, current ? GarageUi::GOLD : GarageUi::PAPER);
    row->tooltip = name;
    row->accessibility_name = name;
    float x = 14;
    ui::Label* tick = nullptr;
    if (profile_cleanup) {
      // The tick comes from profile_selection, so a rebuild of the page in the middle of choosing
      // keeps what was marked.
      const bool on = std::find(profile_selection.begin(), profile_selection.end(), id) != profile_selection.end();
      row->toggle_mode = true;
      row->set_on(on);
      tick = GarageUi::text(*row, {10, 0, 30, row_h}, tick_of(on), 22, GarageUi::INK, true);
      x = 44;
      ui::Handle<ui::Label> tick_handle(tick);
      // The id is captured by value, because the list it comes from is local to this call while
      // the handler outlives it.
      row->toggled.connect(*this, [this, id, tick_handle, remove_handle](bool checked) {
        _select_profile_for_removal(checked, id, tick_handle.get(), remove_handle.get());
      });
    } else {
      row->pressed.connect(*this, [this, id] { _switch_profile(id); });
      // The active profile cannot be switched to again, so its row is disabled in this mode. In
      // cleanup mode it stays open to marking like the others.
      if (current) {
        row->set_disabled(true);
        // The active row keeps its gold face while it cannot be pressed.
        row->style_disabled = GarageUi::style(GarageUi::GOLD, 13);
      }
    }
    // The text starts at 14, or at 44 beside a tick, and its width shrinks to match: in a 440 wide
    // row, 412 or 382.
    auto* first = GarageUi::text(*row, {x, 6, area.w - x - 14, 26}, name, 19, GarageUi::INK);
    first->set_font(gfx::Font::bold_of(19));
    GarageUi::text(*row, {x, 32, area.w - x - 14, 22}, second, 14, GarageUi::INK);
    y += row_h + gap;
  }
}

// ---- selection and removal -----------------------------------------------------

void Game::_edit_profiles(bool enabled) {
  // The selection is emptied on entering and on leaving, so marks from an earlier round cannot be
  // deleted later.
  profile_cleanup = enabled;
  profile_selection.clear();
  _queue_render();
}

void Game::_select_profile_for_removal(bool checked, const std::string& id, ui::Label* tick, ui::Button* remove_button) {
  const auto at = std::find(profile_selection.begin(), profile_selection.end(), id);
  // An id is added only when absent and erased only when present. The list thus stays free of
  // duplicates, which matters because its size is compared with the number of profiles.
  if (checked && at == profile_selection.end()) profile_selection.push_back(id);
  if (!checked && at != profile_selection.end()) profile_selection.erase(at);
  if (tick) tick->set_text(tick_of(checked));
  _update_delete_button(remove_button);
}

void Game::_update_delete_button(ui::Button* button) {
  if (!button) return;
  const std::size_t k = profile_selection.size(), n = progress->profile_ids().size();
  // At least one profile has to remain. With three profiles, zero marked disables the button, one
  // or two enable it, and three disable it with the text that one must be kept.
  if (k >= n) {
    button->set_text(say("profile_keep_one"));
    button->set_disabled(true);
  } else {
    button->set_text(text::fill(say("profile_delete_selected"), {std::to_string(k)}));
    button->set_disabled(k == 0);
  }
  button->accessibility_name = button->text();
}

void Game::_confirm_profile_removal() {
  const std::size_t n = progress->profile_ids().size();
  // The same limits as on the delete button, tested again here so that the dialog does not depend
  // on the button's state being current.
  if (profile_selection.empty() || profile_selection.size() >= n) return;
  // The dialog works on its own copy: the message and the confirm button refer to the same ids
  // even if the selection changes while it is open.
  const std::vector<std::string> ids = profile_selection;
  std::string message = ids.size() == 1 ? text::fill(say("profile_delete_one"), {_profile_name(ids.front())})
                                        : text::fill(say("profile_delete_many"), {std::to_string(ids.size())});
  // Removing the active profile also changes which profile is in use, so the message gets an extra
  // line about it.
  if (std::find(ids.begin(), ids.end(), _active_id()) != ids.end()) message += "\n" + say("profile_delete_active");

  // An overlay already open is closed before the new one is built, and the page root is fetched
  // only after that.
  _close_overlay();
  ui::Control* root = page_root.get();
  if (!root) return;
  auto* layer = root->add<ui::Control>();
  layer->mouse_filter = ui::MouseFilter::ignore;
  layer->set_rect({0, 0, WIDTH, height});
  // Added before the panel so that it lies beneath it. It covers the whole window, not just the
  // page, and keeps presses from the rows behind.
  layer->add<Veil>()->set_rect(whole_window());
  const float h = 300;
  auto* card = GarageUi::panel(*layer, {30, std::round((height - h) / 2), 420, h});
  card->mouse_filter = ui::MouseFilter::stop;
  auto* title = GarageUi::text(*card, {20, 18, 380, 36}, say("profile_delete_title"), 24, GarageUi::INK, true);
  title->set_font(gfx::Font::bold_of(24));
  auto* line = GarageUi::text(*card, {24, 64, 372, 150}, message, 17, GarageUi::INK, true);
  line->set_wrap(true);
  auto* cancel = GarageUi::button(*card, {24, 230, 180, 50}, say("cancel"), [this] { _back(); });
  cancel->accessibility_name = say("cancel");
  auto* confirm = GarageUi::button(*card, {216, 230, 180, 50}, say("profile_delete"), [this, ids] { _delete_profiles(ids); },
                                   DELETE_RED);
  confirm->accessibility_name = say("profile_delete");
  // The layer is registered, not the panel, so that veil and panel count as one overlay.
  _set_overlay(layer, CardKind::deletion);
}

void Game::_delete_profiles(const std::vector<std::string>& ids) {
  // Must be worked out before the deletion, while _active_id still names the old profile.
  const bool active_gone = std::find(ids.begin(), ids.end(), _active_id()) != ids.end();
  if (!progress->delete_profiles(ids)) {
    _message(say("profile"), say("save_error"), "workshop");
    return;
  }
  for (const std::string& id : ids) _developer_profiles.erase(id);
  profile_selection.clear();
  // Cleanup mode goes on only while more than one profile is left. Deleting two of three ends it;
  // deleting one of three does not.
  profile_cleanup = profile_cleanup && progress->profile_ids().size() > 1;
  // Losing the active profile means another one is now in use, so the view state is reset as for a
  // switch, but the player is brought back to the settings.
  if (active_gone) {
    _profile_switched("settings");
  } else {
    _queue_render();
  }
}

// ---- setting handlers ------------------------------------------------------------

void Game::_change_language(const std::string& language) {
  if (!progress->set_language(language)) {
    _message(say("settings"), say("save_error"), "workshop");
    return;
  }
  // The title is fetched after the language is saved, so say can already answer in the new one.
  // The title service is optional and is tested before the call.
  if (_services.set_title) _services.set_title(say("game"));
  _queue_render();
}

void Game::_change_sound_effects(bool enabled) {
  if (!progress->set_sound_effects(enabled)) {
    _message(say("settings"), say("save_error"), "workshop");
    return;
  }
  // Applied only after the save succeeded, so a refused change leaves the sound as it was.
  _apply_sound_effects();
  _queue_render();
}

void Game::_change_launch_cover(bool open) {
  if (!progress->set_launch_cover(open)) {
    _message(say("settings"), say("save_error"), "workshop");
    return;
  }
  _queue_render();
}

void Game::_change_development_visibility(bool enabled, ui::Button* checkbox) {
  if (!progress->set_hide_development(enabled)) {
    // No rebuild is queued on failure, so the toggle's state and its tick text are put back by
    // hand. They are separate and must both be restored to agree.
    if (checkbox) {
      checkbox->set_on(!enabled, false);
      checkbox->set_text(tick_of(!enabled) + "  " + say("hide_development"));
    }
    _message(say("settings"), say("save_error"), "workshop");
    return;
  }
  _queue_render();
}

}  // namespace cranklet
