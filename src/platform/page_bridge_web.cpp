// The page bridge over the browser's DOM, for the web build.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/page_bridge.hpp"
#include "platform/text.hpp"

namespace cranklet::page {

namespace {

using Strings = std::pair<std::string, std::string>;

// Callbacks waiting for the page to answer, keyed by the number the scripts hand back. One counter
// feeds the four maps, so a listener, a chosen file, a clipboard write and a read never share a
// number. Listener entries stay until unlisten; the other three kinds are used once and erased as
// their answer arrives.
struct Registry {
  // Starts at 1 so that 0 stays free to mean failure. The scripts receive the number as an int and
  // the callbacks widen it again, so lookups match as long as it stays within int's positive
  // range.
  Id next = 1;
  std::map<Id, std::function<void(const Event&)>> listeners;
  std::map<Id, std::function<void(const ChosenFile&)>> files;
  std::map<Id, std::function<void(files::Status)>> clipboard;
  std::map<Id, std::function<void(const FileText&)>> reads;
  // There is one back handler at a time; a later on_back replaces it.
  std::function<void()> back;
};

// Built on first use, so it is ready whenever the first caller arrives. The methods and the
// exported callbacks below share this one object.
Registry& registry() {
  static Registry r;
  return r;
}

// Takes ownership of a string a script allocated on the C heap: copies it, then frees it. Every
// script answering char* must therefore return a fresh allocation, never a literal or a shared
// buffer. Null gives "", and freeing null does nothing.
std::string take(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

}  // namespace

// Every element call answers "" on success or the reason it failed.
EM_JS(char*, cranklet_js_page_call, (int op, const char* id, const char* a, const char* b), {
  var ret = function(text) {
    // The length leaves out the terminator, hence the + 1. Success is still a real allocation: ""
    // takes one byte, which take() frees.
    var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  };
  try {
    var key = UTF8ToString(id), x = UTF8ToString(a), y = UTF8ToString(b);
    var el = document.getElementById(key);
    if (op == 0) {
      // Create is the one operation that needs the id to be free, so it is handled before the
      // missing-element check. With two elements under one id, getElementById would find only the
      // first and later calls would never reach the second.
      if (el) return ret("element exists: " + key);
      el = document.createElement(x);
      el.id = key;
      document.body.appendChild(el);
      return ret("");
    }
    if (!el) return ret("no element: " + key);
    // setProperty ignores a value the browser cannot parse and does not throw, so success here
    // means the element was found, not that the style took effect.
    if (op == 1) el.style.setProperty(x, y);
    else if (op == 2) el.textContent = x;
    else if (op == 3) el.setAttribute(x, y);
    else if (op == 4) el.remove();
    return ret("");
  } catch (e) {
    // Exceptions such as the one createElement throws for a malformed tag name stop here and
    // become the failure text, so they do not unwind into the C++ caller.
    return ret(String(e && e.message || e));
  }
});

// A style element of ours in the head: made once, its text replaced after.
EM_JS(char*, cranklet_js_page_style, (const char* id, const char* css), {
  try {
    var key = UTF8ToString(id);
    var el = document.getElementById(key);
    // Without this check, an id already used by an ordinary element would have its content
    // replaced by the rules. tagName is upper case for HTML elements.
    if (el && el.tagName != "STYLE") return allocateUTF8("element exists: " + key);
    if (!el) {
      el = document.createElement("style");
      el.id = key;
      document.head.appendChild(el);
    }
    // Replaces the whole sheet, so installing twice under one id leaves only the later rules.
    el.textContent = UTF8ToString(css);
    return allocateUTF8("");
  } catch (e) {
    return allocateUTF8(String(e && e.message || e));
  }
});

EM_JS(int, cranklet_js_page_exists, (const char* id), { return document.getElementById(UTF8ToString(id)) ? 1 : 0; });

// mode 0 hands the element's value along, 1 never copies it, 2 is a key
// listener that hears only the named keys (one per line) and prevents their
// default action.
EM_JS(int, cranklet_js_page_listen, (int listener, const char* id, const char* type, int mode, const char* keys), {
  var el = document.getElementById(UTF8ToString(id));
  if (!el) return 0;
  var kind = UTF8ToString(type);
  var named = mode == 2 ? UTF8ToString(keys).split("\n") : [];
  var fn = function(ev) {
    // The comparison is exact and case-sensitive: "Enter" matches, "enter" does not. A key that is
    // not named returns before preventDefault, so the browser still acts on it and C++ hears
    // nothing.
    if (mode == 2) {
      if (named.indexOf(String(ev.key || "")) < 0) return;
      ev.preventDefault();
    }
    // Event types beginning with "key" carry the key in every mode, never the element's value. For
    // the rest, only mode 0 reads the value, and an element without one, such as a div, reports
    // "".
    var value = kind.indexOf("key") == 0 ? String(ev.key || "") :
                mode != 0 || el.value === undefined ? "" : String(el.value);
    var t = allocateUTF8(kind), v = allocateUTF8(value);
    // Both strings are freed as soon as this returns, so the C++ side has to copy what it keeps;
    // building the Event does that.
    _cranklet_page_event(listener, t, v);
    _free(t);
    _free(v);
  };
  Module.crankletListeners = Module.crankletListeners || {};
  Module.crankletListeners[listener] = {el: el, type: kind, fn: fn};
  el.addEventListener(kind, fn);
  return 1;
});

// The section calls: 0 show/hide (a = "1" shows), 1 remove an attribute,
// 2 set the value, 3 focus, 4 open as a modal dialog, 5 close the dialog,
// 6 create under an element of ours (a: tag, b: parent id, "" the body).
EM_JS(char*, cranklet_js_page_section, (int op, const char* id, const char* a, const char* b), {
  try {
    var key = UTF8ToString(id), x = UTF8ToString(a), y = UTF8ToString(b);
    var el = document.getElementById(key);
    // Creation comes before the missing-element check because here the id has to be unused. The
    // parent is looked up before anything is made, so a missing parent leaves the page unchanged.
    if (op == 6) {
      if (el) return allocateUTF8("element exists: " + key);
      var parent = y ? document.getElementById(y) : document.body;
      if (!parent) return allocateUTF8("no element: " + y);
      el = document.createElement(x);
      el.id = key;
      parent.appendChild(el);
      return allocateUTF8("");
    }
    if (!el) return allocateUTF8("no element: " + key);
    // Showing clears the inline display rather than setting "block", so the element returns to
    // what its style sheet or tag gives it, for example flex. A display set earlier through
    // set_style is lost in the process. In the dialog operations below, the checks on open make a
    // repeated open or close succeed without doing anything.
    if (op == 0) el.style.display = x == "1" ? "" : "none";
    else if (op == 1) el.removeAttribute(x);
    else if (op == 2) el.value = x;
    else if (op == 3) el.focus();
    else if (op == 4) { if (!el.open) el.showModal(); }
    else if (op == 5) { if (el.open) el.close(); }
    return allocateUTF8("");
  } catch (e) {
    return allocateUTF8(String(e && e.message || e));
  }
});

// The value's length in UTF-8 bytes, -1 without the element.
EM_JS(double, cranklet_js_page_value_length, (const char* id), {
  var el = document.getElementById(UTF8ToString(id));
  if (!el || el.value === undefined) return -1;
  return lengthBytesUTF8(String(el.value));
});

// Copies the value in when it fits: 0 read (*out, *size), 1 no element,
// 2 too long, 3 not well-formed text (a lone surrogate).
EM_JS(int, cranklet_js_page_read_value, (const char* id, double max_bytes, int out, int size), {
  var el = document.getElementById(UTF8ToString(id));
  if (!el || el.value === undefined) return 1;
  var v = String(el.value);
  var n = lengthBytesUTF8(v);
  if (n > max_bytes) return 2;
  for (var i = 0; i < v.length; i++) {
    // A high surrogate must be followed by a low one. D83D DE00 is a valid pair, and i skips its
    // second half. D83D followed by "a", or at the very end where d becomes 0, answers 3, as does
    // a low surrogate met on its own. The check runs before the allocation, so a refusal leaves
    // nothing to free.
    var c = v.charCodeAt(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      var d = i + 1 < v.length ? v.charCodeAt(i + 1) : 0;
      if (d < 0xDC00 || d > 0xDFFF) return 3;
      i++;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return 3;
    }
  }
  var p = _malloc(n + 1);
  stringToUTF8(v, p, n + 1);
  HEAP32[out >> 2] = p;
  HEAP32[size >> 2] = n;
  return 0;
});

// Selection calls: 0 read into out[0..1] (answers 1 when there is one),
// 1 set [start, end), 2 replace [start, end) with text; all clamped to the
// value's length.
EM_JS(int, cranklet_js_page_selection, (int op, const char* id, double start, double end, const char* text, int out), {
  var el = document.getElementById(UTF8ToString(id));
  if (!el || el.value === undefined || typeof el.setSelectionRange != "function") return 0;
  try {
    var length = String(el.value).length;
    // With the value "hello" (length 5), 3 to 9 becomes 3 to 5, and 4 to 2 becomes the empty range
    // 4 to 4. Keeping the end at or after the start matters because setRangeText throws when start
    // is past end.
    var from = Math.min(start, length), to = Math.max(from, Math.min(end, length));
    if (op == 0) {
      // Inputs without a text selection, such as number or checkbox, give null here. Setting a
      // selection on them throws instead, and the catch below turns that into 0 too.
      if (el.selectionStart === null) return 0;
      // Shifting by 3 turns a byte address into an index of 8-byte doubles, so out must point to
      // an array of doubles with room for two.
      HEAPF64[out >> 3] = el.selectionStart;
      HEAPF64[(out >> 3) + 1] = el.selectionEnd;
    } else if (op == 1) {
      el.setSelectionRange(from, to);
    } else {
      // "end" leaves the caret just after the inserted text. Changing a field from script sends no
      // input event, so listeners for "input" do not hear of this edit.
      el.setRangeText(UTF8ToString(text), from, to, "end");
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

// Focus: 0 the id of the focused element (our prefix or the canvas, else
// ""), 1 "1" when the element holds the focus or contains it.
EM_JS(char*, cranklet_js_page_focus_info, (int op, const char* id), {
  var active = document.activeElement;
  if (op == 0) {
    var name = active && active !== document.body && active.id ? String(active.id) : "";
    if (name != "canvas" && name.indexOf("cranklet-") != 0) name = "";
    return allocateUTF8(name);
  }
  var el = document.getElementById(UTF8ToString(id));
  return allocateUTF8(el && active && el.contains(active) ? "1" : "");
});

// The canvas: 0 its client rectangle into out[0..3] (answers 1), 1 focus.
EM_JS(int, cranklet_js_page_canvas, (int op, int out), {
  var el = document.getElementById("canvas");
  if (!el) return 0;
  if (op == 1) {
    // focus() does nothing, and does not throw, on an element that cannot take the focus, so 1
    // says that the canvas exists rather than that the focus moved.
    el.focus();
    return 1;
  }
  var r = el.getBoundingClientRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
  return 1;
});

// The size of the file chosen in a file input of ours, -1 for none.
EM_JS(double, cranklet_js_page_chosen_size, (const char* id), {
  var el = document.getElementById(UTF8ToString(id));
  var f = el && el.files && el.files[0];
  return f ? f.size : -1;
});

// Reads the chosen file as bytes (as = 0) or as a data URL (as = 1), unless
// it is over max_bytes; answers later through cranklet_page_file_text.
// Answers 0 when no read could start.
EM_JS(int, cranklet_js_page_read_chosen, (int token, const char* id, int as, double max_bytes), {
  var el = document.getElementById(UTF8ToString(id));
  var f = el && el.files && el.files[0];
  if (!f || f.size > max_bytes) return 0;
  Module.crankletReads = Module.crankletReads || {};
  var reader = new FileReader();
  Module.crankletReads[token] = reader;
  var finish = function(ok, bytes, error) {
    // A read answers only while its slot still holds this reader. Aborting removes the slot, so a
    // result that arrives afterwards is dropped here, and deleting the slot next keeps a read from
    // answering twice.
    if (Module.crankletReads[token] !== reader) return;
    delete Module.crankletReads[token];
    var e = allocateUTF8(error);
    // Asks for at least one byte because malloc(0) may return null, and an empty file should still
    // hand over a usable pointer. HEAPU8 is read after the allocations, since growing the memory
    // can replace that view.
    var p = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, p);
    _cranklet_page_file_text(token, ok ? 1 : 0, p, bytes.length, e);
    _free(e);
    _free(p);
  };
  reader.onload = function() {
    var result = reader.result;
    if (as == 1) {
      // The encoder also writes a terminating zero, which needs the extra byte; subarray then
      // leaves it out, so the size reported is the text's own length.
      var text = String(result), n = lengthBytesUTF8(text), bytes = new Uint8Array(n + 1);
      stringToUTF8Array(text, bytes, 0, n + 1);
      finish(true, bytes.subarray(0, n), "");
    } else {
      finish(true, new Uint8Array(result), "");
    }
  };
  reader.onerror = function() { finish(false, new Uint8Array(0), String(reader.error || "unreadable")); };
  if (as == 1) reader.readAsDataURL(f);
  else reader.readAsArrayBuffer(f);
  return 1;
});

// Stops a running read. The slot is deleted before abort() so that nothing the reader still raises
// can pass the check in finish. A number that is unknown or already answered does nothing.
EM_JS(void, cranklet_js_page_abort_read, (int token), {
  var reader = Module.crankletReads && Module.crankletReads[token];
  if (!reader) return;
  delete Module.crankletReads[token];
  try { reader.abort(); } catch (e) {}
});

// Detaching needs the same element, type and function object that were attached, which is why the
// listen script keeps all three under the listener's number. That record also keeps the element
// alive after it is removed from the page, until unlisten is called.
EM_JS(void, cranklet_js_page_unlisten, (int listener), {
  var l = Module.crankletListeners && Module.crankletListeners[listener];
  if (!l) return;
  l.el.removeEventListener(l.type, l.fn);
  delete Module.crankletListeners[listener];
});

// Opens the picker through a hidden file input, removed again once it answers. The input has a
// fixed id, and one left over from an earlier call is removed first, so at most one is in the
// page.
EM_JS(void, cranklet_js_page_choose_file, (int token, const char* accept, double max_bytes), {
  var old = document.getElementById("cranklet-file-chooser");
  if (old) old.remove();
  var input = document.createElement("input");
  input.type = "file";
  input.id = "cranklet-file-chooser";
  input.accept = UTF8ToString(accept);
  input.style.display = "none";
  var finished = false;
  var finish = function(ok, name, bytes, error) {
    // The first outcome wins; any later event or promise result for this input is ignored, so its
    // token is answered once.
    if (finished) return;
    finished = true;
    input.remove();
    var n = allocateUTF8(name), e = allocateUTF8(error);
    var p = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, p);
    _cranklet_page_file(token, ok ? 1 : 0, n, p, bytes.length, e);
    _free(n);
    _free(e);
    _free(p);
  };
  input.addEventListener("cancel", function() { finish(false, "", new Uint8Array(0), "cancelled"); });
  input.addEventListener("change", function() {
    var f = input.files && input.files[0];
    if (!f) return finish(false, "", new Uint8Array(0), "cancelled");
    // The size is checked before any bytes are loaded. A file of exactly max_bytes passes, and a
    // refused one still reports its name.
    if (f.size > max_bytes) return finish(false, f.name, new Uint8Array(0), "file too large");
    f.arrayBuffer().then(function(buf) { finish(true, f.name, new Uint8Array(buf), ""); },
                         function(err) { finish(false, f.name, new Uint8Array(0), String(err)); });
  });
  document.body.appendChild(input);
  input.click();
});

EM_JS(char*, cranklet_js_page_download, (const char* name, const char* mime, const char* data, int size), {
  try {
    // slice copies the bytes out of the program's memory, so the blob does not depend on the
    // caller's buffer. The explicit size lets the data contain zero bytes and lack a terminator.
    var blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(mime)});
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = UTF8ToString(name);
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    // The browser may still be fetching the blob after click() returns, and revoking the address
    // at once could break the download. It is released after 60000 ms, one minute.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return allocateUTF8("");
  } catch (e) {
    return allocateUTF8(String(e && e.message || e));
  }
});

// Reports failure in two ways: the promise is rejected, or the call throws at once, as when
// navigator.clipboard is undefined. The second goes through setTimeout so that done still runs
// after write_clipboard has returned. An empty report means success, so a rejection without a
// message becomes "refused".
EM_JS(void, cranklet_js_page_clipboard, (int token, const char* text), {
  var report = function(error) {
    var e = allocateUTF8(error);
    _cranklet_page_clipboard(token, e);
    _free(e);
  };
  try {
    navigator.clipboard.writeText(UTF8ToString(text)).then(function() { report(""); },
                                                           function(err) { report(String(err && err.message || err) || "refused"); });
  } catch (e) {
    setTimeout(function() { report(String(e && e.message || e)); }, 0);
  }
});

EM_JS(char*, cranklet_js_page_info, (int what), {
  var text = "";
  if (what == 0) {
    // The query describes the primary pointer. Coarse is asked first, and a device matching
    // neither gives "".
    text = matchMedia("(pointer: coarse)").matches ? "touch" : matchMedia("(pointer: fine)").matches ? "mouse" : "";
  } else if (what == 2) {
    text = String(window.location.protocol);
  } else if (what == 3) {
    text = String(window.location.hostname);
  } else if (what == 4) {
    text = String(window.location.origin);
  } else {
    text = String(window.location.href);
  }
  return allocateUTF8(text);
});

// Back leaves our own history entry; putting it back keeps the player on the
// page, and the app hears a back action instead.
EM_JS(void, cranklet_js_page_back, (), {
  if (Module.crankletBack) return;
  Module.crankletBack = true;
  history.pushState({cranklet: true}, "");
  window.addEventListener("popstate", function() {
    // The entry is put back before the app is told, and whether or not a handler is set, so the
    // next back action lands here as well. pushState does not raise popstate, so this cannot loop.
    history.pushState({cranklet: true}, "");
    _cranklet_page_back_pressed();
  });
});

extern "C" {

// Called by the page's listener function. A number with no entry is ignored, which covers an event
// arriving for a listener that has been dropped.
EMSCRIPTEN_KEEPALIVE void cranklet_page_event(int listener, const char* type, const char* value) {
  auto& r = registry();
  auto it = r.listeners.find(static_cast<Id>(listener));
  if (it == r.listeners.end()) return;
  auto fn = it->second;  // a copy: the listener may unlisten itself
  fn(Event{type, value});
}

// The callback is moved out and its entry erased before it runs, so it may start another
// choose_file without disturbing the map entry in use. The bytes are copied by size rather than up
// to a zero, as files may contain zeros.
EMSCRIPTEN_KEEPALIVE void cranklet_page_file(int token, int ok, const char* name, const char* data, int size,
                                             const char* error) {
  auto& r = registry();
  auto it = r.files.find(static_cast<Id>(token));
  if (it == r.files.end()) return;
  auto fn = std::move(it->second);
  r.files.erase(it);
  ChosenFile file{ok != 0, name, std::string(data, static_cast<std::size_t>(size)), error};
  if (fn) fn(file);
}

// An empty error is the sign of success; any other text becomes the failure's message. The entry
// is gone before done runs.
EMSCRIPTEN_KEEPALIVE void cranklet_page_clipboard(int token, const char* error) {
  auto& r = registry();
  auto it = r.clipboard.find(static_cast<Id>(token));
  if (it == r.clipboard.end()) return;
  auto fn = std::move(it->second);
  r.clipboard.erase(it);
  if (fn) fn(*error ? files::Status::failure(error) : files::Status::success());
}

// An aborted read has no entry left, so its answer ends at the lookup and done is not called.
EMSCRIPTEN_KEEPALIVE void cranklet_page_file_text(int token, int ok, const char* data, int size, const char* error) {
  auto& r = registry();
  auto it = r.reads.find(static_cast<Id>(token));
  if (it == r.reads.end()) return;
  auto fn = std::move(it->second);
  r.reads.erase(it);
  FileText file{ok != 0, std::string(data, static_cast<std::size_t>(size)), error};
  if (fn) fn(file);
}

// Runs a copy of the handler, so a handler that calls on_back does not destroy the function it is
// still running in.
EMSCRIPTEN_KEEPALIVE void cranklet_page_back_pressed() {
  auto fn = registry().back;
  if (fn) fn();
}

}  // extern "C"

namespace {

// The C++ half of the bridge. Methods taking an element id check it before calling a script,
// because the scripts look up whatever id they are given. Each string_view is copied into a
// std::string for the call, since a view need not end in the zero the scripts read up to.
class WebBridge final : public Bridge {
 public:
  bool available() const override { return true; }

