/*
 * Shows one HTML text area that either offers a text for copying or takes one in. edit() builds
 * the section if needed, sets the mode and fills the elements; submit() later branches on that
 * mode. An export writes the kept text to the clipboard, while an import is measured, read and
 * handed to the receiver. An empty answer from the receiver closes the page through the back
 * action, and another one appears in the message line. Button events and clipboard answers come
 * later, so their functions hold a weak pointer to _alive and test it first.
 */
#include "workshop/web_exchange.hpp"

namespace cranklet {

namespace {

constexpr std::string_view COPY_ADVICE = "Скопируйте выделенный текст через Ctrl+C.";
constexpr std::string_view COPIED = "Текст скопирован.";
constexpr std::string_view TOO_LONG = "Текст слишком большой.";
constexpr std::string_view NOT_READ = "Текст не прочитан: он не в кодировке UTF-8.";

}  // namespace

WebExchange::WebExchange(page::Bridge& bridge) : pane(bridge), _bridge(bridge) {}

WebExchange::~WebExchange() {
  *_alive = false;
  // The listeners capture this, so they are taken off the page before the members go.
  for (page::Id id : _callbacks) _bridge.unlisten(id);
  pane.dispose();
}

bool WebExchange::_build() {
  if (_built) return true;
  const std::string section(SECTION_ID);
  // A failure leaves _built false, so the next edit() tries again.
  if (!_bridge.create_in(section, "section", "").ok) return false;
  _bridge.set_attribute(section, "aria-labelledby", TITLE_ID);
  _bridge.set_style(section, "overflow", "auto");
  _bridge.set_style(section, "color-scheme", "dark");
  _bridge.set_style(section, "background", "#263733");
  _bridge.set_style(section, "color", "#f1e6d3");
  _bridge.set_style(section, "padding", "12px");
  _bridge.set_style(section, "border-radius", "8px");
  _bridge.set_style(section, "font", "15px sans-serif");

  const std::string title(TITLE_ID);
  _bridge.create_in(title, "h2", section);
  // Visually hidden: the section's accessible name only.
  for (auto [property, value] : {std::pair{"position", "absolute"}, {"width", "1px"}, {"height", "1px"},
                                 {"margin", "-1px"}, {"padding", "0"}, {"overflow", "hidden"},
                                 {"clip", "rect(0 0 0 0)"}, {"white-space", "nowrap"}, {"border", "0"}})
    _bridge.set_style(title, property, value);

  const std::string text(TEXT_ID);
  _bridge.create_in(text, "textarea", section);
  _bridge.set_attribute(text, "aria-label", "Код JSON");
  _bridge.set_attribute(text, "placeholder", "Вставьте код JSON.");
  _bridge.set_attribute(text, "spellcheck", "false");
  for (auto [property, value] :
       {std::pair{"font-family", "monospace"}, {"font-size", "13px"}, {"display", "block"}, {"width", "100%"},
        {"box-sizing", "border-box"}, {"height", "calc(100% - 115px)"}, {"min-height", "180px"},
        {"resize", "vertical"}, {"background", "#182622"}, {"color", "#f1e6d3"}, {"border", "1px solid #475d52"},
        {"border-radius", "5px"}})
    _bridge.set_style(text, property, value);

  const std::string error(ERROR_ID);
  _bridge.create_in(error, "p", section);
  _bridge.set_attribute(error, "aria-live", "polite");
  _bridge.set_style(error, "min-height", "1.3em");
  _bridge.set_style(error, "white-space", "pre-wrap");

  const std::string submit(SUBMIT_ID), cancel(CANCEL_ID);
  _bridge.create_in(submit, "button", section);
  _bridge.set_attribute(submit, "type", "button");
  _bridge.set_style(submit, "background", "#efb363");
  _bridge.set_style(submit, "color", "#182622");
  _bridge.set_style(submit, "margin-right", "8px");
  _bridge.create_in(cancel, "button", section);
  _bridge.set_attribute(cancel, "type", "button");
  _bridge.set_text(cancel, "Закрыть");
  for (const std::string& button : {submit, cancel}) {
    _bridge.set_style(button, "font", "15px sans-serif");
    _bridge.set_style(button, "padding", "6px 14px");
    _bridge.set_style(button, "border-radius", "5px");
    _bridge.set_style(button, "border", "0");
  }
  _bridge.set_style(cancel, "background", "#354741");
  _bridge.set_style(cancel, "color", "#f1e6d3");

  // A listener runs between frames; the section may be gone by then.
  std::weak_ptr<bool> alive = _alive;
  _callbacks.push_back(_bridge.listen_bare(submit, "click", [this, alive](const page::Event&) {
    if (!alive.expired()) this->submit();
  }));
  _callbacks.push_back(_bridge.listen_bare(cancel, "click", [this, alive](const page::Event&) {
    if (alive.expired()) return;
    // Called through a copy, since the action may replace _back or destroy this object while it
    // runs.
    auto back = _back;
    if (back) back();
  }));
  pane.attach(section, [this, alive] {
    if (alive.expired()) return;
    auto back = _back;
    if (back) back();
  });
  _built = true;
  return true;
}

void WebExchange::edit(const std::string& action, const std::string& raw, Receiver import_text,
                       const std::string& caption, std::function<void()> back) {
  _back = std::move(back);
  if (!_build()) return;
  // Anything other than "import" counts as an export, so the later tests meet just two values.
  _action = action == "import" ? "import" : "export";
  _import_text = std::move(import_text);
  _raw = _action == "export" ? raw : std::string();
  const std::string text(TEXT_ID);
  _bridge.set_text(TITLE_ID, caption);
  if (_action == "export") {
    // The mere presence of readonly locks the box, whatever its value, so the import branch must
    // remove the attribute rather than set it to "false".
    _bridge.set_attribute(text, "readonly", "");
  } else {
    _bridge.remove_attribute(text, "readonly");
  }
  _bridge.set_value(text, raw);
  // Clears a message left from the previous use of the same section.
  _say("");
  _bridge.set_text(SUBMIT_ID, _action == "import" ? "Загрузить" : "Скопировать");
}

// Call it after the page is shown: a browser gives no focus to an element that is not displayed.
void WebExchange::focus_text() {
  if (!_built) return;
  _bridge.focus(TEXT_ID);
  if (_action == "export") _select_all();
}

// The largest size_t serves as the end, so the text need not be measured.
void WebExchange::_select_all() { _bridge.set_selection(TEXT_ID, 0, static_cast<std::size_t>(-1)); }

void WebExchange::_say(const std::string& text) { _bridge.set_text(ERROR_ID, text); }

void WebExchange::submit() {
  if (!_built) return;
  if (_action == "export") {
    // Selected before the clipboard is tried, because on failure the advice tells the author to
    // copy the selected text by hand.
    _select_all();
    std::weak_ptr<bool> alive = _alive;
    // Copies _raw, the text given to edit(), rather than reading the box back.
    _bridge.write_clipboard(_raw, [this, alive](files::Status status) {
      if (alive.expired()) return;
      _say(std::string(status.ok ? COPIED : COPY_ADVICE));
    });
    return;
  }
  // Measured in the page first: a text too long is never copied in.
  const auto length = _bridge.value_length(TEXT_ID);
  if (!length) return;
  // This limit is in bytes, four for each character of the longest level. An ASCII text twice as
  // long as a level may be still passes here, and judging it is left to the receiver.
  if (*length > MAX_TEXT_BYTES) {
    _say(std::string(TOO_LONG));
    return;
  }
  std::string raw;
  // Excess length is ruled out above, so a failed read is reported as an encoding problem.
  if (!_bridge.read_value(TEXT_ID, MAX_TEXT_BYTES, raw).ok) {
    _say(std::string(NOT_READ));
    return;
  }
  if (!_import_text) return;
  // A copy again: a receiver that reopens the page through edit() would otherwise replace the
  // function being run.
  auto receiver = _import_text;
  const std::string answer = receiver(raw);
  if (answer.empty()) {
    auto back = _back;
    if (back) back();
  } else {
    _say(answer);
  }
}

}  // namespace cranklet
