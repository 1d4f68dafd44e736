#pragma once
// Story markup on screen: a RichTextSink that fills a RichLabel with runs,
// one run per stretch of text with the styles open around it.
//
//   RichLabelSink sink(*label);
//   StoryMarkup::show_text(sink, "[b]Привет[/b], {murka}!");
#include <vector>

#include "model/story_markup.hpp"
#include "ui/label.hpp"

namespace cranklet {

class RichLabelSink final : public RichTextSink {
 public:
  explicit RichLabelSink(ui::RichLabel& label) : _label(label) {}

  void clear() override;
  void append_text(std::string_view text) override;
  void push_style(TextStyle style) override;
  void pop_style() override;

 private:
  ui::RichLabel& _label;
  std::vector<TextStyle> _open;
};

}  // namespace cranklet
