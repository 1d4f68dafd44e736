#pragma once
// The four inline styles of a story text: [b]…[/b] bold, [i]…[/i] italic,
// [s]…[/s] strike-through, [u]…[/u] underline, lower case, nested freely.
// Tags pair up with a stack, so paired tags always nest properly; a tag that
// finds no partner stays in the text as written.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/level_dialogue.hpp"

namespace cranklet {

enum class TextStyle { bold, italic, strike, underline };

// Where styled text goes: the shell's rich-text label implements it, tests
// record the calls. Text is always literal, never the label's own markup.
class RichTextSink {
 public:
  virtual ~RichTextSink() = default;
  virtual void clear() = 0;
  virtual void append_text(std::string_view text) = 0;
  virtual void push_style(TextStyle style) = 0;
  // Ends the innermost open style.
  virtual void pop_style() = 0;
};

struct MarkupToken {
  std::string text;  // a stretch of text when tag is 0
  char tag = 0;      // 'b', 'i', 's' or 'u' for a paired tag
  bool close = false;

  bool is_tag() const { return tag != 0; }
  bool operator==(const MarkupToken&) const = default;
};

struct StoryMarkup {
  // Tag letter -> toolbar label.
  static constexpr std::array<LabeledId, 4> LABELS{{
      {"b", "Жирный"},
      {"i", "Курсив"},
      {"s", "Зачёркнутый"},
      {"u", "Подчёркнутый"},
  }};

  static std::vector<MarkupToken> tokens(std::string_view text);
  // The text without its paired tags.
  static std::string plain_text(std::string_view text);
  // Clears the sink and fills it with the styled text.
  static void show_text(RichTextSink& sink, std::string_view text);

  static TextStyle style_of(char tag);
};

}  // namespace cranklet
