/*
 * Splits marked-up text into literal stretches and style tags. A scan first collects everything
 * shaped like a tag, a stack then decides which of them pair up, and the rest stays literal. Plain
 * text and styled output are both built from that one token list, so they agree on what counts as
 * a tag.
 */
#include "model/story_markup.hpp"

namespace cranklet {
namespace {

bool is_tag_letter(char c) { return c == 'b' || c == 'i' || c == 's' || c == 'u'; }

struct FoundTag {
  std::size_t at = 0;
  std::size_t size = 0;
  char letter = 0;
  bool close = false;
  bool paired = false;
};

// Every [x] and [/x] of the text, left to right.
std::vector<FoundTag> find_tags(std::string_view text) {
  std::vector<FoundTag> tags;
  for (std::size_t i = text.find('['); i != std::string_view::npos; i = text.find('[', i)) {
    const std::string_view rest = text.substr(i);
    if (rest.size() >= 3 && is_tag_letter(rest[1]) && rest[2] == ']') {
      tags.push_back({i, 3, rest[1], false});
      i += 3;
    } else if (rest.size() >= 4 && rest[1] == '/' && is_tag_letter(rest[2]) && rest[3] == ']') {
      tags.push_back({i, 4, rest[2], true});
      i += 4;
    } else {
      // Moves on by one character only, so in "[[b]" the tag at the second bracket is still found.
      i += 1;
    }
  }
  return tags;
}

}  // namespace

TextStyle StoryMarkup::style_of(char tag) {
  switch (tag) {
    case 'i': return TextStyle::italic;
    case 's': return TextStyle::strike;
    case 'u': return TextStyle::underline;
    default: return TextStyle::bold;
  }
}

std::vector<MarkupToken> StoryMarkup::tokens(std::string_view text) {
  std::vector<MarkupToken> out;
  if (text.empty()) return out;
  std::vector<FoundTag> tags = find_tags(text);

  std::vector<std::size_t> open;  // indices into tags
  for (std::size_t n = 0; n < tags.size(); ++n) {
    if (!tags[n].close) {
      // A closing tag pairs only with the innermost open one. In "[b][i]x[/b][/i][/b]" the first
      // [/b] meets i and stays text, then [/i] and the last [/b] find their partners.
      open.push_back(n);
    } else if (!open.empty() && tags[open.back()].letter == tags[n].letter) {
      tags[open.back()].paired = true;
      tags[n].paired = true;
      open.pop_back();
    }
  }

  std::size_t from = 0;
  for (const FoundTag& tag : tags) {
    // Leaving from where it is keeps the unpaired tag inside the next literal stretch, so "a[b]c"
    // comes out as one token.
    if (!tag.paired) continue;
    if (tag.at > from) out.push_back({std::string(text.substr(from, tag.at - from))});
    out.push_back({std::string(), tag.letter, tag.close});
    from = tag.at + tag.size;
  }
  if (from < text.size()) out.push_back({std::string(text.substr(from))});
  return out;
}

std::string StoryMarkup::plain_text(std::string_view text) {
  std::string out;
  for (const MarkupToken& token : tokens(text))
    if (!token.is_tag()) out += token.text;
  return out;
}

void StoryMarkup::show_text(RichTextSink& sink, std::string_view text) {
  sink.clear();
  // Paired tags nest, so each pop ends the style its own opening tag pushed, and none is left
  // open.
  for (const MarkupToken& token : tokens(text)) {
    if (!token.is_tag())
      sink.append_text(token.text);
    else if (token.close)
      sink.pop_style();
    else
      sink.push_style(style_of(token.tag));
  }
}

}  // namespace cranklet
