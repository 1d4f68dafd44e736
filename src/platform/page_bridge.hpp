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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A rectangle in page pixels (an element's client rectangle).
struct PageRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// A text field's selection, in UTF-16 units of its value as the page
// counts them (selectionStart, selectionEnd).
struct Selection {
  std::size_t start = 0, end = 0;
};

// How a chosen file is read.
enum class FileRead { text, data_url };

// A file of a file input, read: its text or data URL, or why not.
struct FileText {
  bool ok = false;
  std::string text;
  std::string error;
};

// The one element outside our prefix the bridge reaches: the game's canvas,
// for its rectangle and the focus only.
inline constexpr std::string_view CANVAS_ID = "canvas";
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

  // ---- the workshop's HTML sections ----
  // Every call below answers "not available" (or nothing) unless the page
  // provides it; the browser's bridge does.
  //
  // A new element appended to an element of ours ("" is the page's body).
  virtual files::Status create_in(std::string_view id, std::string_view tag, std::string_view parent);
  virtual files::Status set_shown(std::string_view id, bool shown);
  virtual files::Status remove_attribute(std::string_view id, std::string_view name);
  // Sets the value property of an input or a text area (as text).
  virtual files::Status set_value(std::string_view id, std::string_view value);
  // The value's length in UTF-8 bytes, measured in the page without
  // copying it; nothing when the element is missing.
  virtual std::optional<std::size_t> value_length(std::string_view id) const;
  // Copies the value in only when it is at most max_bytes long in UTF-8;
  // a longer value is refused uncopied, and a value that does not encode
  // to valid UTF-8 (a lone surrogate) is refused too.
  virtual files::Status read_value(std::string_view id, std::size_t max_bytes, std::string& out) const;
  // A listener that hears the event's type (and the key for key events)
  // but never a copy of the element's value.
  virtual Id listen_bare(std::string_view id, std::string_view event, std::function<void(const Event&)> listener);
  // A keydown listener that prevents the browser's default for the named
  // keys (KeyboardEvent.key values) and reports those keys only.
  virtual Id listen_keys(std::string_view id, std::vector<std::string> keys, std::function<void(const Event&)> listener);
  virtual files::Status focus(std::string_view id);
  virtual std::optional<Selection> selection(std::string_view id) const;
  virtual files::Status set_selection(std::string_view id, std::size_t start, std::size_t end);
  // Replaces [start, end) of the value with text, as setRangeText does.
  virtual files::Status replace_range(std::string_view id, std::size_t start, std::size_t end, std::string_view text);
  // The id of the page's focused element ("" for none or the body).
  virtual std::string focused_element() const;
  // Whether the focused element is the section itself or lies inside it.
  virtual bool focus_within(std::string_view section) const;
  // A "dialog" element of ours shown modally, and closed; the page sends
  // its "close" event to listeners either way.
  virtual files::Status open_modal(std::string_view id);
  virtual files::Status close_modal(std::string_view id);
  // The canvas (CANVAS_ID): its client rectangle, and the focus.
  virtual std::optional<PageRect> canvas_rect() const;
  virtual files::Status focus_canvas();
  // A file input of ours: the size in bytes of the file chosen in it
  // (nothing when none is), then a read under a cap, answered later
  // through done (never during the call); a file over max_bytes is refused
  // before reading. The answer is 0 when the read could not start.
  virtual std::optional<std::size_t> chosen_file_size(std::string_view id) const;
  virtual Id read_chosen_file(std::string_view id, FileRead as, std::size_t max_bytes,
                              std::function<void(const FileText&)> done);
  // Stops a read; its done is never called.
  virtual void abort_read(Id read);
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
