#pragma once
// The story page of a web build: an HTML section of the hosting page over
// the same story draft, rules and texts as the native story editor, with the
// game frame beside the form as a PNG data URL of the preview's capture.
//
// Everything that comes from a story (lines, names, language codes, event
// captions) goes into the page as text; the hidden bubble read by assistive
// technology is built from the caption's markup tokens with b, i, s and u
// elements made here, never from markup text. The typed text is measured in
// the page before it is copied in, and held to its limit in characters.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page_bridge.hpp"
#include "workshop/page_listeners.hpp"
#include "workshop/editor_web_page.hpp"
#include "workshop/story_draft.hpp"
#include "workshop/web_text.hpp"

namespace cranklet {

class StoryWebEditor {
 public:
  static constexpr std::string_view SECTION_ID = "cranklet-story";
  static constexpr std::string_view STYLE_ID = "cranklet-story-style";
  static constexpr std::string_view FRAME_ID = "cranklet-story-frame";
  static constexpr std::string_view PREVIEW_ID = "cranklet-story-preview";
  static constexpr std::string_view TEXT_ID = "cranklet-story-text";
  static constexpr std::string_view STATUS_ID = "cranklet-story-status";
  static constexpr std::string_view NO_LINES = "Нет реплик";
  static constexpr std::string_view ADD_A_LINE = "Добавьте реплику к выбранному событию.";

  using Receiver = std::function<std::string(const Json&)>;
  using FrameRequest = std::function<void(const StoryDraft&)>;

  explicit StoryWebEditor(page::Bridge& bridge);
  ~StoryWebEditor();
  StoryWebEditor(const StoryWebEditor&) = delete;
  StoryWebEditor& operator=(const StoryWebEditor&) = delete;

  EditorWebPage pane;

  // Builds the section on the first call; binds the draft, the receiver, the
  // back action and the frame request, and shows the title above the form.
  void edit(const std::string& title, std::shared_ptr<StoryDraft> draft, Receiver save, std::function<void()> back,
            FrameRequest render_frame);
  // The preview's frame, a PNG data URL.
  void display_frame(const std::string& encoded);
  void show_notice(const std::string& text);
  // Stores the text box into the selected line first, validates, and hands
  // the cleaned story to the receiver; its answer ("" when stored).
  std::string save_current();

  bool built() const { return _built; }
  const std::shared_ptr<StoryDraft>& draft() const { return _draft; }
  // The form or the frame in the one-column layout.
  void show_preview(bool preview);

 private:
  bool _build();
  void _select(const std::string& id, const std::string& caption, std::function<void(const std::string&)> changed,
               const std::string& parent);
  void _button(const std::string& id, const std::string& caption, const std::string& parent,
               std::function<void()> pressed);
  void _options(const std::string& select, const std::vector<std::pair<std::string, std::string>>& rows,
                const std::string& chosen);
  void _listen(const std::string& id, const std::string& event, std::function<void(const page::Event&)> fn,
               bool bare = true);
  void _disable(const std::string& id, bool disabled);

  void _load_languages();
  void _load_rows();
  void _load_line();
  void _load_participant();
  void _refresh_preview();
  void _request_frame();
  void _relabel_line();
  void _set_participant_key(const char* key, const std::string& value);
  void _typed();
  // The text box's value, held to the typing limit; nothing when it cannot be read.
  std::optional<std::string> _read_text();
  void _wrap_selection(char tag);
  void _add_locale();
  void _save();
  void _show_bubble();
  void _clear_bubble();

  page::Bridge& _bridge;
  bool _built = false;
  std::shared_ptr<StoryDraft> _draft;
  Receiver _receiver;
  std::function<void()> _back;
  FrameRequest _render_frame;
  bool _preview_shown = false;
  // Options made per select, to remove them when the list is rebuilt.
  std::map<std::string, int> _option_counts;
  // The pieces of the hidden bubble made so far.
  std::vector<std::string> _bubble_ids;
  int _next_piece = 0;
  PageListeners _listeners{_bridge};
};

}  // namespace cranklet
