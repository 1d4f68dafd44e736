#pragma once
// The exchange page of a web build: an HTML section of the hosting page
// with a text area, because a text area of the page is what lets the author
// paste and copy with the browser's own means. Everything it shows goes in
// as text, never as markup; a pasted text is measured in the page before it
// is copied into the program, and refused uncopied when it is too long.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/level_data.hpp"
#include "platform/page_bridge.hpp"
#include "workshop/editor_web_page.hpp"

namespace cranklet {

class WebExchange {
 public:
  static constexpr std::string_view SECTION_ID = "cranklet-exchange";
  static constexpr std::string_view TITLE_ID = "cranklet-exchange-title";
  static constexpr std::string_view TEXT_ID = "cranklet-level-text";
  static constexpr std::string_view ERROR_ID = "cranklet-exchange-error";
  static constexpr std::string_view SUBMIT_ID = "cranklet-exchange-submit";
  static constexpr std::string_view CANCEL_ID = "cranklet-exchange-cancel";
  // The longest pasted text read in, in UTF-8 bytes: room for the longest
  // level text of any characters.
  static constexpr std::size_t MAX_TEXT_BYTES = 4 * LevelData::MAX_TEXT;

  using Receiver = std::function<std::string(const std::string&)>;

  explicit WebExchange(page::Bridge& bridge);
  ~WebExchange();
  WebExchange(const WebExchange&) = delete;
  WebExchange& operator=(const WebExchange&) = delete;

  EditorWebPage pane;

  // Opens the section for an "import" (text area editable, receiver kept)
  // or an "export" of raw; builds it on first use.
  void edit(const std::string& action, const std::string& raw, Receiver import_text, const std::string& caption,
            std::function<void()> back);
  // Focuses the text area; an export's text is selected whole.
  void focus_text();
  // The submit button's action.
  void submit();

  const std::string& action() const { return _action; }
  bool built() const { return _built; }

 private:
  bool _build();
  void _say(const std::string& text);
  void _select_all();

  page::Bridge& _bridge;
  bool _built = false;
  std::string _action = "import";
  std::string _raw;
  Receiver _import_text;
  std::function<void()> _back;
  // The listeners handed to the page (submit, close), kept as long as
  // their elements live.
  std::vector<page::Id> _callbacks;
  // Clipboard answers come later; they check that the page still stands.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace cranklet
