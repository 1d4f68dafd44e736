/*
 * Builds and reads form controls through the page bridge. Nothing is kept here: option counts and
 * listeners belong to the caller, who must pass the same ones for the same form each time.
 */
#include "workshop/page_form.hpp"

#include "platform/text.hpp"
#include "workshop/web_text.hpp"

namespace cranklet::page_form {

void set_options(page::Bridge& bridge, std::map<std::string, int>& counts, const std::string& select, const Rows& rows,
                 const std::string& chosen) {
  int& count = counts[select];
  // The ids are reused from -o0 upwards, so the old options go first; a count of 3 removes -o0 to
  // -o2. A select not seen before starts at 0.
  for (int i = 0; i < count; ++i) bridge.remove(select + "-o" + std::to_string(i));
  count = 0;
  for (const auto& [value, caption] : rows) {
    const std::string id = select + "-o" + std::to_string(count++);
    bridge.create_in(id, "option", select);
    bridge.set_attribute(id, "value", value);
    bridge.set_text(id, caption);
  }
  bridge.set_value(select, chosen);
}

void add_button(page::Bridge& bridge, PageListeners& listeners, const std::string& id, const std::string& caption,
                const std::string& parent, std::function<void()> pressed) {
  bridge.create_in(id, "button", parent);
  bridge.set_attribute(id, "type", "button");
  bridge.set_text(id, caption);
  if (pressed) listeners.listen(id, "click", [pressed = std::move(pressed)](const page::Event&) { pressed(); }, true);
}

void set_disabled(page::Bridge& bridge, const std::string& id, bool disabled) {
  if (disabled) {
    bridge.set_attribute(id, "disabled", "");
  } else {
    bridge.remove_attribute(id, "disabled");
  }
}

std::optional<std::string> read_typed(page::Bridge& bridge, const std::string& id, std::size_t limit) {
  const std::size_t max_bytes = 4 * limit;
  const auto length = bridge.value_length(id);
  if (!length || *length > max_bytes) return std::nullopt;
  std::string value;
  if (!bridge.read_value(id, max_bytes, value).ok) return std::nullopt;
  // The byte test alone lets short characters through: a limit of 100 admits 400 bytes, so 300
  // ASCII letters get here and are cut to 100.
  if (text::length(value) > limit) {
    value = WebText::clip(value, limit);
    bridge.set_value(id, value);
  }
  return value;
}

}  // namespace cranklet::page_form
