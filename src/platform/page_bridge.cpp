/*
 * Holds the parts of the page bridge that need no browser: the checks on element ids, tags and
 * attributes, the reading of query parameters, and the answers of a bridge that can do nothing.
 * The checks are pure functions of their arguments and accept only what passes every test. The
 * Bridge methods defined here are fallbacks that refuse, so a derived bridge overrides the ones it
 * supports. Outside a web build, bridge() returns a DesktopBridge, which refuses the remaining
 * operations in the same way, so callers can use one interface everywhere and look at the result.
 */
#include "platform/page_bridge.hpp"

#include <array>
#include <cctype>

#include "platform/text.hpp"

namespace cranklet::page {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns -1 for anything that is not a hex digit, which url_decode() uses as its test.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes form-style text: '+' is a space and "%4A" is 4 * 16 + 10 = 74, the letter J. An
// incomplete or malformed escape, as in "100%" or "%zz", is kept as it stands.
std::string url_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
      // The loop's own step passes the percent sign; these two pass its digits.
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

// The prefix alone is refused, and the limit of 128 includes it, which leaves 1 to 119 characters
// of letters, digits, '-' and '_'.
bool valid_element_id(std::string_view id) {
  constexpr std::string_view prefix = "cranklet-";
  if (!id.starts_with(prefix) || id.size() == prefix.size() || id.size() > 128) return false;
  for (char c : id.substr(prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// Letters and digits only, so a name with a hyphen is refused as well. The list is compared in
// lower case, so "IFRAME" is caught like "iframe".
bool tag_allowed(std::string_view tag) {
  if (tag.empty() || tag.size() > 32) return false;
  for (char c : tag)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  static constexpr std::array<std::string_view, 14> refused = {
      "script", "iframe", "frame", "frameset", "object", "embed", "applet",
      "style",  "link",   "meta",  "base",     "html",   "body",  "head"};
  const auto t = lower(tag);
  for (auto r : refused)
    if (t == r) return false;
  return true;
}

bool attribute_allowed(std::string_view name, std::string_view value) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  const auto n = lower(name);
  // The prefix test refuses event handlers such as onclick, and with them any other name that
  // begins with "on".
  if (n.starts_with("on") || n == "id" || n == "style" || n == "srcdoc" || n == "srcset") return false;
  if (n == "src") {
    // Our pictures are frames we encoded ourselves: a PNG data URL, nothing
    // that loads from elsewhere.
    if (!value.starts_with(PNG_DATA_URL)) return false;
    // The rest may hold only base64 characters, so nothing can follow the picture data, such as a
    // quote or a second address.
    for (char c : value.substr(PNG_DATA_URL.size()))
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return false;
    return true;
  }
  if (n == "href" || n == "src" || n == "action" || n == "formaction" || n == "xlink-href") {
    std::string v;
    // Browsers drop tabs and line breaks inside an address, so the scheme is compared without
    // white space and control characters, and in lower case: " Java\nScript:x" is tested as
    // "javascript:x". Only this copy is changed, not the caller's value.
    for (char c : value)
      if (!std::isspace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) >= 0x20) v += c;
    v = lower(v);
    if (v.starts_with("javascript:") || v.starts_with("vbscript:") || v.starts_with("data:text/html")) return false;
  }
  return true;
}

// The first match wins: for "/p?a=1&b=x%20y+z#t" the name b gives "x y z". A missing parameter,
// one without '=' and one with an empty value all give "", so callers cannot tell them apart.
std::string query_parameter(std::string_view url, std::string_view name) {
  auto q = url.find('?');
  if (q == std::string_view::npos) return "";
  auto query = url.substr(q + 1);
  if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  while (!query.empty()) {
    const auto amp = query.find('&');
    const auto pair = query.substr(0, amp);
    const auto eq = pair.find('=');
    // Split first, decode afterwards: an encoded "%26" or "%3D" then stays part of the name or
    // value instead of acting as a separator. Names are compared decoded.
    if (url_decode(pair.substr(0, eq)) == name) return eq == std::string_view::npos ? "" : url_decode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return "";
}

// Goes through the virtual location(), so it works for every bridge; an empty location has no
// parameters.
std::string Bridge::query_value(std::string_view name) const { return query_parameter(location(), name); }

namespace {
files::Status not_available() { return files::Status::failure(NOT_AVAILABLE); }
}  // namespace

// Each fallback refuses in the way its return type allows: a failed Status, an empty optional, the
// id 0 or an empty string.
files::Status Bridge::create_in(std::string_view, std::string_view, std::string_view) { return not_available(); }
files::Status Bridge::set_shown(std::string_view, bool) { return not_available(); }
files::Status Bridge::remove_attribute(std::string_view, std::string_view) { return not_available(); }
files::Status Bridge::set_value(std::string_view, std::string_view) { return not_available(); }
// No value rather than 0, which would read as an empty field.
std::optional<std::size_t> Bridge::value_length(std::string_view) const { return std::nullopt; }
files::Status Bridge::read_value(std::string_view, std::size_t, std::string&) const { return not_available(); }
Id Bridge::listen_bare(std::string_view, std::string_view, std::function<void(const Event&)>) { return 0; }
Id Bridge::listen_keys(std::string_view, std::vector<std::string>, std::function<void(const Event&)>) { return 0; }
files::Status Bridge::focus(std::string_view) { return not_available(); }
std::optional<Selection> Bridge::selection(std::string_view) const { return std::nullopt; }
files::Status Bridge::set_selection(std::string_view, std::size_t, std::size_t) { return not_available(); }
files::Status Bridge::replace_range(std::string_view, std::size_t, std::size_t, std::string_view) {
  return not_available();
}
std::string Bridge::focused_element() const { return ""; }
bool Bridge::focus_within(std::string_view) const { return false; }
files::Status Bridge::open_modal(std::string_view) { return not_available(); }
files::Status Bridge::close_modal(std::string_view) { return not_available(); }
std::optional<PageRect> Bridge::canvas_rect() const { return std::nullopt; }
files::Status Bridge::focus_canvas() { return not_available(); }
std::optional<std::size_t> Bridge::chosen_file_size(std::string_view) const { return std::nullopt; }
// The callback is dropped without a call, so the returned 0 is the caller's only sign that no read
// has started.
Id Bridge::read_chosen_file(std::string_view, FileRead, std::size_t, std::function<void(const FileText&)>) {
  return 0;
}
void Bridge::abort_read(Id) {}
files::Status Bridge::install_style(std::string_view, ConstantText) { return files::Status::failure(NOT_AVAILABLE); }

#ifndef __EMSCRIPTEN__

namespace {

// Answers at once and keeps no state. Callbacks passed to listen(), choose_file() and on_back()
// are never called.
class DesktopBridge final : public Bridge {
 public:
  bool available() const override { return false; }
  files::Status create(std::string_view, std::string_view) override { return no(); }
  files::Status set_style(std::string_view, std::string_view, std::string_view) override { return no(); }
  files::Status set_text(std::string_view, std::string_view) override { return no(); }
  files::Status set_attribute(std::string_view, std::string_view, std::string_view) override { return no(); }
  files::Status remove(std::string_view) override { return no(); }
  bool exists(std::string_view) const override { return false; }
  Id listen(std::string_view, std::string_view, std::function<void(const Event&)>) override { return 0; }
  void unlisten(Id) override {}
  files::Status choose_file(std::string_view, std::size_t, std::function<void(const ChosenFile&)>) override {
    return no();
  }
  files::Status download(std::string_view, std::string_view, std::string_view) override { return no(); }
  // The one operation here that reports through its callback, since it returns nothing. The call
  // happens before write_clipboard() returns, so the caller must be ready for it by then.
  void write_clipboard(std::string_view, std::function<void(files::Status)> done) override {
    if (done) done(no());
  }
  std::string pointer_type() const override { return ""; }
  std::string location() const override { return ""; }
  std::string protocol() const override { return ""; }
  std::string host_name() const override { return ""; }
  std::string origin() const override { return ""; }
  void on_back(std::function<void()>) override {}

 private:
  static files::Status no() { return files::Status::failure(NOT_AVAILABLE); }
};

}  // namespace

// Made on the first call and the same object from then on, so the reference may be kept.
Bridge& bridge() {
  static DesktopBridge b;
  return b;
}

#endif

}  // namespace cranklet::page
