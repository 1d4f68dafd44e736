/*
 * Sends HTTP requests to a running project service and checks the replies together with the files
 * they leave on disk. A request made by good() is acceptable as it stands, and the tests alter
 * single fields of it to see what is refused. Documents are saved against the revision of an
 * earlier read, and a successful save returns the next revision. A package build goes on in the
 * background after its POST, so settle() polls its state before the tests look at the package and
 * the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "tools/project_service/apk_build.hpp"
#include "tools/project_service/service_fixture.hpp"

namespace cranklet::testing {
namespace {

using project_service::max_document_bytes;

// The number in the route and the file name below belong together; changing one means changing the
// other.
constexpr const char* LEVEL = "/__project/documents/levels/11";
// Relative to the project folder. The same path also exists under the source root, where
// edited_level() reads it.
constexpr const char* LEVEL_FILE = "content/journey/11.json";

// The revision the service gives for a document, read through it.
std::string revision_of(const ServiceFixture& s, const std::string& target) {
  // A failed read is not reported here, so the refusal test checks the length of the revision
  // before it builds on it.
  const RawReply got = s.send(s.good("GET", target));
  return json::string_or(got.json, "revision", "");
}

// The canonical text of the packaged level 11 with another title, as the
// workshop sends it.
std::string edited_level(const std::string& title) {
  // Reads the level from the source tree and not from the fixture's project, so the text does not
  // depend on what a test has saved before.
  LevelResult level = LevelData::parse(files::read(std::string(CRANKLET_SOURCE_ROOT) + "/" + LEVEL_FILE).data);
  level.level.data["title"] = title;
  // The line break is part of the document: saved files are compared with this text byte for byte.
  return LevelData::dump(level.level) + "\n";
}

// Without these headers a browser does not let a page of another origin read the reply. Header
// names are matched in lower case, as in the other header lookups here.
void expect_no_cors(const RawReply& r, const std::string& what) {
  for (const auto& [name, value] : r.headers) EXPECT_FALSE(name.starts_with("access-control-")) << what << ": " << name;
}

TEST(ProjectService, DiscoveryGivesAFreshTokenOfSixtyFourHexDigits) {
  // Both services are alive at once, so their tokens can be compared directly.
  ServiceFixture a;
  ServiceFixture b;
  ASSERT_EQ(a.token().size(), 64u);
  EXPECT_EQ(a.token().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a.token(), b.token());  // new at each start
  const RawReply again = a.send(a.good("GET", "/__project"));
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.headers.at("x-content-type-options"), "nosniff");
  EXPECT_EQ(again.headers.at("cache-control"), "no-store");
  expect_no_cors(again, "discovery");
  // A page of another origin cannot take it; nor a write to it.
  Call foreign = a.good("GET", "/__project");
  // Nothing but the origin differs from the call that succeeded above, so the refusal must come
  // from it.
  foreign.origin = "http://evil.example";
  EXPECT_EQ(a.send(foreign).status, 403);
  // Origin and token are as good() sets them; the method alone is wrong, hence 405 and not 403.
  Call post = a.good("POST", "/__project");
  EXPECT_EQ(a.send(post).status, 405);
}

// Every refusal: its status, an "error" that names what was wrong, and no
// file of the project or the web folder changed.
TEST(ProjectService, RefusesBadRequestsAndChangesNothing) {
  ServiceFixture s;
  ASSERT_EQ(s.token().size(), 64u);
  const std::string revision = revision_of(s, LEVEL);
  ASSERT_EQ(revision.size(), 64u);
  const std::string valid = edited_level("Чужая правка");
  // Makes a PUT that would succeed on the level as it is: current revision and valid body. Each
  // case then spoils one thing, so the status tells which check refused it. As no case may change
  // the file, one revision serves for the whole table.
  const auto put = [&](std::string target = LEVEL) {
    Call c = s.good("PUT", std::move(target));
    c.if_match = revision;
    c.body = valid;
    return c;
  };
  std::string changed = s.token();
  // Swaps one character for another hex digit, whatever it was, so the length stays 64 and only
  // the comparison of the contents can refuse it.
  changed[17] = changed[17] == 'a' ? 'b' : 'a';
  // The neighbouring port; 65535 wraps to 1, because 65536 is not a port number.
  const std::string other_port = "127.0.0.1:" + std::to_string(s.port() == 65535 ? 1 : s.port() + 1);

  struct Case {
    const char* name;
    Call call;
    int status;
    const char* error_part;  // a piece of the "error" text
  };
  // Takes the call by value and returns the changed copy, so an entry can be written as one
  // expression.
  const auto with = [](Call c, auto change) {
    change(c);
    return c;
  };
  // The cases cover the checks on host, origin, token, route, method, type, size, revision and
  // content. Level numbers run from 1 to 200 in plain decimal form, so 0, 201, 007 and +5 name no
  // document. The case over the size limit only declares its length; its body is the ordinary one.
  const std::vector<Case> cases = {
      {"Host localhost", with(put(), [&](Call& c) { c.host = "localhost:" + std::to_string(s.port()); }), 403, "Host"},
      {"Host evil.example", with(put(), [&](Call& c) { c.host = "evil.example:" + std::to_string(s.port()); }), 403,
       "Host"},
      {"Host of another port", with(put(), [&](Call& c) { c.host = other_port; }), 403, "Host"},
      {"no Host", with(put(), [](Call& c) { c.host.reset(); }), 403, "Host"},
      {"no Host on a read", with(s.good("GET", LEVEL), [](Call& c) { c.host.reset(); }), 403, "Host"},
      {"Origin evil.example", with(put(), [](Call& c) { c.origin = "http://evil.example"; }), 403, "источник"},
      {"Origin null", with(put(), [](Call& c) { c.origin = "null"; }), 403, "источник"},
      {"Origin of another port", with(put(), [&](Call& c) { c.origin = "http://" + other_port; }), 403, "источник"},
      {"no Origin on PUT", with(put(), [](Call& c) { c.origin.reset(); }), 403, "Origin"},
      {"no Origin on POST", with(s.good("POST", "/__project/apk"), [](Call& c) { c.origin.reset(); }), 403, "Origin"},
      {"no token", with(put(), [](Call& c) { c.token.reset(); }), 403, "ключ"},
      {"token with one character changed", with(put(), [&](Call& c) { c.token = changed; }), 403, "ключ"},
      {"token of 63", with(put(), [&](Call& c) { c.token = s.token().substr(0, 63); }), 403, "ключ"},
      {"token of 65", with(put(), [&](Call& c) { c.token = s.token() + "0"; }), 403, "ключ"},
      {"no token on a read", with(s.good("GET", LEVEL), [](Call& c) { c.token.reset(); }), 403, "ключ"},
      {"path with ../", put("/__project/documents/../content/journey/11.json"), 404, "документа"},
      {"path with %2e%2e%2f", put("/__project/documents/levels/%2e%2e%2f11"), 404, "документа"},
      {"level 0", put("/__project/documents/levels/0"), 404, "документа"},
      {"level 201", put("/__project/documents/levels/201"), 404, "документа"},
      {"level 007", put("/__project/documents/levels/007"), 404, "документа"},
      {"level 1/", put("/__project/documents/levels/1/"), 404, "документа"},
      {"level +5", put("/__project/documents/levels/+5"), 404, "документа"},
      {"level 11 with a query", put("/__project/documents/levels/11?x=1"), 404, "документа"},
      {"body over the limit", with(put(), [](Call& c) { c.declared_length = max_document_bytes() + 1; }), 413,
       "большой"},
      {"stale If-Match", with(put(), [](Call& c) { c.if_match = std::string(64, '0'); }), 409, "изменился"},
      {"no If-Match", with(put(), [](Call& c) { c.if_match.reset(); }), 428, "If-Match"},
      {"invalid level", with(put(), [](Call& c) { c.body = "{\"format\": \"cranklet.level\"}\n"; }), 422, ""},
      {"not JSON", with(put(), [](Call& c) { c.body = "{"; }), 422, "JSON"},
      {"level sent as a story", with(put("/__project/documents/entry-story"), [&](Call& c) {
         // The story has a revision of its own. With the level's revision the request would end as
         // a conflict, 409, before its content is judged.
         c.if_match = revision_of(s, "/__project/documents/entry-story");
       }), 422, ""},
      {"text/plain", with(put(), [](Call& c) { c.type = "text/plain"; }), 415, "application/json"},
      {"no type", with(put(), [](Call& c) { c.type.reset(); }), 415, "application/json"},
      {"DELETE a document", s.good("DELETE", LEVEL), 405, "GET"},
      {"POST to a document", with(put(), [](Call& c) { c.method = "POST"; }), 405, "GET"},
      {"PUT to /apk", with(put("/__project/apk"), [](Call&) {}), 405, "POST"},
      {"unknown route", s.good("GET", "/__project/documents"), 404, "документа"},
      {"PUT of a static file", with(put("/cranklet.html"), [](Call&) {}), 405, "читать"},
      {"/../ for files", s.good("GET", "/../secret.txt"), 404, "файла"},
      {"%2e%2e for files", s.good("GET", "/%2e%2e/secret.txt"), 404, "файла"},
      {"a link out of the web folder", s.good("GET", "/leak.txt"), 404, "файла"},
      {"a folder", s.good("GET", "/sub/"), 404, "файла"},
      {"a folder without slash", s.good("GET", "/sub"), 404, "файла"},
  };
  // Taken when the table is complete, since building it already sends a read to the service.
  const auto before = s.snapshot();
  for (const Case& c : cases) {
    const RawReply r = s.send(c.call);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    EXPECT_FALSE(r.error().empty()) << c.name << ": " << r.body;
    EXPECT_NE(r.error().find(c.error_part), std::string::npos) << c.name << ": " << r.error();
    expect_no_cors(r, c.name);
    // Compared after each request and not once at the end, so a changed file is reported under the
    // case that changed it.
    EXPECT_EQ(s.snapshot(), before) << c.name;
  }
  // The invalid level's message is the level reader's own.
  Call invalid = put();
  // The revision in put() is still current because no case above changed the file, so the request
  // gets as far as the level reader.
  invalid.body = "{\"format\": \"cranklet.level\"}\n";
  EXPECT_EQ(s.send(invalid).error(), LevelData::parse(invalid.body).error);
  // The web build's own files are there.
  const RawReply page = s.send(s.good("GET", "/"));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html><title>workshop</title>");
  EXPECT_EQ(s.send(s.good("GET", "/sub/page.js")).headers.at("content-type"), "text/javascript; charset=utf-8");
  // HEAD answers with the status of a GET but carries no body.
  const RawReply head = s.send(s.good("HEAD", "/sub/page.js"));
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.empty());
}

TEST(ProjectService, ReadsAndWritesDocumentsByRevision) {
  ServiceFixture s;
  const RawReply first = s.send(s.good("GET", LEVEL));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(json::string_or(first.json, "source", ""), s.read(LEVEL_FILE));
  EXPECT_EQ(json::string_or(first.json, "path", ""), LEVEL_FILE);
  const std::string revision = json::string_or(first.json, "revision", "");
  // The revision is the SHA-256 of the file itself, so a client's copy and the file on disk can be
  // compared without any stored counter.
  EXPECT_EQ(revision, project_service::file_sha256(s.project().file(LEVEL_FILE)));

  Call save = s.good("PUT", LEVEL);
  save.if_match = revision;
  save.body = edited_level("Новое имя");
  const RawReply saved = s.send(save);
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(s.read(LEVEL_FILE), save.body);  // the text as sent, line break and all
  const std::string next = json::string_or(saved.json, "revision", "");
  EXPECT_EQ(next, project_service::file_sha256(s.project().file(LEVEL_FILE)));
  EXPECT_EQ(json::string_or(saved.json, "path", ""), LEVEL_FILE);
  // A fresh read has to agree with the revision returned by the save; a client can therefore go on
  // saving without reading again.
  EXPECT_EQ(revision_of(s, LEVEL), next);
  // The old revision is stale now.
  EXPECT_EQ(s.send(save).status, 409);

  // The numbers map to their folders.
  EXPECT_EQ(json::string_or(s.send(s.good("GET", "/__project/documents/levels/1")).json, "path", ""),
            "content/tutorial/01.json");
  // Numbers below ten are padded to two digits, as in 01.json above, while 200 is used as it is.
  EXPECT_EQ(json::string_or(s.send(s.good("GET", "/__project/documents/levels/200")).json, "path", ""),
            "content/journey/200.json");
  // Level 12 is a valid number whose file is absent from the fixture's project. The status is the
  // same as for a bad route, but the error names the expected file.
  const RawReply absent = s.send(s.good("GET", "/__project/documents/levels/12"));
  EXPECT_EQ(absent.status, 404);
  EXPECT_NE(absent.error().find("content/journey/12.json"), std::string::npos);

  // The entry story goes through the story reader.
  const RawReply story = s.send(s.good("GET", "/__project/documents/entry-story"));
  ASSERT_EQ(story.status, 200);
  Call story_save = s.good("PUT", "/__project/documents/entry-story");
  story_save.if_match = json::string_or(story.json, "revision", "");
  // Sends back the text just read, which shows that the story reader accepts the document the
  // service itself hands out.
  story_save.body = json::string_or(story.json, "source", "");
  EXPECT_EQ(s.send(story_save).status, 200);
}

TEST(ProjectService, TwoSavesOnOneRevisionOneWins) {
  ServiceFixture s;
  const std::string revision = revision_of(s, LEVEL);
  Call a = s.good("PUT", LEVEL);
  a.if_match = revision;
  a.body = edited_level("Первая правка");
  // Copied after the revision was set, so both saves claim to follow the same state of the file.
  Call b = a;
  b.body = edited_level("Вторая правка");
  // Each thread writes only its own reply, and both are joined before the replies are read, so no
  // lock is needed here.
  RawReply ra, rb;
  std::thread ta([&] { ra = s.send(a); });
  std::thread tb([&] { rb = s.send(b); });
  ta.join();
  tb.join();
  // The smaller and the larger status are checked because either thread may come first. Together
  // the two assertions leave exactly one 200, which the choice of the winner below depends on.
  ASSERT_EQ(std::min(ra.status, rb.status), 200) << ra.body << rb.body;
  ASSERT_EQ(std::max(ra.status, rb.status), 409) << ra.body << rb.body;
  const Call& winner = ra.status == 200 ? a : b;
  // The file must equal one whole body: neither a mix of the two nor the text that was refused.
  EXPECT_EQ(s.read(LEVEL_FILE), winner.body);
}

// Polls "/apk" until the state is no longer "running" (bounded).
RawReply settle(const ServiceFixture& s) {
  RawReply r;
  // Waits at most 1000 times 10 ms, about ten seconds plus the requests. If the build is still
  // going then, the last reply says "running" and the caller's check of the state fails.
  for (int i = 0; i < 1000; ++i) {
    r = s.send(s.good("GET", "/__project/apk"));
    if (json::string_or(r.json, "state", "") != "running") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return r;
}

TEST(ProjectService, BuildsThePackageWithTheConfiguredCommand) {
  TempDir tools;
  // The script waits for this file, which keeps the build running while the second POST and the
  // state request are sent. After 500 rounds of 0.01 s, about five seconds, it goes on without it,
  // so a test that stops early leaves no script waiting forever.
  const std::string release = tools.file("release");
  // Every run of the script appends a line here, so the file shows how many builds were really
  // started.
  const std::string runs = tools.file("runs");
  // Builds "APK" into its second argument once allowed to go on; with a
  // "fail" file beside it, it fails instead.
  const std::string command = write_script(tools, "build.sh",
                                           "echo \"run $1\" >> '" + runs + "'\n"
                                           "env\n"
                                           "i=0; while [ ! -e '" + release + "' ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done\n"
                                           "if [ -e '" + tools.file("fail") + "' ]; then echo broken >&2; exit 3; fi\n"
                                           "echo built; printf APK > \"$2\"\n");
  ServiceFixture s(command);
  // The whole object is compared, so before the first build the reply holds a state and nothing
  // else, neither a path nor an error.
  EXPECT_EQ(s.send(s.good("GET", "/__project/apk")).json, Json({{"state", "idle"}}));

  const RawReply started = s.send(s.good("POST", "/__project/apk"));
  // 202 says that the build was accepted, not that it is finished; the result comes from polling.
  EXPECT_EQ(started.status, 202) << started.body;
  // A second start while one runs starts nothing.
  const RawReply again = s.send(s.good("POST", "/__project/apk"));
  EXPECT_EQ(again.status, 409);
  EXPECT_NE(again.error().find("уже идёт"), std::string::npos);
  EXPECT_EQ(json::string_or(s.send(s.good("GET", "/__project/apk")).json, "state", ""), "running");
  // Lets the script go on. It tests only that the file exists, so the content does not matter.
  files::write_atomic(release, "");
  const RawReply done = settle(s);
  EXPECT_EQ(json::string_or(done.json, "state", ""), "done") << done.body;
  EXPECT_EQ(json::string_or(done.json, "path", ""), project_service::ApkBuild::PACKAGE);
  EXPECT_EQ(json::string_or(done.json, "sha256", ""), "10afe906c21b884d05e639938df0779bf1bb5c0c68bcf34b1c2c1fc84e65bc85");  // SHA-256 of "APK"
  EXPECT_EQ(s.read(project_service::ApkBuild::PACKAGE), "APK");
  EXPECT_EQ(json::string_or(done.json, "log", ""), project_service::ApkBuild::LOG);
  // The log holds the script's output, including its environment, which it prints with env. The
  // token check further down depends on that line of the script.
  const std::string log = s.read(project_service::ApkBuild::LOG);
  EXPECT_NE(log.find("built"), std::string::npos);
  EXPECT_EQ(files::read(runs).data, "run " + s.project().path() + "\n");  // once, with the project folder
  EXPECT_EQ(log.find(s.token()), std::string::npos);  // the environment holds no token

  // A failing build keeps the good package and says where it lies.
  files::write_atomic(tools.file("fail"), "");
  // The release file still exists, so this build does not wait. It finds the "fail" file and exits
  // with 3 before it would write the package.
  ASSERT_EQ(s.send(s.good("POST", "/__project/apk")).status, 202);
  const RawReply failed = settle(s);
  EXPECT_EQ(json::string_or(failed.json, "state", ""), "failed") << failed.body;
  EXPECT_NE(json::string_or(failed.json, "error", "").find("кодом 3"), std::string::npos) << failed.body;
  EXPECT_EQ(json::string_or(failed.json, "log", ""), project_service::ApkBuild::LOG);
  // "broken" is written to the error stream, so this shows that the log collects that stream as
  // well as the normal output.
  EXPECT_NE(s.read(project_service::ApkBuild::LOG).find("broken"), std::string::npos);
  ASSERT_TRUE(json::has_object(failed.json, "previous")) << failed.body;
  // The hash is the one from the successful build, so the reply describes the package that still
  // lies there and not the failed attempt.
  EXPECT_EQ(failed.json["previous"], Json({{"path", project_service::ApkBuild::PACKAGE},
                                           {"sha256", json::string_or(done.json, "sha256", "")}}));
  EXPECT_EQ(s.read(project_service::ApkBuild::PACKAGE), "APK");

  // Nothing the service wrote holds the token.
  for (const auto& [path, bytes] : s.snapshot()) EXPECT_EQ(bytes.find(s.token()), std::string::npos) << path;
}

TEST(ProjectService, BuildRefusalsAndCommandFailures) {
  {
    // A service without a build command still starts and answers; only the request to build is
    // refused, with the option that would supply the command.
    ServiceFixture s;
    const RawReply r = s.send(s.good("POST", "/__project/apk"));
    EXPECT_EQ(r.status, 503);
    EXPECT_NE(r.error().find("--apk-command"), std::string::npos);
  }
  TempDir tools;
  // An exit code of 0 is not enough for success, since the package must exist too. In the second
  // script the shell kills itself, so there is a signal to report and no exit code.
  const struct {
    const char* name;
    std::string script;
    const char* error_part;
  } cases[] = {
      {"exits 0 without a package", "echo nothing\n", "не создала файл"},
      {"killed", "kill -9 $$\n", "сигналом 9"},
  };
  for (const auto& c : cases) {
    // Each round writes the script anew and starts a new service. Neither script creates a
    // package, so no earlier one can be reported.
    ServiceFixture s(write_script(tools, "cmd.sh", c.script));
    ASSERT_EQ(s.send(s.good("POST", "/__project/apk")).status, 202) << c.name;
    const RawReply r = settle(s);
    EXPECT_EQ(json::string_or(r.json, "state", ""), "failed") << c.name;
    EXPECT_NE(json::string_or(r.json, "error", "").find(c.error_part), std::string::npos) << c.name << r.body;
    EXPECT_FALSE(json::has_object(r.json, "previous")) << c.name;  // no good package yet
  }
}

// The packaging script of the repository, run by the service where the
// Android tools are missing: the build fails and its log names them.
TEST(ProjectService, TheAndroidScriptNamesWhatIsMissing) {
  ::unsetenv("ANDROID_NDK_HOME");
  ::unsetenv("ANDROID_SDK_ROOT");
  // Both variables are removed from this process before the service runs the script, so a machine
  // that has the Android tools set up gives the same failure. They stay unset for tests that run
  // later in the process.
  ServiceFixture s(std::string(CRANKLET_SOURCE_ROOT) + "/tools/android/build-apk.sh");
  ASSERT_EQ(s.send(s.good("POST", "/__project/apk")).status, 202);
  const RawReply r = settle(s);
  EXPECT_EQ(json::string_or(r.json, "state", ""), "failed") << r.body;
  const std::string log = s.read(project_service::ApkBuild::LOG);
  // Both names must be in the log of this one build, so the script may not stop at the first
  // missing variable.
  EXPECT_NE(log.find("ANDROID_NDK_HOME"), std::string::npos) << log;
  EXPECT_NE(log.find("ANDROID_SDK_ROOT"), std::string::npos) << log;
}

TEST(ProjectService, RefusesToStartWithoutItsFolders) {
  TempDir empty;
  project_service::Options options;
  // Port 0 asks the system for a free port, so these attempts cannot fail over a port that is
  // already in use.
  options.port = 0;
  options.project_dir = empty.path();
  options.web_dir = empty.path();
  std::string error;
  EXPECT_FALSE(project_service::Service::open(options, error));
  EXPECT_NE(error.find("entry-story.json"), std::string::npos) << error;
  // The options carry over from step to step: each attempt corrects the setting refused before and
  // brings in one new fault, so the error can be tied to a single option.
  options.project_dir = CRANKLET_SOURCE_ROOT;
  options.web_dir = empty.file("missing");
  EXPECT_FALSE(project_service::Service::open(options, error));
  EXPECT_NE(error.find("--web"), std::string::npos) << error;
  options.web_dir = empty.path();
  options.apk_command = empty.path();  // a folder, not a program
  EXPECT_FALSE(project_service::Service::open(options, error));
  EXPECT_NE(error.find("--apk-command"), std::string::npos) << error;
}

}  // namespace
}  // namespace cranklet::testing
