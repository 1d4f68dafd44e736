/*
 * Both directions pass through StoryData::validate, so a story that breaks a rule is neither
 * written out nor taken in.
 */
#include "workshop/story_code.hpp"

#include "platform/text.hpp"

namespace cranklet {

ValidationResult StoryCode::write(const Json& story, const EventTable& events) {
  ValidationResult checked = StoryData::validate(story, events);
  if (!checked.ok) return checked;
  return ValidationResult::success(text(checked.value));
}

ValidationResult StoryCode::read(std::string_view raw, const EventTable& events) {
  // Counted in characters and tested before parsing, so an oversized paste is refused without
  // building a JSON tree from it.
  if (text::length(raw) > StoryData::MAX_ENTRY_TEXT) return ValidationResult::failure(std::string(TOO_LARGE));
  json::ParseResult parsed = json::parse(raw);
  if (!parsed.ok) return ValidationResult::failure(parsed.error);
  return StoryData::validate(parsed.value, events);
}

std::string StoryCode::text(const Json& story) { return json::dump_ordered(story); }

}  // namespace cranklet