  files::Status create(std::string_view id, std::string_view tag) override {
    if (!valid_element_id(id)) return bad_id(id);
    if (!tag_allowed(tag)) return files::Status::failure("tag not allowed: " + std::string(tag));
    return call(0, id, tag, "");
  }
  files::Status set_style(std::string_view id, std::string_view property, std::string_view value) override {
    if (!valid_element_id(id)) return bad_id(id);
    return call(1, id, property, value);
  }
  files::Status set_text(std::string_view id, std::string_view text) override {
    if (!valid_element_id(id)) return bad_id(id);
    return call(2, id, text, "");
  }
  files::Status set_attribute(std::string_view id, std::string_view name, std::string_view value) override {
    if (!valid_element_id(id)) return bad_id(id);
    if (!attribute_allowed(name, value)) return files::Status::failure("attribute not allowed: " + std::string(name));
    return call(3, id, name, value);
  }
  files::Status remove(std::string_view id) override {
    if (!valid_element_id(id)) return bad_id(id);
    return call(4, id, "", "");
  }
  bool exists(std::string_view id) const override {
    return valid_element_id(id) && cranklet_js_page_exists(std::string(id).c_str()) != 0;
  }

  // Attaches in the page first and stores the callback only if that worked, so a missing element
  // leaves no entry behind. The number is spent either way. No event can come between the two
  // steps, as both run in one turn of the page's thread.
  Id listen(std::string_view id, std::string_view event, std::function<void(const Event&)> listener) override {
    if (!valid_element_id(id) || !listener) return 0;
    auto& r = registry();
    const Id lid = r.next++;
    if (!cranklet_js_page_listen(static_cast<int>(lid), std::string(id).c_str(), std::string(event).c_str(), 0, ""))
      return 0;
    r.listeners[lid] = std::move(listener);
    return lid;
  }
  Id listen_bare(std::string_view id, std::string_view event, std::function<void(const Event&)> listener) override {
    return listen_as(id, event, 1, "", std::move(listener));
  }
  Id listen_keys(std::string_view id, std::vector<std::string> keys,
                 std::function<void(const Event&)> listener) override {
    std::string named;
    for (const std::string& key : keys) {
      // The names travel as one text split at newlines, so a name containing one would turn into
      // two keys. Such names and empty ones are skipped: "Enter", "", "Tab" is sent as "Enter", a
      // newline and "Tab".
      if (key.empty() || key.find('\n') != std::string::npos) continue;
      if (!named.empty()) named += '\n';
      named += key;
    }
    return listen_as(id, "keydown", 2, named, std::move(listener));
  }

