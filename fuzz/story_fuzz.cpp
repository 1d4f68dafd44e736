// Story and dialogue readers and the story markup on arbitrary bytes: no
// crash, no sanitizer report, and the cleaning is stable (cleaning a cleaned
// document changes nothing).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/level_dialogue.hpp"
#include "model/story_data.hpp"
#include "model/story_markup.hpp"
#include "model/story_portrait_layout.hpp"

namespace {

using namespace cranklet;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "story_fuzz: %s\n", what);
  std::abort();
}

// Draws nothing and only counts the styles open at the moment, which is all the markup check
// needs.
class NullSink : public RichTextSink {
 public:
  int depth = 0;
  void clear() override { depth = 0; }
  void append_text(std::string_view) override {}
  void push_style(TextStyle) override { ++depth; }
  void pop_style() override {
    --depth;
    // Checked at every close, because the final count alone would miss a close before its open: -1
    // and then 0 ends balanced.
    require(depth >= 0, "a style closed that was never opened");
  }
};

void markup(std::string_view text) {
  // The tokens, tags written back, give the text again.
  std::string joined;
  // Joining must lose nothing, so text that only resembles a tag has to come back unchanged too. A
  // closing token with tag "b" is written as "[/b]"; the tag itself holds neither brackets nor
  // slash.
  for (const MarkupToken& t : StoryMarkup::tokens(text)) {
    if (!t.is_tag()) {
      require(!t.text.empty(), "an empty text token");
      joined += t.text;
    } else {
      joined += t.close ? "[/" : "[";
      joined += t.tag;
      joined += ']';
    }
  }
  require(joined == text, "the tokens do not give the text back");
  NullSink sink;
  StoryMarkup::show_text(sink, text);
  // Text that opens a style and never closes it must still end at zero, so the closing falls to
  // show_text.
  require(sink.depth == 0, "a style left open");
  (void)StoryMarkup::plain_text(text);
}

void dialogue(const Json& value) {
  const Json clean = DialogueData::normalize(value);
  // An empty result means nothing usable was left, so there are no steps to read.
  if (clean.empty()) return;
  require(DialogueData::normalize(clean) == clean, "a cleaned dialogue changes when cleaned again");
  for (const std::string& step : DialogueData::step_keys(clean)) {
    for (const std::string& language : DialogueData::languages(clean)) (void)DialogueData::line(clean, step, language);
    (void)DialogueData::emotion(clean, step, true);
  }
}

// The event table is a parameter because the same document is checked against two of them.
void story(const Json& value, const EventTable& events) {
  const ValidationResult r = StoryData::validate(value, events);
  if (!r.ok) {
    require(!r.error.empty(), "a refused story without a message");
    return;
  }
  const ValidationResult again = StoryData::validate(r.value, events);
  // The second pass starts from the cleaned value, so any repair the first pass left undone shows
  // up as a difference.
  require(again.ok && again.value == r.value, "a cleaned story changes when validated again");
  const auto languages = StoryData::languages(r.value);
  for (const auto& [event, lines] : r.value.items()) {
    // The value under this key is not walked as a list of dialogue lines like the others.
    if (event == StoryData::BACKGROUNDS_KEY) continue;
    for (const Json& line : lines) {
      const auto participants = StoryData::participants(line);
      // One to three speakers are allowed; the slots below must match that number exactly.
      require(!participants.empty() && participants.size() <= 3, "a cleaned line with a wrong speaker count");
      const auto slots = StoryPortraitLayout::slots(participants);
      require(slots.size() == participants.size(), "one slot per participant");
      for (const StoryRect& slot : slots) require(StoryPortraitLayout::bounds(slot, {0, 0, 440, 300}).height >= 0, "a portrait of negative height");
      (void)StoryData::name_alignment(participants);
      // Captions are run through the markup check again, now as cleaned text in each language the
      // story lists.
      for (const std::string& language : languages) markup(StoryData::caption(line, language));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Runs on the raw bytes before the JSON parse, so input that is not JSON still exercises the
  // markup.
  markup(text);
  (void)StoryData::parse_entries(text);
  const json::ParseResult parsed = json::parse(text);
  if (!parsed.ok) return 0;
  dialogue(parsed.value);
  story(parsed.value, StoryData::EVENTS());
  story(parsed.value, StoryData::ENTRY_EVENTS());
  return 0;
}
