#pragma once
// The page around a web build: elements of our own beside the canvas (the
// workshop's file and text pages), files the player picks or downloads, the
// page's clipboard, the pointer type, the address and the back action.
//
// Only elements whose id begins "cranklet-" are reached, and they hang off
// the page's body. Texts are set as text, never as markup; attributes that
// would run script (on* handlers, javascript: links) and tags that load or
// run code are refused. The desktop build has the same interface, and every
// call there reports "not available".
//
// Callbacks run on the loop thread, between frames, never during a call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace cranklet::page {

// The failure every call gives outside a browser.
inline constexpr const char* NOT_AVAILABLE = "not available outside a browser";

struct Event {
  std::string type;   // "click", "input", "change", "keydown", ...
  std::string value;  // the element's value (inputs), or the key for key events
};

struct ChosenFile {
  bool ok = false;    // false: cancelled or unreadable (see error)
  std::string name;   // the file's own name, no folder
  std::string data;   // its bytes
  std::string error;
};

using Id = std::uint64_t;  // 0 is never a valid listener id

// A text known when the program is compiled: a string literal or a constexpr
// character array of ours. Text made at run time does not convert.
class ConstantText {
 public:
  template <std::size_t N>
  consteval ConstantText(const char (&text)[N]) : _text(text, N - 1) {}
  std::string_view view() const { return _text; }

 private:
  std::string_view _text;
};

// The only picture sources we set: PNG data URLs.
inline constexpr std::string_view PNG_DATA_URL = "data:image/png;base64,";

class Bridge {
 public:
  virtual ~Bridge() = default;
  virtual bool available() const = 0;

  virtual files::Status create(std::string_view id, std::string_view tag) = 0;
  virtual files::Status set_style(std::string_view id, std::string_view property, std::string_view value) = 0;
  virtual files::Status set_text(std::string_view id, std::string_view text) = 0;
  virtual files::Status set_attribute(std::string_view id, std::string_view name, std::string_view value) = 0;
  virtual files::Status remove(std::string_view id) = 0;
  virtual bool exists(std::string_view id) const = 0;

  // 0 when the element is missing or the bridge is not available.
  virtual Id listen(std::string_view id, std::string_view event, std::function<void(const Event&)> listener) = 0;
  virtual void unlisten(Id listener) = 0;

  // Opens the browser's file picker (call it from a tap's handler: browsers
  // open pickers only in answer to the player). `accept` is the picker's
  // filter, e.g. ".json,application/json". Files over max_bytes are refused.
  virtual files::Status choose_file(std::string_view accept, std::size_t max_bytes,
                                    std::function<void(const ChosenFile&)> done) = 0;
  // Hands data to the browser as a download named `file_name`.
  virtual files::Status download(std::string_view file_name, std::string_view mime, std::string_view data) = 0;
  // The page's clipboard is asynchronous; done tells whether it took the text.
  virtual void write_clipboard(std::string_view text, std::function<void(files::Status)> done) = 0;

  // "touch" for a coarse pointer, "mouse" for a fine one, "" when unknown.
  virtual std::string pointer_type() const = 0;
  // The page's address (location.href), "" when not available.
  virtual std::string location() const = 0;
  // Parts of the address as the browser itself reads it (location.protocol
  // such as "http:", location.hostname, location.origin such as
  // "http://127.0.0.1:8000"), never parsed out of location(); "" when not
  // available.
  virtual std::string protocol() const = 0;
  virtual std::string host_name() const = 0;
  virtual std::string origin() const = 0;
  // The value of one query parameter of the page's address ("" when absent).
  std::string query_value(std::string_view name) const;

  // The browser's back action: called instead of leaving the page.
  virtual void on_back(std::function<void()> handler) = 0;

  // ---- style sheets ----
  // Installs a style sheet of ours in the page's head under the id, or
  // replaces the text of the one already there. The text can only be one
  // written into the program (see ConstantText): nothing that arrives from
  // outside ever becomes style rules, and "style" elements cannot be made
  // through create().
  virtual files::Status install_style(std::string_view id, ConstantText css);
};

// The build's bridge: the page's in a web build, the "not available" one on
// the desktop.
Bridge& bridge();

// An id of ours: "cranklet-" then letters, digits, '-' or '_'.
bool valid_element_id(std::string_view id);
// Tags we never create: they load or run code, or change the whole page.
bool tag_allowed(std::string_view tag);
// Attributes we never set: event handlers, links that would run script,
// and picture sources other than a PNG data URL (PNG_DATA_URL followed by
// base64 text).
bool attribute_allowed(std::string_view name, std::string_view value);

// The value of `name` in the query of an address ("a=1&b=%20x"), decoded;
// "" when absent.
std::string query_parameter(std::string_view url, std::string_view name);

}  // namespace cranklet::page