  files::Status create_in(std::string_view id, std::string_view tag, std::string_view parent) override {
    if (!valid_element_id(id)) return bad_id(id);
    if (!parent.empty() && !valid_element_id(parent)) return bad_id(parent);
    if (!tag_allowed(tag)) return files::Status::failure("tag not allowed: " + std::string(tag));
    return section(6, id, tag, parent);
  }
  files::Status set_shown(std::string_view id, bool shown) override {
    if (!valid_element_id(id)) return bad_id(id);
    return section(0, id, shown ? "1" : "0", "");
  }
  files::Status remove_attribute(std::string_view id, std::string_view name) override {
    if (!valid_element_id(id)) return bad_id(id);
    return section(1, id, name, "");
  }
  files::Status set_value(std::string_view id, std::string_view value) override {
    if (!valid_element_id(id)) return bad_id(id);
    return section(2, id, value, "");
  }
  std::optional<std::size_t> value_length(std::string_view id) const override {
    if (!valid_element_id(id)) return std::nullopt;
    const double n = cranklet_js_page_value_length(std::string(id).c_str());
    // Written as a negated comparison so that NaN is refused along with the script's -1;
    // converting either to std::size_t would be undefined.
    if (!(n >= 0)) return std::nullopt;
    return static_cast<std::size_t>(n);
  }
  files::Status read_value(std::string_view id, std::size_t max_bytes, std::string& out) const override {
    if (!valid_element_id(id)) return bad_id(id);
    char* data = nullptr;
    int size = 0;
    // The addresses of data and size go over as ints for the script to write through. It fills
    // them only when it answers 0, so the failure returns below have nothing to free.
    const int answer = cranklet_js_page_read_value(std::string(id).c_str(), static_cast<double>(max_bytes),
                                                   static_cast<int>(reinterpret_cast<std::uintptr_t>(&data)),
                                                   static_cast<int>(reinterpret_cast<std::uintptr_t>(&size)));
    if (answer == 1) return files::Status::failure("no element: " + std::string(id));
    if (answer == 2) return files::Status::failure("text too long");
    if (answer == 3) return files::Status::failure("text is not UTF-8");
    std::string text(data ? data : "", static_cast<std::size_t>(size));
    std::free(data);
    if (!text::valid_utf8(text)) return files::Status::failure("text is not UTF-8");
    // Assigned only after every check has passed, so on failure the caller's string keeps its old
    // content.
    out = std::move(text);
    return files::Status::success();
  }
  files::Status focus(std::string_view id) override {
    if (!valid_element_id(id)) return bad_id(id);
    return section(3, id, "", "");
  }
  std::optional<Selection> selection(std::string_view id) const override {
    if (!valid_element_id(id)) return std::nullopt;
    // Doubles, because the script writes through the page's 64-bit float view, which needs 8-byte
    // alignment.
    double range[2] = {0, 0};
    if (!cranklet_js_page_selection(0, std::string(id).c_str(), 0, 0, "",
                                    static_cast<int>(reinterpret_cast<std::uintptr_t>(range))))
      return std::nullopt;
    return Selection{static_cast<std::size_t>(range[0]), static_cast<std::size_t>(range[1])};
  }
  files::Status set_selection(std::string_view id, std::size_t start, std::size_t end) override {
    if (!valid_element_id(id)) return bad_id(id);
    if (!cranklet_js_page_selection(1, std::string(id).c_str(), static_cast<double>(start),
                                    static_cast<double>(end), "", 0))
      return files::Status::failure("no text field: " + std::string(id));
    return files::Status::success();
  }
  // Positions count UTF-16 units while text is UTF-8, so byte offsets do not fit here: an emoji
  // outside the basic plane is 4 bytes but 2 units. Positions past the end are clamped, so 10 to
  // 10 on "abc" appends.
  files::Status replace_range(std::string_view id, std::size_t start, std::size_t end, std::string_view text) override {
    if (!valid_element_id(id)) return bad_id(id);
    if (!cranklet_js_page_selection(2, std::string(id).c_str(), static_cast<double>(start),
                                    static_cast<double>(end), std::string(text).c_str(), 0))
      return files::Status::failure("no text field: " + std::string(id));
    return files::Status::success();
  }
  std::string focused_element() const override { return take(cranklet_js_page_focus_info(0, "")); }
  bool focus_within(std::string_view section_id) const override {
    if (!valid_element_id(section_id)) return false;
    return take(cranklet_js_page_focus_info(1, std::string(section_id).c_str())) == "1";
  }
  files::Status open_modal(std::string_view id) override {
    if (!valid_element_id(id)) return bad_id(id);
    return section(4, id, "", "");
  }
  files::Status close_modal(std::string_view id) override {
    if (!valid_element_id(id)) return bad_id(id);
    return section(5, id, "", "");
  }
  // The rectangle is relative to the visible part of the page, so it goes stale on scrolling or
  // resizing and should be asked for again. One non-finite number discards the whole rectangle.
  std::optional<PageRect> canvas_rect() const override {
    double r[4] = {0, 0, 0, 0};
    if (!cranklet_js_page_canvas(0, static_cast<int>(reinterpret_cast<std::uintptr_t>(r)))) return std::nullopt;
    for (double v : r)
      if (!std::isfinite(v)) return std::nullopt;
    return PageRect{r[0], r[1], r[2], r[3]};
  }
  files::Status focus_canvas() override {
    if (!cranklet_js_page_canvas(1, 0)) return files::Status::failure("no canvas");
    return files::Status::success();
  }
  std::optional<std::size_t> chosen_file_size(std::string_view id) const override {
    if (!valid_element_id(id)) return std::nullopt;
    const double n = cranklet_js_page_chosen_size(std::string(id).c_str());
    if (!(n >= 0)) return std::nullopt;
    return static_cast<std::size_t>(n);
  }
  // Answers 0 for a bad id, an empty done, no chosen file or one over the cap, and done is then
  // never called. Storing done after the script has started the read is in time, because a
  // FileReader reports from a later turn of the event loop.
  Id read_chosen_file(std::string_view id, FileRead as, std::size_t max_bytes,
                      std::function<void(const FileText&)> done) override {
    if (!valid_element_id(id) || !done) return 0;
    auto& r = registry();
    const Id token = r.next++;
    if (!cranklet_js_page_read_chosen(static_cast<int>(token), std::string(id).c_str(),
                                      as == FileRead::data_url ? 1 : 0, static_cast<double>(max_bytes)))
      return 0;
    r.reads[token] = std::move(done);
    return token;
  }
  // Erasing the entry already keeps done from being called; the script call then stops the reading
  // itself.
  void abort_read(Id read) override {
    registry().reads.erase(read);
    cranklet_js_page_abort_read(static_cast<int>(read));
  }
  void unlisten(Id listener) override {
    registry().listeners.erase(listener);
    cranklet_js_page_unlisten(static_cast<int>(listener));
  }

