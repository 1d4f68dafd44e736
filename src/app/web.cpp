#include "app/web.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/level_data.hpp"
#include "game/build/field_viewport.hpp"
#include "platform/files.hpp"
#include "platform/http.hpp"
#include "platform/log.hpp"
#include "platform/page_bridge.hpp"
#include "platform/sdl/system.hpp"
#include "platform/storage.hpp"
#include "platform/text.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"
#include "workshop/local_project_api.hpp"
#endif

namespace cranklet {

#ifndef __EMSCRIPTEN__

void prepare_page() {}
void prepare_user_storage(std::function<void()> then) { then(); }
void on_screen_started(ScreenHost&) {}

#else

namespace {

// Marks the page once a frame of the started screen is on it.
EM_JS(void, cranklet_js_first_frame, (int pixels_w, int pixels_h, int window_w, int window_h), {
  var root = document.documentElement;
  root.setAttribute("data-cranklet-pixels", pixels_w + "x" + pixels_h);
  root.setAttribute("data-cranklet-window", window_w + "x" + window_h);
  root.setAttribute("data-cranklet-frame-ms", String(performance.now()));
  root.setAttribute("data-cranklet-frame", "1");
  console.log("cranklet: first frame");
});

// The page's checks report into elements of their own, which the browser
// test reads.
void report(const std::string& id, const std::string& text) {
  auto& page = page::bridge();
  if (!page.exists(id)) page.create(id, "output");
  page.set_text(id, text);
}

std::string selftest_file() { return files::join(sdl::user_data_dir(), "selftest.txt"); }

// ?selftest=persist&step=write&value=V saves V; &step=read reads it back.
void selftest_persist() {
  auto& page = page::bridge();
  const auto step = page.query_value("step");
  if (step == "write") {
    // Two saves back to back: the second's flush is queued behind the
    // first's, and each reports only once its own data is in the store.
    const auto value = page.query_value("value");
    auto left = std::make_shared<int>(2);
    auto failures = std::make_shared<std::string>();
    auto done = [left, failures](files::Status s) {
      if (!s) *failures += s.error + "; ";
      if (--*left == 0) report("cranklet-selftest", failures->empty() ? "saved" : "failed: " + *failures);
    };
    storage::save(selftest_file(), value, done);
    storage::save(selftest_file() + ".2", value + "-2", done);
  } else {
    const auto r = files::read(selftest_file());
    const auto r2 = files::read(selftest_file() + ".2");
    report("cranklet-selftest", r && r2 ? "read:" + r.data + "," + r2.data : "missing: " + r.error + r2.error);
  }
}

// ?selftest=bridge: a button of ours that answers taps; the second tap
// removes it.
void selftest_bridge() {
  auto& page = page::bridge();
  const std::string id = "cranklet-probe";
  std::string failures;
  auto check = [&](files::Status s) {
    if (!s) failures += s.error + "; ";
  };
  check(page.create(id, "button"));
  check(page.set_text(id, "probe"));
  for (auto [k, v] : {std::pair{"position", "fixed"}, {"left", "10px"}, {"top", "10px"}, {"z-index", "5"},
                      {"padding", "8px 16px"}})
    check(page.set_style(id, k, v));
  check(page.set_attribute(id, "title", "probe"));
  if (page.create("canvas", "div")) failures += "foreign id accepted; ";
  if (page.create("cranklet-script", "script")) failures += "script tag accepted; ";
  if (page.set_attribute(id, "onclick", "alert(1)")) failures += "handler attribute accepted; ";
  auto taps = std::make_shared<int>(0);
  const auto listener = page.listen(id, "click", [taps, id](const page::Event& e) {
    auto& p = page::bridge();
    if (++*taps == 1) {
      p.set_text(id, "clicked " + e.type);
      // Pickers open only in answer to the player: this tap is one.
      const auto picked = p.choose_file(".json,application/json", 4096, [](const page::ChosenFile& f) {
        report("cranklet-selftest-file", f.ok ? text::fill("file %s %s: %s", {f.name, text::format_int(static_cast<long long>(f.data.size())), f.data})
                                              : "no file: " + f.error);
      });
      if (!picked) report("cranklet-selftest-file", "failed: " + picked.error);
    } else {
      const auto sent = p.download("cranklet-selftest.txt", "text/plain", "download-body");
      p.write_clipboard("clip-text", [sent](files::Status s) {
        report("cranklet-selftest-clipboard",
               std::string(sent ? "download ok" : "download failed: " + sent.error) + ", " + (s ? "clipboard ok" : "clipboard failed: " + s.error));
      });
      p.remove(id);
      report("cranklet-selftest", p.exists(id) ? "failed: still there" : "removed");
    }
  });
  if (!listener) failures += "listen failed; ";
  // A text field of ours: what the player types there is the page's, not
  // the game's.
  check(page.create("cranklet-probe-input", "input"));
  for (auto [k, v] : {std::pair{"position", "fixed"}, {"left", "10px"}, {"top", "60px"}, {"z-index", "5"}})
    check(page.set_style("cranklet-probe-input", k, v));
  if (!page.listen("cranklet-probe-input", "input",
                   [](const page::Event& e) { report("cranklet-selftest-typed", "typed " + e.value); }))
    failures += "listen on input failed; ";
  report("cranklet-selftest", failures.empty() ? "ready pointer=" + page.pointer_type() : "failed: " + failures);
}

// ?selftest=sections: the calls the workshop's HTML sections use. A
// section with a text area (value, its length, selection and range
// replace, focus inside), a modal dialog and its "close" event, a key
// listener that prevents Escape's default, and a file input whose chosen
// file is measured and then read as text and as a data URL under a cap.
void selftest_sections() {
  auto& page = page::bridge();
  std::string out, failures;
  auto check = [&](files::Status s, const char* what) {
    if (!s) failures += std::string(what) + ": " + s.error + "; ";
  };
  const std::string section = "cranklet-sec", area = "cranklet-sec-text", dialog = "cranklet-sec-dialog",
                    input = "cranklet-sec-file";
  check(page.create_in(section, "section", ""), "section");
  check(page.create_in(area, "textarea", section), "text area");
  if (page.create_in("cranklet-sec-x", "div", "canvas")) failures += "a foreign parent accepted; ";
  check(page.set_value(area, "abcdef"), "value");
  check(page.set_selection(area, 1, 3), "selection");
  const auto selected = page.selection(area);
  out += selected ? text::fill("selection %d-%d", {text::format_int(static_cast<long long>(selected->start)),
                                                    text::format_int(static_cast<long long>(selected->end))})
                  : "no selection";
  check(page.replace_range(area, 1, 3, "XY"), "replace");
  std::string value;
  check(page.read_value(area, 64, value), "read");
  std::string refused;
  const bool capped = !page.read_value(area, 3, refused) && refused.empty();
  out += ", value " + value + ", length " + text::format_int(static_cast<long long>(page.value_length(area).value_or(0))) +
         (capped ? ", capped" : ", not capped");
  check(page.focus(area), "focus");
  out += page.focus_within(section) && page.focused_element() == area ? ", focus inside" : ", focus lost";
  check(page.focus_canvas(), "canvas focus");
  out += page.focused_element() == "canvas" && !page.focus_within(section) ? ", canvas focused" : ", canvas not focused";
  const auto canvas = page.canvas_rect();
  out += canvas && canvas->width > 0 ? ", canvas rect" : ", no canvas rect";
  check(page.set_shown(section, false), "hide");
  check(page.set_shown(section, true), "show");
  page.listen_keys(section, {"Escape"}, [](const page::Event& e) { report("cranklet-selftest-keys", "key " + e.value); });

  check(page.create_in(dialog, "dialog", ""), "dialog");
  page.listen_bare(dialog, "close", [](const page::Event& e) { report("cranklet-selftest-dialog", "heard " + e.type); });
  check(page.open_modal(dialog), "open");
  check(page.close_modal(dialog), "close");

  check(page.create_in(input, "input", section), "file input");
  check(page.set_attribute(input, "type", "file"), "file type");
  page.listen_bare(input, "change", [input](const page::Event&) {
    auto& p = page::bridge();
    const auto size = p.chosen_file_size(input);
    const std::string measured = "size " + text::format_int(static_cast<long long>(size.value_or(0)));
    if (!p.read_chosen_file(input, page::FileRead::text, 4096, [input, measured](const page::FileText& t) {
          auto& q = page::bridge();
          const std::string first = measured + ", text " + (t.ok ? t.text : "failed: " + t.error);
          // The same file again as a data URL; one more read aborted at once.
          const page::Id aborted = q.read_chosen_file(input, page::FileRead::data_url, 4096, [](const page::FileText&) {
            report("cranklet-selftest-aborted", "answered");
          });
          q.abort_read(aborted);
          q.read_chosen_file(input, page::FileRead::data_url, 4096, [first](const page::FileText& d) {
            report("cranklet-selftest-file", first + ", data " + (d.ok ? d.text : "failed: " + d.error));
          });
        }))
      report("cranklet-selftest-file", measured + ", refused");
  });
  report("cranklet-selftest", failures.empty() ? "sections " + out : "failed: " + failures);
}

// ?selftest=http: requests to the serving page's own origin (a redirect
// refused, and a same-origin request sent to another origin), reported
// together once all have answered, after the page's own reading of its
// address.
void selftest_http(ScreenHost& host) {
  http::Client* client = &host.http();
  const auto& bridge = page::bridge();
  const std::string origin = bridge.origin();
  constexpr std::size_t COUNT = 5;
  auto results = std::make_shared<std::vector<std::string>>(COUNT);
  auto left = std::make_shared<std::size_t>(COUNT);
  const std::string where = bridge.protocol() + " " + bridge.host_name() + " " + origin;
  auto answer = [results, left, where](std::size_t slot, bool detail) {
    return [results, left, slot, detail, where](const http::Response& r) {
      // A refusal's text is the browser's own; only that it failed is told.
      (*results)[slot] = r.ok ? text::format_int(r.status) + ":" + r.body : detail ? r.error : "failed";
      if (--*left > 0) return;
      std::string all = "http " + where;
      for (const auto& one : *results) all += " | " + one;
      report("cranklet-selftest", all);
    };
  };
  client->send({.url = origin + "/selftest-http"}, answer(0, true));
  client->send({.url = origin + "/selftest-big", .max_body_bytes = 1024}, answer(1, true));
  client->send({.url = origin + "/selftest-slow", .timeout_seconds = 0.2}, answer(2, true));
  client->send({.url = origin + "/selftest-redirect", .follow_redirects = false}, answer(3, false));
  // The same server under another name is another origin.
  const std::string other = "http://localhost" + origin.substr(origin.rfind(':')) + "/selftest-http";
  client->send({.url = other, .same_origin = true}, answer(4, false));
}

// ?selftest=tree: the visible control tree after every drawn frame that
// changed it, as JSON (name, text, rectangle in the page's points, visible,
// enabled), for the browser tests to find and press controls by.
void selftest_tree(ScreenHost& host) {
  auto shown = std::make_shared<std::string>();
  host.drawn.connect([&host, shown] {
    Json list = Json::array();
    struct Walk {
      static void run(const ui::Control& c, ScreenHost& h, Json& out) {
        if (!c.visible() || c.is_queued_for_free()) return;
        std::string text;
        bool enabled = true;
        if (const auto* b = dynamic_cast<const ui::Button*>(&c)) {
          text = b->text();
          enabled = !b->disabled();
        } else if (const auto* l = dynamic_cast<const ui::Label*>(&c)) {
          text = l->text();
        } else if (const auto* e = dynamic_cast<const ui::EditControl*>(&c)) {
          text = e->text();
          enabled = e->editable;
        }
        const std::string name = c.accessible_name();
        if (!name.empty() || !text.empty()) {
          const auto r = c.global_rect();
          const auto a = h.to_window(r.position());
          const auto b = h.to_window(r.position() + r.size());
          Json entry = {{"name", name},
                        {"text", text},
                        {"rect", {a.x, a.y, b.x - a.x, b.y - a.y}},
                        {"visible", true},
                        {"enabled", enabled}};
          // A field tells whether it draws size handles: they are pictures,
          // not controls, and a finger is offered none.
          if (const auto* f = dynamic_cast<const FieldPicture*>(&c); f && f->viewport() && f->viewport()->board())
            entry["size_handles"] = f->viewport()->board()->shows_size_handles();
          out.push_back(std::move(entry));
        }
        for (std::size_t i = 0; i < c.child_count(); ++i) run(*c.child(i), h, out);
      }
    };
    Walk::run(host.tree().root(), host, list);
    std::string text = list.dump();
    if (text == *shown) return;
    *shown = std::move(text);
    report("cranklet-selftest-tree", *shown);
    page::bridge().set_style("cranklet-selftest-tree", "display", "none");
  });
}

// ?selftest=project: the workshop's client of the local project service, in
// the page the service served: discovery, then level 11 read and saved back
// with a new title. Served from anywhere else it finds nothing and says so
// by saying nothing.
void selftest_project(ScreenHost& host) {
  static std::unique_ptr<LocalProjectApi> api;
  api = std::make_unique<LocalProjectApi>(host.http(), page::bridge());
  api->connected.connect([] {
    report("cranklet-selftest-project", "connected");
    api->request("/documents/levels/11", "GET", "", "", [](int status, const Json& opened) {
      LevelResult level = LevelData::parse(json::string_or(opened, "source", ""));
      if (status != 200 || !level.ok)
        return report("cranklet-selftest-project", "open " + text::format_int(status) + " " + LocalProjectApi::reply_error(opened));
      level.level.data["title"] = "Сохранено из браузера";
      api->request("/documents/levels/11", "PUT", LevelData::dump(level.level) + "\n",
                   json::string_or(opened, "revision", ""), [](int saved, const Json& reply) {
                     report("cranklet-selftest-project", "saved " + text::format_int(saved) + " " +
                                                             json::string_or(reply, "path", LocalProjectApi::reply_error(reply)));
                   });
    });
  });
  api->discover();
}

}  // namespace

void prepare_page() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas"); }

void prepare_user_storage(std::function<void()> then) {
  std::string error;
  const auto dir = sdl::user_data_dir(&error);
  if (dir.empty()) {
    log_error(error);
    then();
    return;
  }
  storage::mount(dir, [then = std::move(then)](files::Status s) {
    // Without the store the game still runs; its saves just do not outlive
    // the page, which the player is told by the log.
    if (!s) log_error(s.error);
    then();
  });
}

void on_screen_started(ScreenHost& host) {
  App& app = host.app();
  page::bridge().on_back([] {
    for (auto type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDLK_AC_BACK;
      e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
      SDL_PushEvent(&e);
    }
  });

  // The screen started at the end of a frame, before its drawing: the next
  // frame the host draws is the started screen's.
  auto marked = std::make_shared<Connection>();
  *marked = host.drawn.connect([&host, marked] {
    marked->disconnect();
    const auto pixels = host.view().pixels;
    const auto points = host.window_points();
    cranklet_js_first_frame(int(pixels.x), int(pixels.y), int(points.x), int(points.y));
  });

  const auto selftest = page::bridge().query_value("selftest");
  if (selftest.empty()) return;
  // What the screen shows, for the page's checks: one line per visible
  // named control with its rectangle in CSS pixels, written when it changes.
  auto shown = std::make_shared<std::string>();
  host.drawn.connect([&host, shown] {
    std::string lines;
    struct Walk {
      static void run(const ui::Control& c, ScreenHost& h, std::string& out) {
        if (!c.visible() || c.is_queued_for_free()) return;
        if (const auto name = c.accessible_name(); !name.empty()) {
          const auto r = c.global_rect();
          const auto a = h.to_window(r.position());
          const auto b = h.to_window(r.position() + r.size());
          out += name + "|" + text::format_number(a.x) + "," + text::format_number(a.y) + "," +
                 text::format_number(b.x - a.x) + "," + text::format_number(b.y - a.y) + "\n";
        }
        for (std::size_t i = 0; i < c.child_count(); ++i) run(*c.child(i), h, out);
      }
    };
    Walk::run(host.tree().root(), host, lines);
    if (lines == *shown) return;
    *shown = lines;
    report("cranklet-selftest-controls", lines);
  });
  app.add_event_listener([](const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) report("cranklet-selftest-tap", text::fill("finger %s %s", {text::format_number(e.tfinger.x), text::format_number(e.tfinger.y)}));
    if (e.type == SDL_MOUSEBUTTONDOWN) report("cranklet-selftest-click", text::fill("mouse %s %s", {text::format_int(e.button.x), text::format_int(e.button.y)}));
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_AC_BACK) report("cranklet-selftest-back", "back");
    else if (e.type == SDL_KEYDOWN) report("cranklet-selftest-key", std::string("key ") + SDL_GetKeyName(e.key.keysym.sym));
  });
  if (selftest == "tree") selftest_tree(host);
  if (selftest == "persist") selftest_persist();
  if (selftest == "bridge") selftest_bridge();
  if (selftest == "sections") selftest_sections();
  if (selftest == "http") selftest_http(host);
  if (selftest == "project") selftest_project(host);
}

#endif

}  // namespace cranklet
