/*
 * Keeps a small page in maps and lets a test act as its user. The code under test calls the bridge
 * methods, which change the elements, listeners and focus; the test then calls fire(), click(),
 * key() or pick(), which run the matching listeners at once, and reads the public fields.
 * Clipboard writes and file reads only queue their answers, and these arrive when the test calls
 * deliver(). A call naming an element that doesn't exist fails and changes nothing on the page.
 */
#pragma once
// A hosting page held in memory, for the workshop's HTML sections: elements
// with their parent, attributes, styles, text and value, listeners (key
// events bubble up to the section), the focus, the canvas and a clipboard
// whose answer comes later. It keeps the bridge's rules: ids of our prefix,
// tags and attributes that run nothing, texts stored as text.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/page_bridge.hpp"
#include "platform/text.hpp"

namespace cranklet::testing {

// The state is public on purpose of use: tests set fields such as clipboard or chosen before a
// call and read others, such as downloads or prevented, after it.
class FakePage final : public page::Bridge {
 public:
  // The tree is made of parent ids, with "" at the top, so finding children means a search through
  // the elements. shown is the element's own flag and says nothing about its ancestors.
  struct Element {
    std::string tag, parent;
    std::map<std::string, std::string> attributes, styles;
    std::string text, value;
    bool shown = true;
    page::Selection selection;
  };
  // For a bare listener the event leaves out the element's value. A non-empty keys list makes
  // fire() pass over other keys.
  struct Listener {
    std::string id, event;
    bool bare = false;
    std::vector<std::string> keys;  // a key listener's named keys
    std::function<void(const page::Event&)> fn;
  };
  // Only accept stores the text; the other two both end in a failure answer.
  enum class Clip { none, refuse, accept };

  std::map<std::string, Element> elements;
  std::vector<std::string> order;  // ids in the order they were made
  std::map<page::Id, Listener> listeners;
  std::string focused;
  page::PageRect canvas{0, 0, 1280, 900};
  bool has_canvas = true;
  Clip clipboard = Clip::accept;
  std::string clipboard_text;
  std::deque<std::function<void()>> answers;  // delivered by deliver()
  // Counts successful reads of a value. Asking for its length isn't counted, so a test can show
  // that a long value was measured but not read.
  int value_reads = 0;
  int prevented = 0;
  struct Download {
    std::string name, mime, data;
  };
  std::vector<Download> downloads;
  std::string modal;                  // the dialog shown modally, if any
  std::optional<std::string> chosen;  // the file a person picked
  // Applies to the file in chosen; a file set through pick() is not affected by it.
  bool read_fails = false;
  int file_reads = 0;
  std::vector<page::Id> aborted;

