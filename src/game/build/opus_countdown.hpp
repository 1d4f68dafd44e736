#pragma once
// The 3-2-1 before every Opus Magnum run: a veil over the field, a wooden
// frame with the mentor on its left and the cat on its right, and a gold
// plate whose number counts down one beat at a time with a tick. It stops
// every pointer event while shown, emits `finished` once when the count is
// over and stays, frozen on "1", until its owner removes it.
#include <string_view>

#include "platform/audio.hpp"
#include "platform/signal.hpp"
#include "ui/control.hpp"

namespace cranklet {

namespace ui {
class Label;
class PictureRect;
}  // namespace ui

class OpusCountdown : public ui::Control {
 public:
  static constexpr float BEAT = 0.7f;
  static constexpr int BEATS = 3;
  static constexpr float DURATION = BEAT * BEATS;  // 2.1 s
  static constexpr float PULSE = 1.14f;            // the plate's scale at a beat's start
  static constexpr float PULSE_SHARE = 0.25f;      // of the beat, to shrink back to 1
  static constexpr ui::Vec2 FRAME_SIZE{396, 168};
  static constexpr float PLATE_SIDE = 94;
  static constexpr float NUMBER_SIZE = 68;
  static constexpr float TICK_DB = -6;
  static constexpr float FIRST_PITCH = 0.85f;
  static constexpr float PITCH_STEP = 0.18f;
  static constexpr std::string_view TICK = "audio/sfx/switch.wav";
  static constexpr std::string_view PORTRAITS = "art/opus-countdown.png";
  // One 512-px column per beat: the mentor above, the cat below.
  static constexpr float COLUMN = 512;
  static constexpr ui::Rect MENTOR_ROWS{0, 0, 512, 490};
  static constexpr ui::Rect CAT_ROWS{0, 495, 512, 529};
  static constexpr int DEPTH = 9;

  explicit OpusCountdown(audio::AudioSink& sink = audio::sink());

  // Shows the countdown over the field rectangle in a page of that height
  // and starts counting.
  void present(const ui::Rect& field, float screen_height);

  Signal<> finished;

  float elapsed() const { return _elapsed; }
  int beat() const { return _beat; }
  // The number on the plate and the plate's scale.
  std::string_view number() const;
  float plate_scale() const;
  bool done() const { return _done; }
  const audio::AudioPlayer& tick() const { return _tick; }
  ui::Rect frame_rect() const { return _frame; }
  ui::Rect plate_rect() const { return _plate_rect; }

  // The plate's scale at a time into the count.
  static float pulse_at(float elapsed);

  void process(float dt) override;

 private:
  void _show_beat(int beat);

  audio::AudioPlayer _tick;
  float _elapsed = 0;
  int _beat = -1;
  bool _done = false;
  bool _presented = false;
  ui::Rect _frame;
  ui::Rect _plate_rect;
  ui::Control* _plate = nullptr;
  ui::Label* _number = nullptr;
  ui::PictureRect* _mentor = nullptr;
  ui::PictureRect* _cat = nullptr;
};

}  // namespace cranklet
