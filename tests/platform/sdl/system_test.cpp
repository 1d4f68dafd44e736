/*
 * Checks the system helpers built on SDL: which links may be opened, where user data is kept, and
 * whether clipboard text comes back unchanged.
 */
#include "platform/sdl/system.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files.hpp"
#include "platform/sdl/app.hpp"
#include "platform/temp_dir.hpp"

namespace sdl = cranklet::sdl;

TEST(OpenUrl, OnlyWebLinksAreOpened) {
  // A link needs an http or https scheme, a host, no spaces or line breaks, and valid UTF-8: \xC3
  // must be followed by a byte from 80 to BF, and \x28 is not one.
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://t.me/cranklet", true},
      {"http://example.org/a?b=c#d", true},
      {"HTTPS://Example.org", true},
      {"https://пример.рф/путь", true},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"example.org", false},
      {"--help", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {" https://example.org", false},
      {"https://exa\xC3\x28mple.org", false},
      {"httpsx://example.org", false},
      {"https:/example.org", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sdl::url_can_open(c.url), c.ok) << c.url;
  EXPECT_FALSE(sdl::open_url("file:///etc/passwd"));
}

TEST(UserDir, OverrideIsUsedAndCreated) {
  cranklet::testing::TempDir tmp;
  const auto wanted = tmp.file("user/data");
  const char* old = std::getenv("CRANKLET_USER_DIR");
  // Copied before setenv can invalidate the pointer; after that, old only tells whether the
  // variable was set.
  const std::string saved = old ? old : "";
  ::setenv("CRANKLET_USER_DIR", wanted.c_str(), 1);
  std::string error;
  EXPECT_EQ(sdl::user_data_dir(&error), wanted) << error;
  EXPECT_TRUE(cranklet::files::is_directory(wanted));

  // A plain file stands where a folder is needed, so nothing can be created below it.
  ASSERT_TRUE(cranklet::files::write_atomic(tmp.file("blocked"), "x").ok);
  ::setenv("CRANKLET_USER_DIR", tmp.file("blocked/sub").c_str(), 1);
  EXPECT_EQ(sdl::user_data_dir(&error), "");
  EXPECT_FALSE(error.empty());
  if (old)
    ::setenv("CRANKLET_USER_DIR", saved.c_str(), 1);
  else
    ::unsetenv("CRANKLET_USER_DIR");
}

TEST(Clipboard, RoundTripsUnicodeText) {
  cranklet::App app;
  cranklet::AppOptions options;
  options.headless = true;
  // SDL's clipboard works only once its video part is running, which opening the app takes care
  // of.
  ASSERT_TRUE(app.open(options)) << app.error();
  EXPECT_TRUE(sdl::set_clipboard_text("код уровня: eyJhIjoxfQ=="));
  EXPECT_EQ(sdl::clipboard_text(), "код уровня: eyJhIjoxfQ==");
}
