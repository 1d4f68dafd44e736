// Durable storage and the page bridge as the desktop build has them; the web
// forms are proven in a real browser by tests/web.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/page_bridge.hpp"
#include "platform/settings.hpp"
#include "platform/storage.hpp"
#include "temp_dir.hpp"

namespace cranklet {
namespace {

// On the desktop both mount and save call back before they return, which is why the results can be
// checked on the very next line without waiting.
TEST(Storage, SaveReportsOnceAfterTheWriteLanded) {
  testing::TempDir dir;
  // The optional separates a callback that never ran from one that reported a failure.
  std::optional<files::Status> mounted;
  storage::mount(dir.file("user"), [&](files::Status s) { mounted = s; });
  ASSERT_TRUE(mounted && mounted->ok) << (mounted ? mounted->error : "no callback");
  // The temporary folder starts empty, so mount itself must have created this one; the save below
  // writes into it.
  EXPECT_TRUE(files::is_directory(dir.file("user")));

  int calls = 0;
  // Starts as a failure, so an ok result can only have been set by the callback.
  files::Status result = files::Status::failure("unset");
  storage::save(dir.file("user/save.json"), "{\"a\":1}", [&](files::Status s) {
    ++calls;
    result = s;
    // Done means the content is readable in its place.
    EXPECT_EQ(files::read(dir.file("user/save.json")).data, "{\"a\":1}");
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result.ok) << result.error;
  // With the write already finished there is nothing left to flush, and the call reports that as
  // false.
  EXPECT_FALSE(storage::flush_pending());
}

TEST(Storage, AFailedWriteIsReportedNotFlushed) {
  testing::TempDir dir;
  ASSERT_TRUE(files::write_atomic(dir.file("save.json"), "old"));
  int calls = 0;
  files::Status result;
  {
    // The rename is the step that puts new content in place. Failing there must leave "old"
    // readable under the name, which the last check confirms.
    files::FaultInjection fault(files::Step::rename);
    storage::save(dir.file("save.json"), "new", [&](files::Status s) {
      ++calls;
      result = s;
    });
  }
  // A failure uses the same callback as a success, once and before save returns, so a caller needs
  // only one path for both.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(files::read(dir.file("save.json")).data, "old");
}

TEST(PageBridge, DesktopSaysNotAvailable) {
  auto& b = page::bridge();
  EXPECT_FALSE(b.available());
  // The braced list makes all the calls first and then checks their results. Each must fail with
  // the same NOT_AVAILABLE text, so callers can compare against one constant.
  for (auto s : {b.create("cranklet-x", "div"), b.set_style("cranklet-x", "color", "red"),
                 b.set_text("cranklet-x", "t"), b.set_attribute("cranklet-x", "title", "t"), b.remove("cranklet-x"),
                 b.download("a.json", "application/json", "{}"),
                 b.choose_file(".json", 1024, [](const page::ChosenFile&) {}),
                 b.install_style("cranklet-x-style", "#cranklet-x { color: red; }")}) {
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, page::NOT_AVAILABLE);
  }
  // A listener that was not installed is reported as 0, since this call returns a handle and has
  // no status to carry an error.
  EXPECT_EQ(b.listen("cranklet-x", "click", [](const page::Event&) {}), 0u);
  // The clipboard answers through its callback even when it is unavailable; a caller waiting for
  // the answer would otherwise wait forever.
  std::optional<files::Status> clip;
  b.write_clipboard("t", [&](files::Status s) { clip = s; });
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->ok);
  // These queries return plain text with no status, so an empty string is the only sign that there
  // is no page.
  EXPECT_EQ(b.location(), "");
  EXPECT_EQ(b.protocol(), "");
  EXPECT_EQ(b.host_name(), "");
  EXPECT_EQ(b.origin(), "");
  EXPECT_EQ(b.pointer_type(), "");
  EXPECT_EQ(b.query_value("selftest"), "");
}

TEST(PageBridge, DesktopHasNoSectionsCanvasOrFileInputs) {
  auto& b = page::bridge();
  // Filled beforehand to show that a refused read_value leaves the caller's string alone instead
  // of clearing it.
  std::string out = "kept";
  for (auto s : {b.create_in("cranklet-x", "section", ""), b.set_shown("cranklet-x", true),
                 b.remove_attribute("cranklet-x", "readonly"), b.set_value("cranklet-x", "v"),
                 b.read_value("cranklet-x", 10, out), b.focus("cranklet-x"), b.set_selection("cranklet-x", 0, 1),
                 b.replace_range("cranklet-x", 0, 1, "t"), b.open_modal("cranklet-x"), b.close_modal("cranklet-x"),
                 b.focus_canvas()}) {
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, page::NOT_AVAILABLE);
  }
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(b.value_length("cranklet-x"));
  EXPECT_FALSE(b.selection("cranklet-x"));
  EXPECT_FALSE(b.canvas_rect());
  EXPECT_FALSE(b.chosen_file_size("cranklet-x"));
  EXPECT_EQ(b.focused_element(), "");
  EXPECT_FALSE(b.focus_within("cranklet-x"));
  EXPECT_EQ(b.listen_bare("cranklet-x", "click", [](const page::Event&) {}), 0u);
  EXPECT_EQ(b.listen_keys("cranklet-x", {"Escape"}, [](const page::Event&) {}), 0u);
  // A refused read returns 0 and must not call back, unlike the clipboard, so the caller has to
  // check the returned handle.
  bool answered = false;
  EXPECT_EQ(b.read_chosen_file("cranklet-x", page::FileRead::text, 10, [&](const page::FileText&) { answered = true; }),
            0u);
  // 0 is what a refused read hands out, so passing it back must be harmless and still must not
  // trigger the callback.
  b.abort_read(0);
  EXPECT_FALSE(answered);
}

