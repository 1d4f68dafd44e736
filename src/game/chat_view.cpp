/*
 * Lays out chat messages in two forms: history makes a scrolling column of cards with portrait
 * badges, and preview a strip with the last two messages, one line each. Both get names and texts
 * from StoryData and portraits from face, and both colour the cat's rows apart from the others.
 * Everything is built once from the messages passed in, so a changed conversation or language
 * needs a new call.
 */
#include "game/chat_view.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/fonts.hpp"
#include "field/garage_ui.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr gfx::Color CAT_CARD = gfx::Color::rgb(0xd4ebc2);
constexpr gfx::Color CAT_INK = gfx::Color::rgb(0x2f5a2a);
constexpr gfx::Color MENTOR_INK = gfx::Color::rgb(0x6b3f1f);

bool is_cat(std::string_view speaker) { return speaker == "murka"; }

// Preview rows are one line high, so line breaks become spaces; a "\r\n" pair becomes two.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

float wrapped_height(const std::string& text, float size, float width) {
  const auto fonts = gfx::Fonts::shared();
  const gfx::Font font = gfx::Font::of(size);
  // Counts at least one line, so an empty text still takes up a row.
  const std::size_t lines = std::max<std::size_t>(1, fonts->wrap(text, font, width).size());
  return float(lines) * fonts->line_height(font);
}

}  // namespace

ui::Control* ChatView::face(ui::Control& parent, const ui::Rect& rect, std::string_view speaker) {
  // Anyone but the cat gets the avatar, including speakers this code does not know.
  if (!is_cat(speaker)) return GarageUi::avatar(parent, rect);
  const std::string file = PortraitLocator::instance().find(StoryData::MURKA_NEUTRAL);
  ui::PictureSource source = ui::PictureSource::file(file);
  // Shows only the CAT_FACE part of the portrait, not the whole picture.
  source.region = CAT_FACE;
  source.name = "cat";
  return GarageUi::picture(parent, rect, std::move(source), true);
}

ui::ScrollContainer* ChatView::history(ui::Control& parent, const ui::Rect& rect, std::span<const ChatMessage> messages,
                                       std::string_view language) {
  auto* scroll = parent.add<ui::ScrollContainer>(true, false);
  scroll->set_rect(rect);
  scroll->dead_zone = 8;
  scroll->show_scroll_bars = false;
  auto* column = scroll->add<ui::Control>();
  // The column ignores the pointer, so drags reach the scroll container around it.
  column->mouse_filter = ui::MouseFilter::ignore;
  const float card_w = rect.w - BADGE - GAP;
  // The 24 is the card's padding, 12 on each side, matching the x of 12 given to both texts.
  const float inner = card_w - 24;
  float y = 0;
  for (const ChatMessage& m : messages) {
    // A message without a speaker counts as the mentor's.
    const std::string speaker = json::string_or(m, "speaker", "mentor");
    const bool cat = is_cat(speaker);
    const std::string name = StoryData::speaker_name(speaker, language);
    const std::string text = StoryData::caption(m, language);
    auto* badge = GarageUi::panel(*column, {0, y, BADGE, BADGE}, cat ? CAT_CARD : GarageUi::GOLD, 10);
    face(*badge, {3, 3, FACE, FACE}, speaker);
    const float name_h = wrapped_height(name, NAME_SIZE, inner);
    const float text_h = wrapped_height(text, TEXT_SIZE, inner);
    // 5 above the name and 7 below the text. Heights of 18 and 40 give 70, unless BADGE is larger,
    // so that a short message's card is never lower than its badge.
    const float card_h = std::max(BADGE, 5 + name_h + text_h + 7);
    auto* card = GarageUi::panel(*column, {BADGE + GAP, y, card_w, card_h}, cat ? CAT_CARD : GarageUi::CREAM, int(RADIUS));
    card->style.set_border(2);
    auto* n = GarageUi::text(*card, {12, 5, inner, name_h}, name, NAME_SIZE, cat ? CAT_INK : MENTOR_INK);
    n->set_font(gfx::Font::bold_of(NAME_SIZE));
    n->set_shrink_floor(0);
    auto* t = GarageUi::text(*card, {12, 5 + name_h, inner, text_h}, text, TEXT_SIZE, GarageUi::INK);
    t->set_shrink_floor(0);
    t->v_align = ui::VAlign::top;
    y += card_h + ROW_GAP;
  }
  // The loop adds a gap after the last card too, which is taken off here. With no messages that
  // would be negative, hence the floor of 0.
  const float total = std::max(0.0f, y - ROW_GAP);
  // The minimum size carries the full content height, which tells the scroll container how far it
  // can scroll.
  column->set_custom_minimum_size({rect.w, total});
  column->set_rect({0, 0, rect.w, total});
  return scroll;
}

ui::Control* ChatView::preview(ui::Control& parent, ui::Vec2 top_left, std::span<const ChatMessage> messages,
                               std::string_view language) {
  auto* strip = parent.add<ui::Control>();
  strip->mouse_filter = ui::MouseFilter::ignore;
  // Always two rows high, so a single message leaves the second row blank and the strip keeps its
  // size.
  strip->set_rect({top_left.x, top_left.y, MESSAGE_X + MESSAGE_W, 2 * LINE_STEP});
  // Four messages give 2, so the third and fourth are shown. The test keeps the unsigned
  // subtraction from wrapping with fewer than two.
  const std::size_t first = messages.size() > 2 ? messages.size() - 2 : 0;
  float y = 0;
  for (std::size_t i = first; i < messages.size(); ++i) {
    const ChatMessage& m = messages[i];
    const std::string speaker = json::string_or(m, "speaker", "mentor");
    const std::string name = StoryData::speaker_name(speaker, language);
    const std::string text = one_line(StoryData::caption(m, language));
    face(*strip, {0, y, PREVIEW_FACE, PREVIEW_FACE}, speaker);
    auto* n = GarageUi::text(*strip, {NAME_X, y, NAME_W, LINE_STEP}, one_line(name), PREVIEW_SIZE,
                             is_cat(speaker) ? CAT_INK : MENTOR_INK);
    n->set_wrap(false);
    n->set_shrink_floor(0);
    n->set_elide(true);
    n->set_font(gfx::Font::bold_of(PREVIEW_SIZE));
    auto* t = GarageUi::text(*strip, {MESSAGE_X, y, MESSAGE_W, LINE_STEP}, text, PREVIEW_SIZE, GarageUi::INK);
    t->set_wrap(false);
    t->set_shrink_floor(0);
    t->set_elide(true);
    // Joins speaker and full message, so a screen reader gets the words that the elided row cuts
    // off.
    t->accessibility_name = name + " — " + text;
    y += LINE_STEP;
  }
  return strip;
}

}  // namespace cranklet
