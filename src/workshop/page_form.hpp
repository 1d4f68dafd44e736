#pragma once
// Small pieces of our HTML forms, shared by the browser's story and
// mentor-lines editors.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/page_bridge.hpp"
#include "workshop/page_listeners.hpp"

namespace cranklet::page_form {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Replaces the options (value, caption) of one of our select elements, ids
// "<select>-o0", "-o1", …, and chooses `chosen`; `counts` remembers how many
// options each select holds.
void set_options(page::Bridge& bridge, std::map<std::string, int>& counts, const std::string& select, const Rows& rows,
                 const std::string& chosen);

// A button of ours in `parent`, calling `pressed` (when there is one) on a
// click, heard through `listeners`.
void add_button(page::Bridge& bridge, PageListeners& listeners, const std::string& id, const std::string& caption,
                const std::string& parent, std::function<void()> pressed);

void set_disabled(page::Bridge& bridge, const std::string& id, bool disabled);

// The text typed into a text box of ours, measured in the page first (a value
// longer than `limit` characters of four UTF-8 bytes is never copied in) and
// cut to `limit` characters, the box showing the cut text too; nothing when
// the page cannot give it.
std::optional<std::string> read_typed(page::Bridge& bridge, const std::string& id, std::size_t limit);

}  // namespace cranklet::page_form
