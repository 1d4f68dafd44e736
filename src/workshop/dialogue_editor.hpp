#pragma once
// The native mentor-lines editor: a level's lines by guide step and
// language, the pose of each step, and a card that shows the shown line as
// the game's hints would. It works on a copy of the dialogue and hands the
// cleaned result to the workshop's receiver.
#include <functional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"
#include "ui/picture.hpp"

namespace cranklet {

class DialogueEditor : public ui::VBox {
 public:
  // Takes the cleaned dialogue; "" when it was stored, else the message
  // to show.
  using Receiver = std::function<std::string(const Json&)>;

  DialogueEditor();

  // Loads a copy of the dialogue (an empty one for anything else) and
  // keeps the receiver.
  void edit(const Json& value, Receiver callback);
  // After the receiver accepted a save.
  Signal<> saved;

  // The working copy and what is shown of it.
  Json dialogue;
  std::vector<std::string> steps;
  std::vector<std::string> languages;
  std::string step;
  std::string language;

  // The controls, for the workshop's layout and for tests.
  ui::Handle<ui::OptionList> step_list, language_list, pose_list;
  ui::Handle<ui::Button> make_default, add_language, save;
  ui::Handle<ui::Label> info, status, speaker;
  ui::Handle<ui::LineEdit> new_language;
  ui::Handle<ui::TextEdit> text;
  ui::Handle<ui::PictureRect> portrait;
  ui::Handle<ui::Label> preview;

  // The speaker shown on the card for a step: the cat on the cat's tap
  // comment, the mentor everywhere else.
  static bool cat_speaks(std::string_view step);
  // The tap comments show fixed pictures, so no pose applies to them.
  static bool pose_fixed(std::string_view step);

  static constexpr int PREVIEW_LINES = 5;

 private:
  void _show(std::size_t step_index, std::size_t language_index);
  void _load_line();
  void _store_text(const std::string& value);
  void _choose_pose(int row);
  void _add_language();
  void _make_default();
  void _save();
  void _refresh_info();
  void _refresh_preview();
  void _refresh_count();

  Receiver _receiver;
};

}  // namespace cranklet
