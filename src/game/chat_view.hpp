#pragma once
// The chat page's message list and the two-line preview strip above the
// footer.
#include <span>
#include <string_view>

#include "game/chat_examples.hpp"
#include "ui/containers.hpp"

namespace cranklet {

class ChatView {
 public:
  static constexpr float BADGE = 45, FACE = 39, GAP = 9, ROW_GAP = 10, RADIUS = 12;
  static constexpr float NAME_SIZE = 15, TEXT_SIZE = 19;
  static constexpr float LINE_STEP = 19, PREVIEW_FACE = 19, PREVIEW_SIZE = 13;
  static constexpr float NAME_X = 25, NAME_W = 55, MESSAGE_X = 81, MESSAGE_W = 266;
  // The cat's face in its neutral story portrait.
  static constexpr gfx::Rect CAT_FACE{318, 16, 640, 640};

  static ui::ScrollContainer* history(ui::Control& parent, const ui::Rect& rect, std::span<const ChatMessage> messages,
                                      std::string_view language);
  static ui::Control* preview(ui::Control& parent, ui::Vec2 top_left, std::span<const ChatMessage> messages,
                              std::string_view language);
  // A speaker's face over the rectangle.
  static ui::Control* face(ui::Control& parent, const ui::Rect& rect, std::string_view speaker);
};

}  // namespace cranklet