  // Success means only that the picker was requested. Cancelling, an oversized file and read
  // errors all reach done as a ChosenFile with ok false. An empty done is accepted and the answer
  // dropped.
  files::Status choose_file(std::string_view accept, std::size_t max_bytes,
                            std::function<void(const ChosenFile&)> done) override {
    auto& r = registry();
    const Id token = r.next++;
    r.files[token] = std::move(done);
    cranklet_js_page_choose_file(static_cast<int>(token), std::string(accept).c_str(), static_cast<double>(max_bytes));
    return files::Status::success();
  }
  files::Status download(std::string_view file_name, std::string_view mime, std::string_view data) override {
    const auto error = take(cranklet_js_page_download(std::string(file_name).c_str(), std::string(mime).c_str(),
                                                      data.data(), static_cast<int>(data.size())));
    return error.empty() ? files::Status::success() : files::Status::failure(error);
  }
  void write_clipboard(std::string_view text, std::function<void(files::Status)> done) override {
    auto& r = registry();
    const Id token = r.next++;
    r.clipboard[token] = std::move(done);
    cranklet_js_page_clipboard(static_cast<int>(token), std::string(text).c_str());
  }

  std::string pointer_type() const override { return take(cranklet_js_page_info(0)); }
  std::string location() const override { return take(cranklet_js_page_info(1)); }
  std::string protocol() const override { return take(cranklet_js_page_info(2)); }
  std::string host_name() const override { return take(cranklet_js_page_info(3)); }
  std::string origin() const override { return take(cranklet_js_page_info(4)); }
  // The handler is stored before the script starts listening. The script sets itself up once, so
  // later calls only swap the handler.
  void on_back(std::function<void()> handler) override {
    registry().back = std::move(handler);
    cranklet_js_page_back();
  }
  files::Status install_style(std::string_view id, ConstantText css) override {
    if (!valid_element_id(id)) return bad_id(id);
    const auto error = take(cranklet_js_page_style(std::string(id).c_str(), std::string(css.view()).c_str()));
    return error.empty() ? files::Status::success() : files::Status::failure(error);
  }

