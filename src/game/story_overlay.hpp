#pragma once
// The player of stories: one line after another of the mentor, the player
// and the cat, with their portraits over the current page or a backdrop
// picture, in a speech bubble at the bottom. A tap, Enter or Space moves
// on; after the last line `completed` is emitted at the end of the frame.
// While it shows it takes every input event.
#include <array>
#include <string>
#include <vector>

#include "game/scenery.hpp"
#include "json/json.hpp"
#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/picture.hpp"
#include "ui/tween.hpp"

namespace cranklet {

class StoryOverlay : public ui::Control {
 public:
  static constexpr float TAP_DISTANCE = 14.0f;
  static constexpr float WHEEL_STEP = 54.0f;
  static constexpr float REVEAL_SECONDS = 0.11f;
  // Backdrop ids and their pictures; any other id shows the current page.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> BACKDROPS{{
      {"yard", scenery::YARD},
      {"garage", scenery::GARAGE},
      {"blueprint", scenery::BLUEPRINT},
  }};

  StoryOverlay();
  Signal<> completed;

  void play(std::vector<Json> lines, std::string language, std::string default_language, std::string next_caption,
            std::string close_caption, std::string background = "screen");
  void set_background(const std::string& id);
  virtual void _show_portraits(const std::vector<Json>& cast);

  // What shows now (read by tests and the preview).
  std::size_t index() const { return _index; }
  bool closing() const { return _closing; }
  const std::string& backdrop_id() const { return _backdrop_id; }
  float shade_opacity() const;
  ui::Label* speaker() const { return _speaker; }
  ui::Label* prompt() const { return _prompt; }
  ui::RichLabel* body() const { return _body; }
  ui::Control* bubble() const { return _bubble; }
  const std::array<ui::PictureRect*, 3>& portraits() const { return _portraits; }
  float scroll_offset() const { return _scroll; }
  float scroll_range() const;
  bool revealing() const { return _reveal.running(); }

  void layout() override;
  void on_resized() override { queue_layout(); }

 protected:
  // What a subclass (the story preview's overlay) reaches: the bubble, the
  // portraits, the backdrop picture and the portraits' fade-in.
  ui::Control* _bubble = nullptr;
  std::array<ui::PictureRect*, 3> _portraits{};
  ui::PictureRect* _backdrop = nullptr;
  ui::TweenRef _reveal;

 private:
  void _build();
  void _show_line();
  void _advance();
  void _input(ui::InputEvent& e);
  void _scroll_by(float dy);
  bool _over_body(ui::Vec2 p) const;
  bool _on_scrollbar(ui::Vec2 p) const;

  std::vector<Json> _lines;
  std::size_t _index = 0;
  std::string _language, _default_language, _next_caption, _close_caption;
  bool _closing = false;
  bool _pressed = false, _dragged = false, _scrolling = false, _on_bar = false;
  ui::Vec2 _press_at, _last_at;
  std::string _backdrop_id = "screen";
  ui::Control* _frame = nullptr;
  ui::Control* _shade = nullptr;
  std::vector<Json> _cast;
  ui::Label* _speaker = nullptr;
  ui::Control* _clip = nullptr;
  ui::RichLabel* _body = nullptr;
  ui::Label* _prompt = nullptr;
  float _scroll = 0;
};

}  // namespace cranklet
