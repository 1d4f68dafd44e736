#pragma once
// What the browser's story and mentor-lines forms show, worked out apart
// from the page: the status line with its fallback note, the hidden bubble
// built from markup tokens, the typing limits counted in characters (code
// points) and the widths a browser's own limit needs for them, and the
// mentor-lines card's small pictures as PNG data URLs.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "workshop/story_draft.hpp"

namespace cranklet {

struct WebText {
  // Characters that can be typed into the story text box (twice the longest
  // text validation takes) and into the mentor's line.
  static constexpr std::size_t STORY_TYPING_LIMIT = 2 * StoryData::MAX_LENGTH;
  static constexpr std::size_t DIALOGUE_TYPING_LIMIT = 320;
  static constexpr std::size_t LANGUAGE_CODE_LIMIT = 16;
  static constexpr std::string_view FALLBACK_NOTE = "%s · показан текст на запасном языке";

  // A browser's maxlength counts UTF-16 units, two for a character beyond
  // the basic plane: the attribute that never refuses a text of `limit`
  // characters. The characters themselves are held by `clip`.
  static constexpr std::size_t maxlength_for(std::size_t limit) { return 2 * limit; }
  // The text cut to its first `limit` characters.
  static std::string clip(std::string_view text, std::size_t limit);

  // "%d / %d": the edited language's text against 2000 characters, with the
  // note when that language has none but the line shows a fallback's.
  static std::string story_status(const StoryDraft& draft);

  // One piece of the hidden bubble: text (empty tag) or a b, i, s or u
  // element holding its pieces.
  struct Node {
    char tag = 0;
    std::string text;
    std::vector<Node> children;
    bool operator==(const Node&) const = default;
  };
  // The caption cut to its first 2000 characters, as nested pieces of its
  // markup tokens; a tag without a partner stays literal text.
  static std::vector<Node> bubble(std::string_view caption);

  // A picture file scaled to `width` pixels wide (its height in proportion,
  // at least one pixel) as a PNG data URL; "" when it does not decode.
  static std::string picture_url(const std::string& path, int width = 150);
};

// Each distinct picture encoded once and kept, for the life of the workshop.
class PictureUrls {
 public:
  const std::string& url(const std::string& path);
  std::size_t size() const { return _urls.size(); }
  // Encodings done so far (a cached picture is not encoded again).
  int encodings = 0;

 private:
  std::map<std::string, std::string> _urls;
};

}  // namespace cranklet