  bool available() const override { return true; }
  files::Status create(std::string_view id, std::string_view tag) override { return create_in(id, tag, ""); }
  files::Status create_in(std::string_view id, std::string_view tag, std::string_view parent) override {
    if (!page::valid_element_id(id) || !page::tag_allowed(tag)) return no();
    // A parent has to exist first, and remove() takes the descendants along. Each chain of parents
    // therefore ends at "", which the loops in fire() and focus_within() need in order to stop.
    if (!parent.empty() && !elements.count(std::string(parent))) return no();
    if (elements.count(std::string(id))) return no();
    Element e;
    e.tag = tag;
    e.parent = parent;
    elements[std::string(id)] = e;
    order.emplace_back(id);
    return ok();
  }
  files::Status set_style(std::string_view id, std::string_view property, std::string_view value) override {
    Element* e = at(id);
    if (!e) return no();
    e->styles[std::string(property)] = value;
    return ok();
  }
  files::Status set_text(std::string_view id, std::string_view t) override {
    Element* e = at(id);
    if (!e) return no();
    e->text = t;
    return ok();
  }
  files::Status set_attribute(std::string_view id, std::string_view name, std::string_view value) override {
    Element* e = at(id);
    if (!e || !page::attribute_allowed(name, value)) return no();
    e->attributes[std::string(name)] = value;
    return ok();
  }
  files::Status remove_attribute(std::string_view id, std::string_view name) override {
    Element* e = at(id);
    if (!e) return no();
    e->attributes.erase(std::string(name));
    return ok();
  }
  files::Status remove(std::string_view id) override {
    if (!at(id)) return no();
    std::vector<std::string> gone{std::string(id)};
    // The list grows while it is walked, which reaches the whole subtree: for a with children b
    // and c, and d inside b, it becomes a, b, c, d. An index is used because push_back may move
    // the storage and spoil an iterator.
    for (std::size_t i = 0; i < gone.size(); ++i)
      for (auto& [other, e] : elements)
        if (e.parent == gone[i]) gone.push_back(other);
    for (const std::string& g : gone) {
      elements.erase(g);
      // Listeners go with their element, so none is left waiting on an id that might be created
      // again. erase() gives the next position, hence no ++ in that branch.
      for (auto it = listeners.begin(); it != listeners.end();) it = it->second.id == g ? listeners.erase(it) : ++it;
      if (focused == g) focused.clear();
    }
    return ok();
  }
  bool exists(std::string_view id) const override { return elements.count(std::string(id)) > 0; }
  files::Status set_shown(std::string_view id, bool shown) override {
    Element* e = at(id);
    if (!e) return no();
    e->shown = shown;
    return ok();
  }
  files::Status set_value(std::string_view id, std::string_view value) override {
    Element* e = at(id);
    if (!e) return no();
    e->value = value;
    // Emptying the value is how a page clears a file input, so the file picked into it goes too. A
    // file in chosen stays and is then the one reported.
    if (value.empty()) picked_files.erase(std::string(id));
    return ok();
  }
  // An empty value gives 0, a missing element nullopt.
  std::optional<std::size_t> value_length(std::string_view id) const override {
    const Element* e = at(id);
    if (!e) return std::nullopt;
    return e->value.size();
  }
  files::Status read_value(std::string_view id, std::size_t max_bytes, std::string& out) const override {
    const Element* e = at(id);
    // A value of exactly max_bytes is still read. On failure out is left as it was.
    if (!e || e->value.size() > max_bytes || !text::valid_utf8(e->value)) return no();
    ++const_cast<FakePage*>(this)->value_reads;
    out = e->value;
    return ok();
  }
  page::Id listen(std::string_view id, std::string_view event, std::function<void(const page::Event&)> fn) override {
    return add(id, event, false, {}, std::move(fn));
  }
  page::Id listen_bare(std::string_view id, std::string_view event,
                       std::function<void(const page::Event&)> fn) override {
    return add(id, event, true, {}, std::move(fn));
  }
  page::Id listen_keys(std::string_view id, std::vector<std::string> keys,
                       std::function<void(const page::Event&)> fn) override {
    // Registered as bare, since the event's value is the name of the key and not the element's
    // text.
    return add(id, "keydown", true, std::move(keys), std::move(fn));
  }
  void unlisten(page::Id id) override { listeners.erase(id); }
  // Only records the id. No focus or blur event is fired.
  files::Status focus(std::string_view id) override {
    if (!at(id)) return no();
    focused = id;
    return ok();
  }
  std::optional<page::Selection> selection(std::string_view id) const override {
    const Element* e = at(id);
    if (!e) return std::nullopt;
    return e->selection;
  }
  files::Status set_selection(std::string_view id, std::size_t start, std::size_t end) override {
    Element* e = at(id);
    if (!e) return no();
    const std::size_t n = e->value.size();
    // Both ends are held within the value and the end never lies before the start. With a value of
    // 5 bytes, 7 to 9 becomes 5 to 5, and 3 to 1 becomes 3 to 3.
    e->selection = {std::min(start, n), std::max(std::min(start, n), std::min(end, n))};
    return ok();
  }
  // The value's units here are its bytes; the page's own are UTF-16 units.
  files::Status replace_range(std::string_view id, std::size_t start, std::size_t end, std::string_view t) override {
    Element* e = at(id);
    if (!e) return no();
    // Same limits as in set_selection(). For "hello", replacing 1 to 3 with "X" gives "hXlo";
    // equal ends insert without removing.
    const std::size_t n = e->value.size(), from = std::min(start, n), to = std::max(from, std::min(end, n));
    e->value.replace(from, to - from, t);
    return ok();
  }
  // Style sheets installed by id.
  std::map<std::string, std::string> style_sheets;
  files::Status install_style(std::string_view id, page::ConstantText css) override {
    if (!page::valid_element_id(id)) return no();
    style_sheets[std::string(id)] = css.view();
    return ok();
  }
  std::string focused_element() const override { return focused; }
  bool focus_within(std::string_view section) const override {
    // Climbs from the focused element to the top, and the section counts as within itself. An id
    // that isn't among the elements, as the canvas may be, ends the climb with false.
    for (std::string id = focused; !id.empty();) {
      if (id == section) return true;
      const Element* e = at(id);
      id = e ? e->parent : "";
    }
    return false;
  }
  std::optional<page::PageRect> canvas_rect() const override {
    if (!has_canvas) return std::nullopt;
    return canvas;
  }
  files::Status focus_canvas() override {
    // Unlike focus(), this asks for no element, because the canvas is kept as a rectangle and not
    // as an entry in elements.
    focused = std::string(page::CANVAS_ID);
    return ok();
  }
  // Refused in all cases, and the callback is never called. Files reach the code through
  // chosen_file_size() and read_chosen_file() instead.
  files::Status choose_file(std::string_view, std::size_t, std::function<void(const page::ChosenFile&)>) override {
    return no();
  }
  files::Status download(std::string_view name, std::string_view mime, std::string_view data) override {
    downloads.push_back({std::string(name), std::string(mime), std::string(data)});
    return ok();
  }
  // Modal dialogs: the page sends "close" to a dialog it closes.
  files::Status open_modal(std::string_view id) override {
    Element* e = at(id);
    if (!e || e->tag != "dialog") return no();
    modal = id;
    modals[std::string(id)] = true;
    return ok();
  }
  files::Status close_modal(std::string_view id) override {
    if (!at(id)) return no();
    // Remembered before the flag is cleared, so closing a dialog that wasn't open sends no event.
    const bool was = modals[std::string(id)];
    modals[std::string(id)] = false;
    if (modal == id) modal.clear();
    // Comes last, so a listener already finds the dialog closed, and one that calls close_modal()
    // again doesn't start a loop.
    if (was) fire(std::string(id), "close");
    return ok();
  }
  // A file input's chosen file: one picked into that input (pick()), else
  // the one file a person picked anywhere (chosen); its size first, then a
  // read answered by deliver().
  std::optional<std::size_t> chosen_file_size(std::string_view id) const override {
    if (!at(id)) return std::nullopt;
    if (auto it = picked_files.find(std::string(id)); it != picked_files.end()) return it->second.size;
    if (!chosen) return std::nullopt;
    return chosen->size();
  }
  page::Id read_chosen_file(std::string_view id, page::FileRead, std::size_t max_bytes,
                            std::function<void(const page::FileText&)> done) override {
    // 0 means that no read was started and done will not be called. A file that is too large does
    // start one and is told through ok = false.
    if (!at(id) || !done) return 0;
    auto picked = picked_files.find(std::string(id));
    if (picked == picked_files.end() && !chosen) return 0;
    ++file_reads;
    const page::Id read = _next++;
    reads[read] = true;
    // The outcome is settled here, not at delivery: picking another file or setting read_fails
    // afterwards doesn't change this answer.
    page::FileText file;
    if (picked != picked_files.end()) {
      // Compares the size told by the page and not the length of data_url, which is longer for the
      // same file because of its encoding.
      file.ok = picked->second.size <= max_bytes;
      if (file.ok) file.text = picked->second.data_url;
    } else {
      file.ok = !read_fails && chosen->size() <= max_bytes;
      if (file.ok) file.text = *chosen;
    }
    answers.push_back([this, read, file, done] {
      // abort_read() clears this flag, so the queued answer then ends here without calling done.
      if (!reads[read]) return;
      reads[read] = false;
      done(file);
    });
    return read;
  }
  void abort_read(page::Id read) override {
    aborted.push_back(read);
    reads[read] = false;
  }
  void write_clipboard(std::string_view t, std::function<void(files::Status)> done) override {
    // Mode and text are taken at the time of the call. A test may change clipboard for the next
    // write while this one is waiting, and the caller's text view need not live until deliver().
    const Clip mode = clipboard;
    const std::string copied(t);
    answers.push_back([this, mode, copied, done] {
      if (mode == Clip::accept) clipboard_text = copied;
      if (done) done(mode == Clip::accept ? ok() : no());
    });
  }
  std::string pointer_type() const override { return "mouse"; }
  // Where the page was served from, as the browser reads its location.
  std::string served_protocol = "http:", served_host = "example.test", served_origin = "http://example.test";
  std::string location() const override { return served_origin + "/cranklet.html"; }
  std::string protocol() const override { return served_protocol; }
  std::string host_name() const override { return served_host; }
  std::string origin() const override { return served_origin; }
  void on_back(std::function<void()>) override {}

