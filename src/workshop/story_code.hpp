#pragma once
// The exchange text of a story page: the story checked against the page's
// events and written as JSON with one tab per level, read back through the
// same check. The entry story's file and its download have the same form.
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/story_data.hpp"

namespace cranklet {

struct StoryCode {
  static constexpr std::string_view TOO_LARGE = "Текст сюжета слишком большой.";

  // The text of the story as cleaned by validation, or the first broken
  // rule's message.
  static ValidationResult write(const Json& story, const EventTable& events);
  // A pasted text: the cleaned story, or why it was refused (too long, not
  // JSON, or not a story of those events).
  static ValidationResult read(std::string_view text, const EventTable& events);
  // An already cleaned story as text.
  static std::string text(const Json& story);
};

}  // namespace cranklet