 private:
  static files::Status bad_id(std::string_view id) {
    return files::Status::failure("not an element id of ours: " + std::string(id));
  }
  // The shared path of listen_bare (mode 1) and listen_keys (mode 2); keys matters only in mode 2.
  Id listen_as(std::string_view id, std::string_view event, int mode, const std::string& keys,
               std::function<void(const Event&)> listener) {
    if (!valid_element_id(id) || !listener) return 0;
    auto& r = registry();
    const Id lid = r.next++;
    if (!cranklet_js_page_listen(static_cast<int>(lid), std::string(id).c_str(), std::string(event).c_str(), mode,
                                 keys.c_str()))
      return 0;
    r.listeners[lid] = std::move(listener);
    return lid;
  }
  // The op numbers are a private agreement with cranklet_js_page_section and differ from those of
  // call(): 1 removes an attribute here but sets a style there. Change both sides together.
  static files::Status section(int op, std::string_view id, std::string_view a, std::string_view b) {
    const auto error = take(cranklet_js_page_section(op, std::string(id).c_str(), std::string(a).c_str(),
                                                     std::string(b).c_str()));
    return error.empty() ? files::Status::success() : files::Status::failure(error);
  }
  static files::Status call(int op, std::string_view id, std::string_view a, std::string_view b) {
    const auto error = take(cranklet_js_page_call(op, std::string(id).c_str(), std::string(a).c_str(),
                                                  std::string(b).c_str()));
    return error.empty() ? files::Status::success() : files::Status::failure(error);
  }
};

}  // namespace

Bridge& bridge() {
  static WebBridge b;
  return b;
}

}  // namespace cranklet::page

#endif  // __EMSCRIPTEN__