  // ---- modal dialogs and file inputs ----
  std::map<std::string, bool> modals;  // dialog id -> shown modally
  struct PickedFile {
    std::string data_url;  // what a data-URL read gives
    std::size_t size = 0;  // what the page tells of its size
  };
  std::map<std::string, PickedFile> picked_files;  // file input id -> its file
  std::map<page::Id, bool> reads;                  // started reads -> still running
  // The person picks a file in the input; clearing the input forgets it.
  void pick(const std::string& input, std::string data_url, std::size_t size) {
    // Stored before the event, so a listener for "change" can ask for the size straight away.
    picked_files[input] = PickedFile{std::move(data_url), size};
    fire(input, "change");
  }

  // ---- what the person does ----
  void deliver() {
    while (!answers.empty()) {
      // Taken off the queue before it runs, so that a deliver() called from within an answer can't
      // run it twice. Answers queued meanwhile are delivered by the same loop.
      auto next = std::move(answers.front());
      answers.pop_front();
      next();
    }
  }
  // An event at an element, heard there and by its ancestors.
  void fire(const std::string& id, const std::string& event, const std::string& key = "") {
    // Listeners are gathered first and run afterwards, because a callback may add or remove some,
    // which would upset a walk over the map. The target's come first, then each ancestor's; on one
    // element they run in the order of registration.
    std::vector<page::Id> heard;
    for (std::string at_id = id; !at_id.empty();) {
      for (auto& [lid, l] : listeners)
        if (l.id == at_id && l.event == event) heard.push_back(lid);
      const Element* e = at(at_id);
      at_id = e ? e->parent : "";
    }
    for (page::Id lid : heard) {
      // Looked up again, since a callback that ran earlier may have removed this one.
      auto it = listeners.find(lid);
      if (it == listeners.end()) continue;
      // A copy, because a callback may unlisten itself and would otherwise destroy the function
      // while it is running.
      Listener l = it->second;
      if (!l.keys.empty()) {
        if (std::find(l.keys.begin(), l.keys.end(), key) == l.keys.end()) continue;
        // Counted once for each key listener that names the key. With keys {"Escape"}, "Enter" is
        // neither counted nor passed on.
        ++prevented;
      }
      const Element* e = at(id);
      // A key name wins; failing that, a bare listener or a removed element gives "", and
      // otherwise the value is that of the element where the event began, not of the ancestor
      // listening.
      l.fn(page::Event{event, !key.empty() ? key : l.bare || !e ? std::string() : e->value});
    }
  }
  void click(const std::string& id) { fire(id, "click"); }
  void key(const std::string& id, const std::string& name) { fire(id, "keydown", name); }
  const Element& get(const std::string& id) const { return elements.at(id); }
  // The children of an element in the order they were made.
  std::vector<std::string> children(const std::string& id) const {
    // Goes through order because the map is sorted by id and would give the children
    // alphabetically.
    std::vector<std::string> out;
    for (const std::string& c : order)
      if (auto it = elements.find(c); it != elements.end() && it->second.parent == id) out.push_back(c);
    return out;
  }

 private:
  Element* at(std::string_view id) {
    auto it = elements.find(std::string(id));
    return it == elements.end() ? nullptr : &it->second;
  }
  const Element* at(std::string_view id) const {
    auto it = elements.find(std::string(id));
    return it == elements.end() ? nullptr : &it->second;
  }
  page::Id add(std::string_view id, std::string_view event, bool bare, std::vector<std::string> keys,
               std::function<void(const page::Event&)> fn) {
    // A missing element or an empty function gives 0, an id that is never handed out since _next
    // starts at 1.
    if (!at(id) || !fn) return 0;
    const page::Id lid = _next++;
    listeners[lid] = Listener{std::string(id), std::string(event), bare, std::move(keys), std::move(fn)};
    return lid;
  }
  static files::Status ok() { return files::Status::success(); }
  // One text for all refusals, so a test can tell that a call failed but not why.
  static files::Status no() { return files::Status::failure("no"); }
  // Listeners and file reads draw from the same counter, so their ids never coincide.
  page::Id _next = 1;
};

}  // namespace cranklet::testing
