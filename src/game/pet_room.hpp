#pragma once
// The pets page: the pet selector, the little stage on which the chosen pet
// breathes and blinks, the pantry of treats and the notices. The page keeps
// nothing of its own: every render builds it anew from the save.
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "game/core/progress.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/tween.hpp"

namespace cranklet {

// The chosen pet, animated. Its clocks live only while it exists.
class PetStage : public ui::Control {
 public:
  static constexpr float FIRST_BLINK = 4.6f, BLINK = 0.12f, REACTION_BLINK = 0.18f;
  static constexpr float BLINK_MIN = 4.2f, BLINK_MAX = 7.4f;
  static constexpr float BOUNCE = 0.58f, REST = 1.6f, FADE = 0.26f, FADE_FROM = 0.55f;
  static constexpr float SIDE_ROOM = 26, HEIGHT_ROOM = 99, FEET = 27, FLOOR = 57;
  static constexpr float CAT_LEAN = 0.044f, MENTOR_LEAN = -0.035f;

  explicit PetStage(unsigned seed = 0);

  // Shows the pet in that figure; nothing happens when neither changed.
  void show_form(std::string_view pet, bool plump);
  // The feeding bounce and a blink.
  void react();

  // The stems of the pets' pictures under "art/".
  static std::string stem(std::string_view pet);
  // The portrait art a pet without pictures shows.
  static std::string portrait(std::string_view pet);

  // What a frame shows, from the stage's clocks.
  struct Pose {
    float scale_x = 1, scale_y = 1, rotation = 0, opacity = 1;
    bool blinking = false;
  };
  Pose pose() const;
  // Where the picture stands before the pose: its size and its bottom centre.
  struct Placement {
    float width = 0, height = 0;
    ui::Vec2 foot;
    bool shown = false;
  };
  Placement placement() const;

  std::string pet, picture, blink_picture;
  bool plump = false;
  ui::Vec2 picture_size;
  float age = 0, since_reaction = REST, fade_age = FADE, next_blink = FIRST_BLINK, blink_left = 0;
  bool faded_in = false;

  void process(float dt) override;
  bool animating() const override { return true; }
  void draw(gfx::Canvas& canvas) override;

 private:
  std::mt19937 _random;
};

class PetRoom : public ui::Control {
 public:
  static constexpr float PANTRY_H = 241, PANTRY_TOP = 397;  // its top above the page's bottom
  static constexpr float NOTICE_SECONDS = 1.35f, REFRESH_SECONDS = 1.0f;

  // Unix time, seconds.
  using Clock = std::function<double()>;
  PetRoom(Clock clock = nullptr, unsigned seed = 0);

  // Builds the page inside the control.
  void show_room(Progress& progress, float page_height, std::function<void()> open_shop);

  void refresh();
  void feed(std::string_view treat);
  void select(std::string_view pet);
  void show_notice(const std::string& key, bool timed);

  PetStage* stage = nullptr;
  ui::Label* notice = nullptr;
  ui::TimerRef notice_timer, refresh_timer;
  struct Row {
    std::string treat;
    ui::Label* count = nullptr;
    ui::Button* feed = nullptr;
  };
  std::vector<Row> rows;
  std::vector<std::pair<std::string, ui::Button*>> selectors;

 private:
  std::string _say(std::string_view key) const;
  std::string _selected() const;
  Progress* _progress = nullptr;
  Clock _clock;
  unsigned _seed;
};

}  // namespace cranklet
