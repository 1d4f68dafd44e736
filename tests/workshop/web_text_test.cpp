// What the browser's story and mentor-lines forms show, worked out apart
// from the page: limits in characters, the status line and its fallback
// note, the hidden bubble from markup tokens, and the cached small pictures.
#include <gtest/gtest.h>

#include <string>

#include "model/story_data.hpp"
#include "platform/base64.hpp"
#include "platform/text.hpp"
#include "workshop/web_text.hpp"

namespace cranklet {
namespace {

using Node = WebText::Node;

Node text_node(std::string t) { return Node{0, std::move(t), {}}; }
Node tag_node(char tag, std::vector<Node> children) { return Node{tag, {}, std::move(children)}; }

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(WebText, LimitsCountCharactersNotBytesOrUtf16Units) {
  // 2000 characters beyond the basic plane are 4000 UTF-16 units: a
  // browser limit of twice the count still takes them all.
  const std::string emoji = repeat("😀", int(StoryData::MAX_LENGTH));
  EXPECT_EQ(text::length(emoji), StoryData::MAX_LENGTH);
  EXPECT_GE(WebText::maxlength_for(WebText::STORY_TYPING_LIMIT), 2 * WebText::STORY_TYPING_LIMIT);
  EXPECT_EQ(WebText::maxlength_for(WebText::DIALOGUE_TYPING_LIMIT), 640u);
  // Typing stops at the character limit, never inside a character.
  const std::string typed = repeat("жё😀", 2000);
  const std::string kept = WebText::clip(typed, WebText::STORY_TYPING_LIMIT);
  EXPECT_EQ(text::length(kept), 4000u);
  EXPECT_TRUE(text::valid_utf8(kept));
  EXPECT_EQ(WebText::clip("Вася", 320), "Вася");
}

TEST(WebText, StatusCountsTheEditedLanguageAndNotesAFallback) {
  Json level = Json::parse(R"({"story": {"before_start": [
      {"speaker": "mentor", "side": "left", "emotion": "neutral", "text": {"ru": "Привет, 😀"}}]}})");
  StoryDraft draft(level);
  EXPECT_EQ(WebText::story_status(draft), "9 / 2000");
  ASSERT_EQ(draft.add_locale("en"), "");
  EXPECT_EQ(WebText::story_status(draft), "0 / 2000 · показан текст на запасном языке");
  draft.set_caption("Hi");
  EXPECT_EQ(WebText::story_status(draft), "2 / 2000");
  draft.select_line(-1);
  EXPECT_EQ(WebText::story_status(draft), "0 / 2000") << "no line, no note";
}

TEST(WebText, TheBubbleIsBuiltFromTokensAndKeepsEverythingElseLiteral) {
  const struct {
    const char* caption;
    std::vector<Node> nodes;
  } cases[] = {
      {"просто текст", {text_node("просто текст")}},
      {"a [b]жир [i]и курсив[/i][/b] c",
       {text_node("a "), tag_node('b', {text_node("жир "), tag_node('i', {text_node("и курсив")})}), text_node(" c")}},
      {"[s]x[/s][u]y[/u]", {tag_node('s', {text_node("x")}), tag_node('u', {text_node("y")})}},
      // Markup of a page and script text stay text; an unpaired tag too.
      {"<b onclick=alert(1)>[b]x</script>", {text_node("<b onclick=alert(1)>[b]x</script>")}},
      {"[b]<img src=x onerror=alert(1)>[/b]", {tag_node('b', {text_node("<img src=x onerror=alert(1)>")})}},
  };
  for (const auto& c : cases) EXPECT_EQ(WebText::bubble(c.caption), c.nodes) << c.caption;

  // Cut to its first 2000 characters: a pair cut in half is text.
  const std::string long_text = repeat("я", 1995) + "[b]abcdef[/b]";
  const auto cut = WebText::bubble(long_text);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].text, repeat("я", 1995) + "[b]ab");
}

TEST(WebText, PicturesAre150WideInProportionAndEncodedOnce) {
  const std::string url = WebText::picture_url("art/murka.png");
  ASSERT_EQ(url.rfind("data:image/png;base64,", 0), 0u);
  const auto png = base64::decode(url.substr(22));
  ASSERT_TRUE(png);
  auto be32 = [&](std::size_t at) {
    return (unsigned((unsigned char)(*png)[at]) << 24) | (unsigned((unsigned char)(*png)[at + 1]) << 16) |
           (unsigned((unsigned char)(*png)[at + 2]) << 8) | unsigned((unsigned char)(*png)[at + 3]);
  };
  EXPECT_EQ(be32(16), 150u);
  EXPECT_GE(be32(20), 1u);
  EXPECT_EQ(WebText::picture_url("art/no-such.png"), "");

  PictureUrls cache;
  EXPECT_EQ(cache.url("art/murka.png"), url);
  EXPECT_EQ(cache.url("art/murka.png"), url);
  EXPECT_EQ(cache.encodings, 1) << "each distinct picture is encoded once";
}

}  // namespace
}  // namespace cranklet
