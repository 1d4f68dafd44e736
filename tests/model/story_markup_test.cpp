// Story markup: pairing of tags, plain text and the calls a label receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/story_markup.hpp"

namespace cranklet {
namespace {

// Writes the tokens compactly: text as is, paired tags as <b> and </b>.
std::string show_tokens(const std::vector<MarkupToken>& tokens) {
  std::string out;
  for (const MarkupToken& t : tokens) {
    // The « » marks show where one text token ends, so a stray tag kept as text, as in «[b]»,
    // can't be mistaken for a paired <b>.
    if (!t.is_tag())
      out += "«" + t.text + "»";
    else
      out += std::string(t.close ? "</" : "<") + t.tag + ">";
  }
  return out;
}

// A closing tag pairs only with the innermost open tag. In "[b][i]x[/b][/i]" the [/b] meets [i] on
// top and stays text, [/i] then matches, and the [b] left over becomes text too. Neighbouring
// pieces of text merge, so "[b]no end" is a single token.
TEST(StoryMarkup, PairsTagsWithAStack) {
  struct Case {
    const char* text;
    const char* tokens;
    const char* plain;
  };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"plain text", "«plain text»", "plain text"},
      {"[b]bold[/b] rest", "<b>«bold»</b>« rest»", "bold rest"},
      {"a [b]b [i]c[/i] d[/b] e", "«a »<b>«b »<i>«c»</i>« d»</b>« e»", "a b c d e"},
      {"[b][i]x[/b][/i]", "«[b]»<i>«x[/b]»</i>", "[b]x[/b]"},
      {"[B]x[/B]", "«[B]x[/B]»", "[B]x[/B]"},
      {"[b]no end", "«[b]no end»", "[b]no end"},
      {"no start[/b]", "«no start[/b]»", "no start[/b]"},
      {"[u]one[/u][u]two[/u]", "<u>«one»</u><u>«two»</u>", "onetwo"},
      {"[s][/s]", "<s></s>", ""},
      {"[[b]x[/b]]", "«[»<b>«x»</b>«]»", "[x]"},
      {"[x]y[/x] [b ]z[/ b]", "«[x]y[/x] [b ]z[/ b]»", "[x]y[/x] [b ]z[/ b]"},
      {"[i][b]x[/i]", "«[i][b]x[/i]»", "[i][b]x[/i]"},
      {"[i]a[b]b[/i]c[/b]", "«[i]a»<b>«b[/i]c»</b>", "[i]ab[/i]c"},
      {"[b]Вася[/b] и [i]Муся[/i]", "<b>«Вася»</b>« и »<i>«Муся»</i>", "Вася и Муся"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show_tokens(StoryMarkup::tokens(c.text)), c.tokens) << c.text;
    // The plain text drops paired tags only; unpaired or unknown ones remain readable, so
    // "[[b]x[/b]]" gives "[x]".
    EXPECT_EQ(StoryMarkup::plain_text(c.text), c.plain) << c.text;
  }
}

// Records the calls a rich-text label receives.
class RecordingSink : public RichTextSink {
 public:
  std::vector<std::string> calls;
  void clear() override { calls.push_back("clear"); }
  // The view is copied into a string because the record is read after the call has returned.
  void append_text(std::string_view text) override { calls.push_back("text:" + std::string(text)); }
  void push_style(TextStyle style) override { calls.push_back("push:" + name(style)); }
  void pop_style() override { calls.push_back("pop"); }

 private:
  static std::string name(TextStyle s) {
    switch (s) {
      case TextStyle::bold: return "bold";
      case TextStyle::italic: return "italic";
      case TextStyle::strike: return "strike";
      case TextStyle::underline: return "underline";
    }
    return "?";
  }
};

TEST(StoryMarkup, ShowTextDrivesTheSink) {
  RecordingSink sink;
  // The recorder's clear() only logs, so this entry must survive in front of the "clear" that
  // show_text sends first.
  sink.calls.push_back("old");
  StoryMarkup::show_text(sink, "[b]Hi [i]there[/i][/b], [s]x[/s][u]y[/u] [b]open");
  // A pop names no style, so the nested [/i][/b] shows up as two pops in a row. The unpaired [b]
  // joins the space before it in one text call.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"old", "clear", "push:bold", "text:Hi ", "push:italic",
                                                   "text:there", "pop", "pop", "text:, ", "push:strike", "text:x",
                                                   "pop", "push:underline", "text:y", "pop", "text: [b]open"}));
  // This empties the record itself and is not the sink's clear(). The empty text below must still
  // clear the label, with no text call after it.
  sink.calls.clear();
  StoryMarkup::show_text(sink, "");
  EXPECT_EQ(sink.calls, std::vector<std::string>{"clear"});
}

TEST(StoryMarkup, LabelsForTheToolbar) {
  ASSERT_EQ(StoryMarkup::LABELS.size(), 4u);
  EXPECT_EQ(StoryMarkup::LABELS[0].id, "b");
  EXPECT_EQ(StoryMarkup::LABELS[0].label, "Жирный");
  EXPECT_EQ(StoryMarkup::LABELS[3].label, "Подчёркнутый");
}

}  // namespace
}  // namespace cranklet
