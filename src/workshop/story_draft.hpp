#pragma once
// The editing model of one story page of the workshop: the story of a level
// (or the game's entry story) as the author is changing it, with the shown
// event, the selected line and participant, and the language being written.
// The editors change `data` in place through the operations below; saving
// hands on the cleaned copy that `validated` gives.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/story_data.hpp"

namespace cranklet {

class StoryDraft {
 public:
  // From a {"title", "story", "dialogue"}-shaped document (a level is one):
  // a deep copy of its "story" ({} when it has none), the first event shown.
  explicit StoryDraft(const Json& document, const EventTable& events = StoryData::EVENTS());

  // The story being edited.
  Json data = Json::object();
  // The events the page offers, in their order.
  EventTable events;
  // The languages offered to write in: the story's, then the document's
  // mentor lines', then the ones added while editing.
  std::vector<std::string> languages;
  std::string event;
  std::string locale{"ru"};
  // The selected line of the shown event, -1 for none.
  long long index = -1;
  long long participant_index = 0;
  // The language previews fall back to.
  std::string default_language{"ru"};

  std::span<Json> lines();
  std::span<const Json> lines() const;
  // The selected line, an empty object when none is selected.
  const Json& line() const;

  std::string background() const;
  void set_background(std::string_view id);

  void select_event(std::string_view id);
  void select_line(long long i);

  void append();
  void move(long long offset);
  void remove();

  std::span<Json> participants();
  std::span<const Json> participants() const;
  // The selected participant, an empty object when there is no line.
  const Json& participant() const;
  bool has_other_participant(std::string_view speaker) const;
  void append_participant();
  void remove_participant();
  void move_participant(long long offset);

  // "" when the code is now the edited language, else the message to show.
  std::string add_locale(std::string_view code);
  void set_caption(std::string_view text);
  std::string raw_caption() const;
  std::string preview_caption() const;
  std::string line_label(long long i) const;

  // `data` checked against the page's events: the cleaned story to store,
  // or the first broken rule's message.
  ValidationResult validated() const;
  // Puts a cleaned story back under the document's "story" key; an empty
  // story removes the key, so a level without lines carries none.
  static void store(Json& document, const Json& story);

 private:
  Json* event_lines();
  const Json* event_lines() const;
  Json* selected();
  const Json* selected() const;
  bool offers(std::string_view id) const;
};

}  // namespace cranklet