TEST(PageBridge, IdsTagsAndAttributesOfOursOnly) {
  const struct {
    const char* id;
    bool ok;
  } ids[] = {{"cranklet-probe", true}, {"cranklet-a_1-B", true}, {"cranklet-", false},
             {"canvas", false},        {"cranklet-a b", false},  {"cranklet-a\"", false},
             {"xcranklet-a", false}};
  // An id is the prefix "cranklet-" at the very start plus at least one more character, with
  // letters, digits, "_" and "-" accepted. The bare prefix fails, and so does "xcranklet-a", where
  // the prefix is not at the start.
  for (const auto& c : ids) EXPECT_EQ(page::valid_element_id(c.id), c.ok) << c.id;

  for (auto tag : {"div", "button", "input", "textarea", "a"}) EXPECT_TRUE(page::tag_allowed(tag)) << tag;
  // The upper-case form must be refused too, because HTML tag names ignore case. The last entry is
  // a tag with an attribute attached, not a single name.
  for (auto tag : {"script", "SCRIPT", "iframe", "object", "embed", "base", "", "img onerror"})
    EXPECT_FALSE(page::tag_allowed(tag)) << tag;

  const struct {
    const char* name;
    const char* value;
    bool ok;
  } attrs[] = {{"title", "x", true},
               {"href", "https://example.org/a", true},
               {"type", "file", true},
               {"onclick", "alert(1)", false},
               {"ONLOAD", "x", false},
               {"href", "javascript:alert(1)", false},
               {"href", " JavaScript:alert(1)", false},
               {"href", "java\tscript:alert(1)", false},
               {"src", "data:text/html,<script>", false},
               {"src", "data:image/png;base64,iVBORw0KGgo=", true},
               {"SRC", "data:image/png;base64,iVBORw0KGgo=", true},
               {"src", "https://example.org/frame.png", false},
               {"src", "data:image/svg+xml;base64,PHN2Zz4=", false},
               {"src", "data:image/png;base64,AA\" onerror=\"x", false},
               {"srcset", "data:image/png;base64,AA 1x", false},
               {"id", "cranklet-other", false},
               {"bad name", "x", false}};
  // The verdict depends on name and value together: https is accepted in href but not in src,
  // where a base64 PNG passes and an SVG does not. Case, a leading space or a tab inside the
  // scheme must not change the answer, since browsers ignore them when reading a URL. The PNG
  // value with a quote in it fails because a quote is no base64 character.
  for (const auto& c : attrs) EXPECT_EQ(page::attribute_allowed(c.name, c.value), c.ok) << c.name << "=" << c.value;
}

// Style rules come only from text written into the program.
static_assert(std::is_convertible_v<const char (&)[4], page::ConstantText>);
// Each of these three types can hold text built at run time, so none may convert. A string literal
// still can, because its type is an array whose length is part of the type.
static_assert(!std::is_convertible_v<std::string, page::ConstantText>);
static_assert(!std::is_convertible_v<const char*, page::ConstantText>);
static_assert(!std::is_convertible_v<std::string_view, page::ConstantText>);

TEST(PageBridge, QueryParameters) {
  const struct {
    const char* url;
    const char* name;
    const char* value;
  } cases[] = {
      {"http://127.0.0.1:8000/cranklet.html?selftest=persist&step=read", "step", "read"},
      {"http://h/p?selftest=persist&step=read", "selftest", "persist"},
      {"http://h/p?a=%D0%B4%20x+y#step=frag", "a", "д x y"},
      {"http://h/p?a=1#b=2", "b", ""},
      {"http://h/p", "a", ""},
      {"http://h/p?flag&a=2", "flag", ""},
      {"http://h/p?a=%zz", "a", "%zz"},
  };
  // In the third case %D0%B4 decodes to one Cyrillic letter, %20 and "+" both become a space, and
  // the value stops at "#". A name found only after "#" counts as absent. An absent name and a
  // name without a value both give "", and "%zz" stays as written because it is not hexadecimal.
  for (const auto& c : cases) EXPECT_EQ(page::query_parameter(c.url, c.name), c.value) << c.url;
}

}  // namespace
}  // namespace cranklet

namespace cranklet {
namespace {

TEST(Storage, SettingsSaveReportsTheWriteAndItsFailure) {
  testing::TempDir dir;
  const auto path = dir.file("workshop-interface.cfg");
  SettingsFile s;
  s.set_bool("test", "keep_launch_open", true);
  // Collects one entry per callback, so the comparison below checks the number of reports and
  // their order as well as the outcomes.
  std::vector<bool> results;
  s.save(path, [&](files::Status st) { results.push_back(st.ok); });
  {
    files::FaultInjection fault(files::Step::write);
    s.save(path, [&](files::Status st) { results.push_back(st.ok); });
  }
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  // Both saves carry the same value, so this load does not tell old content from new; it checks
  // that the file is still whole and readable after the failed write.
  SettingsFile r;
  ASSERT_TRUE(r.load(path).ok);
  EXPECT_TRUE(r.get_bool("test", "keep_launch_open", false));
}

}  // namespace
}  // namespace cranklet
