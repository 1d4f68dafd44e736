// The page bridge over the browser's DOM, for the web build.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "platform/page_bridge.hpp"

namespace cranklet::page {

namespace {

using Strings = std::pair<std::string, std::string>;

struct Registry {
  Id next = 1;
  std::map<Id, std::function<void(const Event&)>> listeners;
  std::map<Id, std::function<void(const ChosenFile&)>> files;
  std::map<Id, std::function<void(files::Status)>> clipboard;
  std::function<void()> back;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string take(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

}  // namespace

// Every element call answers "" on success or the reason it failed.
EM_JS(char*, cranklet_js_page_call, (int op, const char* id, const char* a, const char* b), {
  var ret = function(text) {
    var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  };
  try {
    var key = UTF8ToString(id), x = UTF8ToString(a), y = UTF8ToString(b);
    var el = document.getElementById(key);
    if (op == 0) {
      if (el) return ret("element exists: " + key);
      el = document.createElement(x);
      el.id = key;
      document.body.appendChild(el);
      return ret("");
    }
    if (!el) return ret("no element: " + key);
    if (op == 1) el.style.setProperty(x, y);
    else if (op == 2) el.textContent = x;
    else if (op == 3) el.setAttribute(x, y);
    else if (op == 4) el.remove();
    return ret("");
  } catch (e) {
    return ret(String(e && e.message || e));
  }
});

// A style element of ours in the head: made once, its text replaced after.
EM_JS(char*, cranklet_js_page_style, (const char* id, const char* css), {
  try {
    var key = UTF8ToString(id);
    var el = document.getElementById(key);
    if (el && el.tagName != "STYLE") return allocateUTF8("element exists: " + key);
    if (!el) {
      el = document.createElement("style");
      el.id = key;
      document.head.appendChild(el);
    }
    el.textContent = UTF8ToString(css);
    return allocateUTF8("");
  } catch (e) {
    return allocateUTF8(String(e && e.message || e));
  }
});

EM_JS(int, cranklet_js_page_exists, (const char* id), { return document.getElementById(UTF8ToString(id)) ? 1 : 0; });

EM_JS(int, cranklet_js_page_listen, (int listener, const char* id, const char* type), {
  var el = document.getElementById(UTF8ToString(id));
  if (!el) return 0;
  var kind = UTF8ToString(type);
  var fn = function(ev) {
    var value = kind.indexOf("key") == 0 ? String(ev.key || "") : (el.value === undefined ? "" : String(el.value));
    var t = allocateUTF8(kind), v = allocateUTF8(value);
    _cranklet_page_event(listener, t, v);
    _free(t);
    _free(v);
  };
  Module.crankletListeners = Module.crankletListeners || {};
  Module.crankletListeners[listener] = {el: el, type: kind, fn: fn};
  el.addEventListener(kind, fn);
  return 1;
});

EM_JS(void, cranklet_js_page_unlisten, (int listener), {
  var l = Module.crankletListeners && Module.crankletListeners[listener];
  if (!l) return;
  l.el.removeEventListener(l.type, l.fn);
  delete Module.crankletListeners[listener];
});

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
    if (f.size > max_bytes) return finish(false, f.name, new Uint8Array(0), "file too large");
    f.arrayBuffer().then(function(buf) { finish(true, f.name, new Uint8Array(buf), ""); },
                         function(err) { finish(false, f.name, new Uint8Array(0), String(err)); });
  });
  document.body.appendChild(input);
  input.click();
});

EM_JS(char*, cranklet_js_page_download, (const char* name, const char* mime, const char* data, int size), {
  try {
    var blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(mime)});
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = UTF8ToString(name);
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return allocateUTF8("");
  } catch (e) {
    return allocateUTF8(String(e && e.message || e));
  }
});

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
    history.pushState({cranklet: true}, "");
    _cranklet_page_back_pressed();
  });
});

extern "C" {

EMSCRIPTEN_KEEPALIVE void cranklet_page_event(int listener, const char* type, const char* value) {
  auto& r = registry();
  auto it = r.listeners.find(static_cast<Id>(listener));
  if (it == r.listeners.end()) return;
  auto fn = it->second;  // a copy: the listener may unlisten itself
  fn(Event{type, value});
}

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

EMSCRIPTEN_KEEPALIVE void cranklet_page_clipboard(int token, const char* error) {
  auto& r = registry();
  auto it = r.clipboard.find(static_cast<Id>(token));
  if (it == r.clipboard.end()) return;
  auto fn = std::move(it->second);
  r.clipboard.erase(it);
  if (fn) fn(*error ? files::Status::failure(error) : files::Status::success());
}

EMSCRIPTEN_KEEPALIVE void cranklet_page_back_pressed() {
  auto fn = registry().back;
  if (fn) fn();
}

}  // extern "C"

namespace {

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

  Id listen(std::string_view id, std::string_view event, std::function<void(const Event&)> listener) override {
    if (!valid_element_id(id) || !listener) return 0;
    auto& r = registry();
    const Id lid = r.next++;
    if (!cranklet_js_page_listen(static_cast<int>(lid), std::string(id).c_str(), std::string(event).c_str())) return 0;
    r.listeners[lid] = std::move(listener);
    return lid;
  }
  void unlisten(Id listener) override {
    registry().listeners.erase(listener);
    cranklet_js_page_unlisten(static_cast<int>(listener));
  }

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
