/*
 * Exercises LocalProjectApi over real HTTP on the loopback address. One case goes through the
 * reference service and its documents, while the cases about headers, tokens and replies use
 * StandIn, whose route writes the answers and which records what it hears. The flow is the same
 * throughout: discover() fetches a token from /__project, drain() polls the client until nothing
 * is pending, and only then can request() send anything. Requests refused before sending are
 * checked without a drain, because their callback has to run inside the call.
 */
#include "workshop/local_project_api.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "model/level_data.hpp"
#include "platform/files.hpp"
#include "tools/project_service/service_fixture.hpp"
#include "workshop/page_at.hpp"

namespace cranklet {
namespace {

using testing::PageAt;
using testing::ServiceFixture;

PageAt served_by(int port) { return PageAt::served_by(port); }

// Gives up after 4000 rounds of 2 ms, about 8 seconds, so a reply that never comes fails the
// caller's next check instead of hanging the run.
void drain(http::Client& client) {
  for (int i = 0; i < 4000 && client.pending() > 0; ++i) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A status of -1 means that no callback came. It differs from 0, which the api itself gives for a
// request it couldn't send.
struct Answer {
  int status = -1;
  Json reply;
};

// Runs one request to its answer.
Answer ask(LocalProjectApi& api, http::Client& client, std::string_view path, std::string_view method,
           std::string_view source = "", std::string_view revision = "") {
  // Stays empty until the callback runs. If it never does, the check below reports the path and
  // the caller gets the -1 answer, so there is no read of an empty optional.
  std::optional<Answer> got;
  api.request(path, method, source, revision, [&](int status, const Json& reply) { got = Answer{status, reply}; });
  drain(client);
  EXPECT_TRUE(got) << path;
  return got.value_or(Answer{});
}

// A stand-in service on 127.0.0.1 whose answers a case writes, and which
// keeps the headers of every request it hears.
class StandIn {
 public:
  using Route = std::function<void(const httplib::Request&, httplib::Response&)>;
  explicit StandIn(Route route) : _route(std::move(route)) {
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Guards the list only. The route runs outside the lock and on a thread of the server, so
        // whatever it shares with the test needs its own protection.
        std::lock_guard lock(_mutex);
        _heard.push_back(req);
      }
      _route(req, res);
    };
    _server.Get(".*", handle);
    _server.Put(".*", handle);
    _server.Post(".*", handle);
    // The system picks a free port. Binding happens before the thread starts, so port() is right
    // as soon as the constructor returns.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Waits up to 2 seconds for the server to run, so that both the first request and the stop()
    // in the destructor meet a running server.
    for (int i = 0; i < 1000 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~StandIn() {
    // Makes the listening call return; without it join() would wait forever. The join in turn ends
    // the thread before the members it uses are destroyed.
    _server.stop();
    _thread.join();
  }
  int port() const { return _port; }
  std::vector<httplib::Request> heard() const {
    // Hands out a copy made under the lock, so a test can go through it while the server may still
    // be adding requests.
    std::lock_guard lock(_mutex);
    return _heard;
  }

 private:
  Route _route;
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::vector<httplib::Request> _heard;
};

// A stand-in whose discovery hands out `token` and whose other paths answer
// with `rest`.
StandIn::Route discovery_then(std::string token, StandIn::Route rest) {
  // Both arguments are moved into the returned function, which outlives this call and therefore
  // has to own them.
  return [token = std::move(token), rest = std::move(rest)](const httplib::Request& req, httplib::Response& res) {
    // Matches the whole path, so "/__project/apk" and the like go on to rest.
    if (req.path == "/__project") return res.set_content(Json{{"token", token}}.dump(), "application/json");
    rest(req, res);
  };
}

const std::string GOOD_TOKEN(64, 'k');

// Through the reference service: discovery, a read, a save and the next
// revision, as the workshop's tools use them.
TEST(LocalProjectApi, ReadsAndSavesThroughTheService) {
  ServiceFixture service;
  PageAt page = served_by(service.port());
  auto client = http::make_client();
  LocalProjectApi api(*client, page);
  EXPECT_FALSE(api.available());
  int connected = 0;
  api.connected.connect([&] { ++connected; });
  api.discover();
  drain(*client);
  ASSERT_TRUE(api.available());
  EXPECT_EQ(connected, 1);
  api.discover();  // once only
  // Read straight after the call and without a drain: zero pending means that the second
  // discover() started no request.
  EXPECT_EQ(client->pending(), 0u);

  const Answer opened = ask(api, *client, "/documents/levels/11", "GET");
  ASSERT_EQ(opened.status, 200) << opened.reply.dump();
  const std::string revision = json::string_or(opened.reply, "revision", "");
  LevelResult level = LevelData::parse(json::string_or(opened.reply, "source", ""));
  ASSERT_TRUE(level.ok) << level.error;
  // A changed title makes the saved text differ from the opened one, so the file on disk proves
  // the save and the first revision grows old.
  level.level.data["title"] = "Правка из мастерской";
  const std::string text = LevelData::dump(level.level) + "\n";

  const Answer saved = ask(api, *client, "/documents/levels/11", "PUT", text, revision);
  ASSERT_EQ(saved.status, 200) << saved.reply.dump();
  // Compared byte for byte, with the line break added above. The request names levels/11, while
  // the service keeps the document under content/journey.
  EXPECT_EQ(service.read("content/journey/11.json"), text);
  EXPECT_EQ(json::string_or(saved.reply, "path", ""), "content/journey/11.json");
  // The old revision is refused with the service's own text.
  const Answer stale = ask(api, *client, "/documents/levels/11", "PUT", text, revision);
  EXPECT_EQ(stale.status, 409);
  EXPECT_NE(LocalProjectApi::reply_error(stale.reply).find("изменился"), std::string::npos);
  // Without a revision the service asks for one.
  EXPECT_EQ(ask(api, *client, "/documents/levels/11", "PUT", text).status, 428);
  // The service answers 503 to this path here, and the api passes that status on as it came.
  EXPECT_EQ(ask(api, *client, "/apk", "POST", "{}").status, 503);
}

// Pages served from anywhere but http://127.0.0.1 send nothing at all.
TEST(LocalProjectApi, OnlyAPageOnTheLoopbackAddressLooks) {
  // Really listens on the port the pages name, so a request sent by mistake would be recorded, not
  // lost on a closed port.
  StandIn stand_in(discovery_then(GOOD_TOKEN, [](const httplib::Request&, httplib::Response&) {}));
  const std::string port = std::to_string(stand_in.port());
  const struct {
    const char* name;
    PageAt page;
  } cases[] = {
      {"https:", PageAt("https:", "127.0.0.1", "https://127.0.0.1:" + port)},
      {"localhost", PageAt("http:", "localhost", "http://localhost:" + port)},
      {"127.0.0.2", PageAt("http:", "127.0.0.2", "http://127.0.0.2:" + port)},
      {"a name ending in the address", PageAt("http:", "127.0.0.1.example", "http://127.0.0.1.example:" + port)},
      {"an origin unlike the host", PageAt("http:", "127.0.0.1", "http://127.0.0.1.evil.example:" + port)},
  };
  for (const auto& c : cases) {
    auto client = http::make_client();
    LocalProjectApi api(*client, c.page);
    api.discover();
    // Checked before the drain, which would otherwise hide a request that had been started and had
    // already ended.
    EXPECT_EQ(client->pending(), 0u) << c.name;
    drain(*client);
    EXPECT_FALSE(api.available()) << c.name;
    // A request of a client that found nothing fails at once.
    bool answered = false;
    api.request("/documents/levels/11", "GET", "", "", [&](int status, const Json& reply) {
      answered = true;
      EXPECT_EQ(status, 0);
      EXPECT_EQ(LocalProjectApi::reply_error(reply), LocalProjectApi::CONNECT_ERROR);
    });
    // There is no drain after request(), so this holds only if the callback ran before the call
    // returned.
    EXPECT_TRUE(answered) << c.name;
  }
  EXPECT_TRUE(stand_in.heard().empty());

  // The native build's page is no page.
  auto client = http::make_client();
  LocalProjectApi api(*client, page::bridge());
  api.discover();
  EXPECT_EQ(client->pending(), 0u);
}

TEST(LocalProjectApi, TakesOnlyATokenOfSixtyFourVisibleCharacters) {
  const struct {
    const char* name;
    std::string token;
    bool taken;
  } cases[] = {
      {"64 visible", GOOD_TOKEN, true},
      {"63", std::string(63, 'k'), false},
      {"65", std::string(65, 'k'), false},
      {"a space", std::string(32, 'k') + " " + std::string(31, 'k'), false},
      {"a line break", std::string(63, 'k') + "\n", false},
      {"64 bytes of 32 letters", [] {
         // Each letter takes two bytes in UTF-8, so 32 of them make 64 bytes. A check of the
         // length alone would let this token through.
         std::string s;
         for (int i = 0; i < 32; ++i) s += "ж";
         return s;
       }(), false},
  };
  for (const auto& c : cases) {
    // A new server and a new client for each token, since a client looks just once and the
    // server's token is fixed when it is made.
    StandIn stand_in(discovery_then(c.token, [](const httplib::Request&, httplib::Response&) {}));
    PageAt page = served_by(stand_in.port());
    auto client = http::make_client();
    LocalProjectApi api(*client, page);
    int connected = 0;
    api.connected.connect([&] { ++connected; });
    api.discover();
    drain(*client);
    EXPECT_EQ(api.available(), c.taken) << c.name;
    // The signal has to agree with available(): a refused token must not announce a connection.
    EXPECT_EQ(connected, c.taken ? 1 : 0) << c.name;
  }
  // A discovery that is not 200 leaves the client unavailable too.
  StandIn refusing([](const httplib::Request&, httplib::Response& res) {
    // The body carries a token that would be accepted, so the refusal can rest on the status
    // alone.
    res.status = 403;
    res.set_content(Json{{"token", GOOD_TOKEN}}.dump(), "application/json");
  });
  PageAt page = served_by(refusing.port());
  auto client = http::make_client();
  LocalProjectApi api(*client, page);
  api.discover();
  drain(*client);
  EXPECT_FALSE(api.available());
}

TEST(LocalProjectApi, SendsItsHeadersAndReadsEveryReplyAsAnObject) {
  // Atomic because the test's thread writes it while the server's threads read it.
  std::atomic<int> kind{0};
  StandIn stand_in(discovery_then(GOOD_TOKEN, [&](const httplib::Request&, httplib::Response& res) {
    switch (kind.load()) {
      case 0: return res.set_content("{\"revision\": \"r2\", \"path\": \"p\"}", "application/json");
      case 1: return res.set_content("", "application/json");
      case 2: return res.set_content("[1, 2]", "application/json");
      case 3: res.status = 500; return res.set_content("<html>oops</html>", "text/html");
      default: return res.set_content("{\"ok\": true}", "application/json");
    }
  }));
  PageAt page = served_by(stand_in.port());
  auto client = http::make_client();
  LocalProjectApi api(*client, page);
  api.discover();
  drain(*client);
  ASSERT_TRUE(api.available());

  const Answer saved = ask(api, *client, "/documents/levels/3", "PUT", "{\"a\": 1}\n", "r1");
  EXPECT_EQ(saved.status, 200);
  EXPECT_EQ(json::string_or(saved.reply, "revision", ""), "r2");
  ask(api, *client, "/documents/levels/3", "GET");
  const auto heard = stand_in.heard();
  // Discovery, the PUT and the GET, in that order; the indexes below depend on it.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FALSE(heard[0].has_header("X-Cranklet-Project"));  // discovery goes without
  EXPECT_EQ(heard[1].method, "PUT");
  EXPECT_EQ(heard[1].path, "/__project/documents/levels/3");
  EXPECT_EQ(heard[1].get_header_value("X-Cranklet-Project"), GOOD_TOKEN);
  EXPECT_EQ(heard[1].get_header_value("Content-Type"), "application/json");
  // The revision travels in this header exactly as given, with no quotes added.
  EXPECT_EQ(heard[1].get_header_value("If-Match"), "r1");
  EXPECT_EQ(heard[1].body, "{\"a\": 1}\n");
  EXPECT_EQ(heard[2].get_header_value("X-Cranklet-Project"), GOOD_TOKEN);
  // The read has neither a body nor a revision, so both headers are left out instead of being sent
  // empty.
  EXPECT_FALSE(heard[2].has_header("Content-Type"));
  EXPECT_FALSE(heard[2].has_header("If-Match"));

  // Empty, not an object, not JSON: the no-answer text, with the status.
  for (int k : {1, 2, 3}) {
    // Set before the request starts, and ask() waits for the answer, so each reply belongs to its
    // own k.
    kind = k;
    const Answer a = ask(api, *client, "/apk", "GET");
    EXPECT_EQ(a.status, k == 3 ? 500 : 200) << k;
    // Only the body is replaced by the error object. The status above still comes from the server,
    // 500 for the HTML page.
    EXPECT_EQ(a.reply, Json({{"error", LocalProjectApi::NO_ANSWER}})) << k;
  }
  // A 200 object without the field read and without "error" tells the
  // author the service did not answer.
  kind = 4;
  EXPECT_EQ(LocalProjectApi::reply_error(ask(api, *client, "/apk", "GET").reply), LocalProjectApi::NO_ANSWER);
}

// A request that cannot go out answers before request() returns, so a
// caller's busy mark set before the call is cleared again at once.
TEST(LocalProjectApi, ARequestThatCannotStartAnswersAtOnce) {
  StandIn stand_in(discovery_then(GOOD_TOKEN, [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  }));
  PageAt page = served_by(stand_in.port());
  auto client = http::make_client();
  LocalProjectApi api(*client, page);
  api.discover();
  drain(*client);
  ASSERT_TRUE(api.available());
  // One character over the limit; the exact limit is accepted further down, which fixes the
  // boundary from both sides. The other two revisions are short but hold a line break, which would
  // begin a new header, and letters outside ASCII.
  const std::string long_revision(LocalProjectApi::MAX_REVISION_LENGTH + 1, 'a');
  for (const std::string& revision : {long_revision, std::string("r\r\nX-Evil: 1"), std::string("ревизия")}) {
    bool busy = true;
    int status = -1;
    api.request("/documents/levels/1", "PUT", "{}", revision, [&](int s, const Json&) {
      busy = false;
      status = s;
    });
    // Read with no drain in between, so the callback must have run inside request().
    EXPECT_FALSE(busy) << revision;
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(client->pending(), 0u);
  EXPECT_TRUE(LocalProjectApi::revision_valid(std::string(LocalProjectApi::MAX_REVISION_LENGTH, 'a')));
  EXPECT_EQ(stand_in.heard().size(), 1u);  // only the discovery
}

// A redirect is refused: the other server never sees the request, let
// alone the token.
TEST(LocalProjectApi, RefusesRedirectsAndOversizedReplies) {
  // Would answer properly if it were asked, so its empty list below shows that the redirect wasn't
  // followed.
  StandIn elsewhere([](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  const std::string away = "http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/__project/documents/levels/11";
  StandIn stand_in(discovery_then(GOOD_TOKEN, [&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/__project/big") {
      // Streamed without a length, so the limit is met while reading.
      auto left = std::make_shared<std::size_t>(LocalProjectApi::MAX_REPLY_BYTES + 1);
      // (Not of a compressible type, so it goes out as it is.)
      res.set_chunked_content_provider("application/octet-stream", [left](std::size_t, httplib::DataSink& sink) {
        static const std::string piece(1 << 20, ' ');
        // The last piece is cut to what remains, so the body comes to exactly one byte over
        // MAX_REPLY_BYTES.
        const std::size_t n = std::min(*left, piece.size());
        *left -= n;
        // Ends the stream when all has been sent, or when a write fails because the client has
        // stopped reading at its limit.
        if (n == 0 || !sink.write(piece.data(), n) || *left == 0) sink.done();
        return true;
      });
      return;
    }
    // Status 307 keeps method and body, so a client that followed it would repeat the whole PUT at
    // the other server.
    res.set_redirect(away, 307);
  }));
  PageAt page = served_by(stand_in.port());
  auto client = http::make_client();
  LocalProjectApi api(*client, page);
  api.discover();
  drain(*client);
  ASSERT_TRUE(api.available());
  const Answer moved = ask(api, *client, "/documents/levels/11", "PUT", "{}", "r1");
  EXPECT_EQ(moved.reply, Json({{"error", LocalProjectApi::NO_ANSWER}}));
  EXPECT_TRUE(elsewhere.heard().empty());

  const Answer big = ask(api, *client, "/big", "GET");
  // An oversized reply is dropped whole and gives the no-answer text, not a shortened body.
  EXPECT_EQ(big.reply, Json({{"error", LocalProjectApi::NO_ANSWER}}));
}

TEST(LocalProjectApi, NoticeTextsAreCleanAndShort) {
  std::string long_text;
  // 1500 letters of two bytes each are 3000 bytes. The expected 2000 bytes are 1000 letters, so
  // the limit counts characters and doesn't split one.
  for (int i = 0; i < 1500; ++i) long_text += "ы";
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"Документ изменился.", "Документ изменился."},
      {"a\nb\tc\x1b[31md\x7f", "abc[31md"},
      {"\xc2\x85next", "next"},  // a C1 control
      {long_text, long_text.substr(0, 2000)},  // 1,000 two-byte letters
  };
  // The colour sequence in the second case loses just its escape character; "[31m" is made of
  // visible characters and stays.
  for (const auto& c : cases) EXPECT_EQ(LocalProjectApi::notice_text(c.in), c.out) << c.in.substr(0, 40);
  EXPECT_EQ(LocalProjectApi::reply_error(Json{{"error", "a\r\nb"}}), "ab");
  // An "error" that isn't a string is treated like a missing one.
  EXPECT_EQ(LocalProjectApi::reply_error(Json{{"error", 5}}), LocalProjectApi::NO_ANSWER);
  EXPECT_EQ(LocalProjectApi::reply_error(Json::object()), LocalProjectApi::NO_ANSWER);
}

}  // namespace
}  // namespace cranklet
