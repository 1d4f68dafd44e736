/*
 * Keeps the open styles as a stack and marks each piece of text, as it arrives, with those still
 * on it.
 */
#include "host/rich_text.hpp"

#include <algorithm>

namespace cranklet {

void RichLabelSink::clear() {
  // Styles left unclosed by the previous text must not carry over into the next.
  _open.clear();
  _label.set_runs({});
}

void RichLabelSink::append_text(std::string_view text) {
  if (text.empty()) return;
  ui::TextRun run;
  run.text = std::string(text);
  auto open = [&](TextStyle s) { return std::find(_open.begin(), _open.end(), s) != _open.end(); };
  run.bold = open(TextStyle::bold);
  run.italic = open(TextStyle::italic);
  run.strike = open(TextStyle::strike);
  run.underline = open(TextStyle::underline);
  _label.add_run(std::move(run));
}

void RichLabelSink::push_style(TextStyle style) { _open.push_back(style); }

void RichLabelSink::pop_style() {
  // Closes the style opened last: bold, then italic, then one pop leaves bold. A pop too many does
  // nothing.
  if (!_open.empty()) _open.pop_back();
}

}  // namespace cranklet
