#pragma once
// The sample conversations of the chat page: three channels of small talk
// between the mentor and the cat, until the game has online play.
#include <array>
#include <string_view>
#include <vector>

#include "json/json.hpp"

namespace cranklet {

// {"speaker": "mentor" or "murka", "text": {"ru", "en", "tr"}}
using ChatMessage = Json;

class ChatExamples {
 public:
  static constexpr std::array<std::string_view, 3> CHANNELS{"general", "clan", "direct"};
  // The channel's four messages; none for an unknown channel.
  static const std::vector<ChatMessage>& MESSAGES(std::string_view channel);
};

}  // namespace cranklet
