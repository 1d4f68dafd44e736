#pragma once
// The mentor-lines page of a web build: an HTML section of the hosting
// page over a copy of the level's dialogue, with the same steps, languages,
// poses and card as the native editor. Lines, step keys and language codes
// go into the page as text only; the card's pictures are 150-px PNG data
// URLs, each encoded once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "platform/page_bridge.hpp"
#include "workshop/page_listeners.hpp"
#include "workshop/editor_web_page.hpp"
#include "workshop/web_text.hpp"

namespace cranklet {

class WebDialogue {
 public:
  static constexpr std::string_view SECTION_ID = "cranklet-dialogue";
  static constexpr std::string_view TITLE_ID = "cranklet-dialogue-title";
  static constexpr std::string_view PREVIEW_ID = "cranklet-dialogue-preview";
  static constexpr std::string_view TEXT_ID = "cranklet-dialogue-text";
  static constexpr std::string_view STATUS_ID = "cranklet-dialogue-status";
  static constexpr std::string_view BAD_DIALOGUE = "Проверьте коды языков, позы и длину реплик.";

  using Receiver = std::function<std::string(const Json&)>;

  explicit WebDialogue(page::Bridge& bridge);
  ~WebDialogue();
  WebDialogue(const WebDialogue&) = delete;
  WebDialogue& operator=(const WebDialogue&) = delete;

  EditorWebPage pane;

  // Loads a copy of the dialogue (an empty one for anything else), keeps
  // the receiver and the back action; builds the section on the first call.
  void edit(const Json& value, Receiver callback, std::function<void()> back);
  // Stores the text box as the shown line, cleans the copy and hands it to
  // the receiver; its answer, or the message when cleaning fails.
  std::string save_current();

  // The working copy and what is shown of it.
  Json dialogue = Json::object();
  std::vector<std::string> steps;
  std::vector<std::string> languages;
  std::string step;
  std::string language;
  // The picture the card shows now.
  std::string shown_picture;
  PictureUrls pictures;
  bool built() const { return _built; }

 private:
  bool _build();
  void _listen(const std::string& id, const std::string& event, std::function<void(const page::Event&)> fn,
               bool bare);
  void _options(const std::string& select, const std::vector<std::pair<std::string, std::string>>& rows,
                const std::string& chosen);
  void _show(const std::string& step_key, const std::string& code);
  void _load_line();
  void _typed();
  std::optional<std::string> _read_text();
  void _store_text(const std::string& value);
  void _choose_pose(const std::string& pose);
  void _add_language();
  void _make_default();
  void _save();
  void _refresh_info();
  void _refresh_preview();
  void _refresh_count(const std::string& value);

  page::Bridge& _bridge;
  bool _built = false;
  Receiver _receiver;
  std::function<void()> _back;
  std::map<std::string, int> _option_counts;
  PageListeners _listeners{_bridge};
};

}  // namespace cranklet
