#pragma once
// The native story editor: the form over one StoryDraft (events, lines,
// their speakers, languages and texts) beside the live picture of the game
// frame that shows the selected line. Below 770 px of width it shows one of
// the two at a time, chosen by a switch row above them.
#include <functional>
#include <memory>
#include <string>

#include "json/json.hpp"
#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"
#include "ui/picture.hpp"
#include "workshop/story_draft.hpp"

namespace cranklet {

class StoryEditor : public ui::Control {
 public:
  // Takes the cleaned story; "" when it was stored, else the message.
  using Receiver = std::function<std::string(const Json&)>;
  // The preview frame as it is now, asked for at every draw (the renderer
  // brings its off-screen view up to date on that canvas first).
  using LivePicture = std::function<gfx::Picture(gfx::Canvas&)>;

  static constexpr float COMPACT_BELOW = 770;
  static constexpr float SWITCH_HEIGHT = 33;
  static constexpr float SWITCH_GAP = 6;
  static constexpr float COLUMN_GAP = 15;
  static constexpr float PICTURE_MIN = 320;
  static constexpr float PICTURE_MAX = 390;

  StoryEditor();

  // Binds the draft (shared with the workshop, which keeps it between
  // visits), the receiver and the live picture of the preview frame.
  void edit(std::shared_ptr<StoryDraft> draft, Receiver save, LivePicture picture);
  void show_notice(const std::string& text);

  Signal<> saved;
  Signal<StoryDraft&> preview_requested;

  const std::shared_ptr<StoryDraft>& draft() const { return _draft; }
  bool compact() const { return _compact; }
  bool showing_preview() const { return _show_preview; }
  // The width of the picture for a panel of that size (its height is twice
  // that).
  static float picture_width(ui::Vec2 panel, bool compact);

  // The controls, for tests and the workshop.
  ui::Handle<ui::OptionList> event_list, background_list, line_list, participant_list, speaker_list, side_list,
      emotion_list, language_list;
  ui::Handle<ui::Button> add_line, line_up, line_down, remove_line, add_participant, participant_up,
      participant_down, remove_participant, add_language, save, form_switch, preview_switch;
  ui::Handle<ui::LineEdit> new_language;
  ui::Handle<ui::TextEdit> text;
  ui::Handle<ui::Label> status;
  ui::Handle<ui::Control> picture;
  ui::Handle<ui::Control> line_fields;

  void layout() override;
  void on_resized() override { queue_layout(); }

 private:
  void _load_languages();
  void _load_rows();
  void _load_line();
  void _load_participant();
  void _refresh_preview();
  void _relabel_line();
  void _request_frame();
  void _set_participant_key(const char* key, std::string_view value);
  void _wrap_selection(std::string_view tag);
  void _add_locale();
  void _save();
  void _switch(bool preview);

  std::shared_ptr<StoryDraft> _draft;
  Receiver _receiver;
  LivePicture _live;
  bool _compact = false;
  bool _show_preview = false;
  ui::Handle<ui::Control> _switch_row, _form;
};

}  // namespace cranklet
