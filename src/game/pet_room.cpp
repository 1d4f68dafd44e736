/*
 * Runs the pets page: an animated stage above a pantry of treats. show_room builds the widgets and
 * stores the progress that the other room methods read, so it has to come first. Feeding and
 * selecting write through that progress, and refresh then copies its state back into the
 * selectors, counts, buttons and stage; a repeating timer calls refresh as well. On the stage,
 * process advances the timers, pose turns them into movement and draw paints the result.
 */
#include "game/pet_room.hpp"

#include <algorithm>
#include <cmath>

#include "field/garage_ui.hpp"
#include "game/core/pet_care.hpp"
#include "game/core/strings.hpp"
#include "game/pet_icon.hpp"
#include "game/picture_size.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"
#include "platform/clock.hpp"
#include "platform/data_root.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"

namespace cranklet {

using field::GarageUi;

namespace {

constexpr float PI = 3.14159265358979f;
constexpr gfx::Color STAGE_INSET = gfx::Color::rgb(0x1f4a44);
constexpr gfx::Color WALL_DOT = gfx::Color{1, 1, 1, 0.07f};
constexpr gfx::Color LIGHT{1.0f, 0.86f, 0.55f, 0.16f};
constexpr gfx::Color FLOOR_WOOD = gfx::Color::rgb(0x8a5630);
constexpr gfx::Color FLOOR_EDGE = gfx::Color::rgb(0x5e3820);
constexpr gfx::Color SHADOW{0, 0, 0, 0.28f};
constexpr gfx::Color BOWL = gfx::Color::rgb(0xc94f3b);
constexpr gfx::Color BOWL_RIM = gfx::Color::rgb(0xe9765f);
// In picture pixels; square, so it fills the square 38 x 38 selector picture without stretching.
constexpr gfx::Rect CAT_PORTRAIT_FACE{275, 14, 672, 672};

// Scales a unit circle by the two radii. Empty or negative radii draw nothing, and push and pop
// keep the scaling from leaking into later drawing.
void ellipse(gfx::Canvas& canvas, ui::Vec2 centre, ui::Vec2 radii, gfx::Color colour) {
  if (!(radii.x > 0 && radii.y > 0)) return;
  canvas.push();
  canvas.translate(centre);
  canvas.scale(radii);
  canvas.draw_circle({0, 0}, 1, colour, 48);
  canvas.pop();
}

bool packaged(const std::string& relative) { return !relative.empty() && files::exists(data::path(relative)); }

}  // namespace

// ---- the stage ----------------------------------------------------------------------

PetStage::PetStage(unsigned seed) : _random(seed) { mouse_filter = ui::MouseFilter::ignore; }

std::string PetStage::stem(std::string_view pet) {
  return pet == PetCare::MURKA ? "art/pet-murka" : "art/pet-vasya";
}

std::string PetStage::portrait(std::string_view pet) {
  return std::string(pet == PetCare::MURKA ? StoryData::MURKA_NEUTRAL : MentorPortraits::NEUTRAL);
}

// Picks the art in falling order of fit: the figure for this form, the slim figure for a plump pet
// that has no art of its own, then the neutral portrait. An unchanged form returns early, so
// periodic refreshes do not restart the fade.
void PetStage::show_form(std::string_view next_pet, bool next_plump) {
  if (!picture.empty() && pet == next_pet && plump == next_plump) return;
  const bool pet_changed = pet != next_pet;
  // Read before pet is overwritten. The very first picture appears at full strength; later changes
  // fade in.
  const bool had_picture = faded_in || !pet.empty();
  pet = std::string(next_pet);
  plump = next_plump;
  const std::string figure = stem(pet) + (plump ? "-plump" : "");
  std::string chosen = figure + ".png";
  // Cleared first so that the fallback pictures never blink with the previous form's art.
  blink_picture.clear();
  if (packaged(chosen)) {
    // A blink picture stands in only when it matches its figure exactly.
    const std::string blink = figure + ".blink.png";
    // draw fits both pictures into one rectangle worked out from picture_size, so a blink of
    // another size would be distorted.
    if (packaged(blink) && packaged_png_size(blink) == packaged_png_size(chosen)) blink_picture = blink;
  } else if (plump && packaged(stem(pet) + ".png")) {
    chosen = stem(pet) + ".png";
  } else {
    chosen = portrait(pet);
  }
  picture = chosen;
  picture_size = packaged_png_size(picture);
  // Only another pet cuts a reaction short; a pet that merely turns plump keeps its bounce.
  if (pet_changed) {
    since_reaction = REST;
    blink_left = 0;
  }
  fade_age = had_picture ? 0 : FADE;
  faded_in = true;
}

void PetStage::react() {
  since_reaction = 0;
  if (!blink_picture.empty()) blink_left = REACTION_BLINK;
}

// Steps that are zero, negative or NaN are ignored. The reaction and fade timers stop at their
// limits instead of growing on.
void PetStage::process(float dt) {
  if (!(dt > 0)) return;
  age += dt;
  since_reaction = std::min(since_reaction + dt, REST);
  fade_age = std::min(fade_age + dt, FADE);
  blink_left = std::max(0.0f, blink_left - dt);
  if (!blink_picture.empty() && age >= next_blink) {
    // A blink noticed late is shortened by the delay: one due at 5.00 and seen at 5.02 lasts BLINK
    // - 0.02. One missed by more than BLINK comes out negative and shows nothing, and the max
    // keeps a longer reaction blink running.
    blink_left = std::max(blink_left, BLINK - (age - next_blink));
    std::uniform_real_distribution<float> delay(BLINK_MIN, BLINK_MAX);
    next_blink += delay(_random);
  }
}

// Adds a slow idle sway to a single bounce. The bounce factor k follows half a sine wave, from 0
// up to 1 midway and back to 0, so it starts and ends without a jump. At its peak, with b at 0,
// the figure is 0.975 wide and 1.048 tall.
PetStage::Pose PetStage::pose() const {
  Pose p;
  const float b = std::sin(1.9f * age);
  const float k = std::sin(std::min(since_reaction / BOUNCE, 1.0f) * PI);
  p.scale_x = 1 + 0.006f * b - 0.025f * k;
  p.scale_y = 1 + 0.012f * b + 0.048f * k;
  const float lean = pet == PetCare::MURKA ? CAT_LEAN : MENTOR_LEAN;
  p.rotation = 0.008f * std::sin(1.25f * age) + k * lean;
  p.opacity = FADE_FROM + (1 - FADE_FROM) * std::clamp(fade_age / FADE, 0.0f, 1.0f);
  p.blinking = !blink_picture.empty() && blink_left > 0;
  return p;
}

// Fits the picture into the stage less its margins, keeping the aspect, and stands it on the
// floor's centre. An unknown picture size or a stage smaller than the margins returns before shown
// is set, and draw then leaves the pet out.
PetStage::Placement PetStage::placement() const {
  Placement at;
  const ui::Vec2 box = size();
  if (!(picture_size.x > 0 && picture_size.y > 0)) return at;
  const float scale = std::min((box.x - SIDE_ROOM) / picture_size.x, (box.y - HEIGHT_ROOM) / picture_size.y);
  if (!(scale > 0) || !std::isfinite(scale)) return at;
  at.width = picture_size.x * scale;
  at.height = picture_size.y * scale;
  at.foot = {box.x / 2, box.y - FEET};
  at.shown = true;
  return at;
}

void PetStage::draw(gfx::Canvas& canvas) {
  const ui::Vec2 box = size();
  if (!(box.x > 0 && box.y > 0)) return;
  // The wall: dots in rows 22 apart, and a warm pool of light.
  for (float y = 11; y < box.y - FLOOR; y += 22)
    for (float x = 11; x < box.x; x += 22) canvas.draw_circle({x, y}, 1.6f, tinted(WALL_DOT));
  ellipse(canvas, {box.x / 2, box.y * 0.45f}, {box.x * 0.42f, box.y * 0.36f}, tinted(LIGHT));
  // The floor strip and its edge.
  canvas.draw_rect({0, box.y - FLOOR, box.x, FLOOR}, tinted(FLOOR_WOOD));
  canvas.draw_rect({0, box.y - FLOOR, box.x, 3}, tinted(FLOOR_EDGE));
  for (float x = 37; x < box.x; x += 74) canvas.draw_line({x, box.y - FLOOR + 3}, {x, box.y}, tinted(FLOOR_EDGE), 1);
  const Placement at = placement();
  // Half the shadow's width, so it spans 72% of the figure; without a figure it falls back to a
  // share of the stage.
  const float shadow_w = at.shown ? at.width * 0.36f : box.x * 0.18f;
  ellipse(canvas, {box.x / 2, box.y - FEET}, {shadow_w, 8}, tinted(SHADOW));
  // The bowl at the left.
  ellipse(canvas, {44, box.y - FEET + 2}, {26, 7}, tinted(SHADOW));
  canvas.draw_rounded_rect({20, box.y - FEET - 16, 48, 18}, 8, tinted(BOWL));
  ellipse(canvas, {44, box.y - FEET - 16}, {24, 5}, tinted(BOWL_RIM));
  // The room and the bowl are already painted, so a missing picture still leaves a furnished
  // stage.
  if (!at.shown) return;
  const Pose p = pose();
  const std::string& shown = p.blinking ? blink_picture : picture;
  const gfx::Picture pic = canvas.load_picture(data::path(shown));
  if (!pic) return;
  canvas.push();
  // The origin moves to the feet and the picture is drawn upwards from there, so leaning and
  // stretching leave the feet in place.
  canvas.translate(at.foot);
  canvas.rotate(p.rotation);
  canvas.scale(ui::Vec2{p.scale_x, p.scale_y});
  canvas.draw_picture(pic, {-at.width / 2, -at.height, at.width, at.height}, tinted(gfx::Color{1, 1, 1, p.opacity}));
  canvas.pop();
}

// ---- the room -----------------------------------------------------------------------

PetRoom::PetRoom(Clock clock, unsigned seed) : _clock(std::move(clock)), _seed(seed) {
  mouse_filter = ui::MouseFilter::ignore;
  if (!_clock) _clock = [] { return double(clock::unix_time()); };
}

std::string PetRoom::_say(std::string_view key) const {
  return Strings::line(key, json::string_or(_progress->profile(), "language", Progress::system_language()));
}

// A missing or unknown id in the profile falls back to VASYA, so callers get an id that PetCare
// knows.
std::string PetRoom::_selected() const {
  const Json* pet = json::find(_progress->profile(), "pet");
  const std::string id = pet ? json::string_or(*pet, "selected", "vasya") : "vasya";
  return PetCare::is_pet(id) ? id : std::string(PetCare::VASYA);
}

// Meant to be called once per room, since it adds children and appends to selectors and rows
// without clearing them. Progress is kept by pointer and must outlive the room.
void PetRoom::show_room(Progress& progress, float page_height, std::function<void()> open_shop) {
  _progress = &progress;
  const float pantry_top = page_height - PANTRY_TOP;
  const float stage_top = 176;

  notice = GarageUi::text(*this, {20, 140, 440, 30}, "", 16, GarageUi::CREAM, true);
  notice->set_font(gfx::Font::bold_of(16));
  notice->set_visible(false);

  // The stage takes what is left between the notice and the pantry: with pantry_top at 600 it is
  // 600 - 10 - 176 = 414 tall. On a short page it stops shrinking at 120.
  const ui::Rect frame_rect{20, stage_top, 440, std::max(120.0f, pantry_top - 10 - stage_top)};
  auto* frame = GarageUi::panel(*this, frame_rect, GarageUi::WOOD, 16);
  auto* inset = GarageUi::panel(*frame, {10, 10, frame_rect.w - 20, frame_rect.h - 20}, STAGE_INSET, 10);
  inset->clip_contents = true;
  stage = inset->add<PetStage>(_seed);
  stage->set_rect({0, 0, frame_rect.w - 20, frame_rect.h - 20});
  GarageUi::screws(*frame, {0, 0, frame_rect.w, frame_rect.h});

  float x = 20;
  for (std::string_view id : PetCare::PETS) {
    const std::string pet(id);
    const std::string name = _say(pet == PetCare::MURKA ? "pet_murka" : "pet_vasya");
    auto* b = GarageUi::button(*inset, {x, 10, 190, 48}, "", nullptr, GarageUi::PAPER, 17);
    b->toggle_mode = true;
    b->style_pressed = GarageUi::style(GarageUi::GOLD, 13, false);
    b->tooltip = name;
    b->accessibility_name = name;
    if (pet == PetCare::MURKA) {
      ui::PictureSource face = ui::PictureSource::file(PortraitLocator::instance().find(StoryData::MURKA_NEUTRAL));
      face.region = CAT_PORTRAIT_FACE;
      GarageUi::picture(*b, {6, 5, 38, 38}, std::move(face), true);
    } else {
      GarageUi::avatar(*b, {6, 5, 38, 38});
    }
    GarageUi::text(*b, {50, 0, 134, 48}, name, 17, GarageUi::INK);
    // Captures its own copy of the id, because the loop variable is gone by the time the button is
    // pressed.
    b->pressed.connect(*this, [this, pet] { select(pet); });
    selectors.emplace_back(pet, b);
    x += 200;
  }

  auto* pantry = GarageUi::panel(*this, {20, pantry_top, 440, PANTRY_H}, GarageUi::WOOD, 16);
  auto* heading = GarageUi::text(*pantry, {18, 10, 240, 40}, _say("pet_pantry"), 20, GarageUi::CREAM);
  heading->set_font(gfx::Font::bold_of(20));
  auto* shop = GarageUi::button(*pantry, {282, 10, 140, 40}, _say("pet_shop"), std::move(open_shop), GarageUi::GOLD, 17);
  shop->accessibility_name = _say("pet_shop");
  float y = 60;
  for (const Treat& t : PetCare::TREATS) {
    const std::string treat(t.id);
    auto* row = GarageUi::panel(*pantry, {12, y, 416, 54}, GarageUi::PAPER, 12);
    PetIcon::place(*row, {8, 7, 40, 40}, treat);
    GarageUi::text(*row, {56, 4, 180, 26}, _say(treat), 17, GarageUi::INK);
    auto* count = GarageUi::text(*row, {56, 28, 180, 22}, "", 14, GarageUi::INK);
    auto* feed_button = GarageUi::button(*row, {290, 7, 118, 40}, _say("pet_feed"), [this, treat] { feed(treat); },
                                         GarageUi::GOLD, 16);
    // Feed buttons share one visible label, so the treat's name is added to tell them apart when
    // read aloud.
    feed_button->accessibility_name = _say("pet_feed") + " " + _say(treat);
    rows.push_back({treat, count, feed_button});
    y += 58;
  }

  // Fills in the empty counts and gives the stage its first picture at once, without waiting for
  // the timer.
  refresh();
  if (ui::UiTree* t = tree()) {
    // The callback goes through a handle that it checks, so a tick arriving after the room is gone
    // does nothing.
    ui::Handle<PetRoom> self(this);
    refresh_timer = t->every(REFRESH_SECONDS, [self] {
      if (PetRoom* r = self.get()) r->refresh();
    }, this);
  }
}

// Standing notices have an order: a failed day refresh first, then a clock that is not ready. With
// neither, the notice is hidden, unless a timed one is still running.
void PetRoom::refresh() {
  if (!_progress) return;
  const double now = _clock();
  // Runs before readiness, form and counts are read, so they reflect the refreshed day.
  const bool refreshed = _progress->refresh_pet_day(now);
  const std::string pet = _selected();
  const bool ready = _progress->pet_clock_ready(now, pet);
  if (stage) stage->show_form(pet, _progress->pet_is_plump(pet));
  for (auto& [id, b] : selectors) b->set_on(id == pet);
  for (Row& row : rows) {
    const long long n = _progress->treat_count(row.treat);
    row.count->set_text(text::fill(_say("pet_stock"), {std::to_string(n)}));
    row.feed->set_disabled(n <= 0 || !ready);
  }
  if (!refreshed) {
    show_notice("pet_save_error", false);
  } else if (!ready) {
    show_notice("pet_clock", false);
  } else if (!notice_timer.running() && notice) {
    notice->set_visible(false);
  }
}

// A timed notice ends by calling refresh, which hides it or puts up a standing one. An untimed
// notice stays until a refresh changes it.
void PetRoom::show_notice(const std::string& key, bool timed) {
  if (!notice) return;
  notice->set_text(_say(key));
  notice->set_visible(true);
  if (!timed) return;
  // Stops the earlier countdown, which would otherwise cut the new notice short.
  notice_timer.stop();
  if (ui::UiTree* t = tree()) {
    ui::Handle<PetRoom> self(this);
    notice_timer = t->after(NOTICE_SECONDS, [self] {
      if (PetRoom* r = self.get()) r->refresh();
    }, this);
  }
}

void PetRoom::feed(std::string_view treat) {
  if (!_progress) return;
  const double now = _clock();
  const std::string pet = _selected();
  // Sampled before feeding, with the same time, so the message below describes the state in which
  // the attempt was made.
  const bool ready = _progress->pet_clock_ready(now, pet);
  const bool fed = _progress->feed_pet(treat, now, pet);
  // Counts, buttons and the figure follow the save at once.
  refresh();
  if (fed) {
    // Comes after refresh because show_form may have switched to another figure, and react needs
    // that figure's blink picture. The notice also follows refresh, which could overwrite it.
    if (stage) stage->react();
    show_notice("pet_fed", true);
  } else if (!ready) {
    show_notice("pet_clock", false);
  } else {
    show_notice("pet_save_error", true);
  }
}

void PetRoom::select(std::string_view pet) {
  if (!_progress) return;
  const std::string before = _selected();
  if (!_progress->select_pet(pet)) {
    // The pressed button has already toggled itself, so a refused change must put both selectors
    // back.
    for (auto& [id, b] : selectors) b->set_on(id == before);
    show_notice("pet_save_error", true);
    return;
  }
  // Needed on success too: pressing the pet already selected would otherwise leave its button
  // switched off.
  for (auto& [id, b] : selectors) b->set_on(id == _selected());
  if (before != _selected()) {
    // Stopped first because refresh leaves a notice up while its timer runs, and the old one
    // concerned the other pet.
    notice_timer.stop();
    refresh();
  }
}

}  // namespace cranklet
