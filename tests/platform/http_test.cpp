/*
 * Runs the HTTP client against real servers on loopback and checks what its callbacks report. Most
 * tests start a LocalServer, build a request for it and pass that to fetch, which sends it, polls
 * through drain and hands back the response. Polling happens on the test's own thread while the
 * servers answer on theirs, so a server must be listening before the first request and stopped
 * before its thread is joined.
 */
#include "platform/http.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace cranklet::http {
namespace {

// A server on 127.0.0.1 with a few routes, on a port of its own choosing.
class LocalServer {
 public:
  // Routes are registered before the thread starts, so the handler table does not change while
  // requests are served.
  LocalServer() {
    _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    // Tag and body come back in one string: tag t1 with body abc gives "t1:abc", which shows that
    // both arrived.
    _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.get_header_value("X-Tag") + ":" + req.body, "text/plain");
    });
    // 65536 bytes, so a test can set a body limit well below the size or exactly at it.
    _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "application/octet-stream");
    });
    // 800 ms outlasts the 0.1 s timeout of one test but stays well inside the 5 s of another.
    _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("late", "text/plain");
    });
    // Binding comes before the thread starts, so url() has the real port as soon as the
    // constructor returns.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Waits up to about 2 s, so that neither a request nor the destructor's stop() comes before
    // the listening loop has begun.
    for (int i = 0; i < 1000 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // stop() makes listen_after_bind return; without it the join would wait forever.
  ~LocalServer() {
    _server.stop();
    _thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

// Polls until every request has reported (bounded, so a hang fails instead
// of stalling the suite).
void drain(Client& client) {
  // 2000 rounds of 5 ms, about 10 s of sleep. When the bound is reached the loop just ends, and
  // the caller's checks have to notice.
  for (int i = 0; i < 2000 && client.pending() > 0; ++i) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Returns an empty optional if the callback did not run in drain's time, which is why callers
// assert the result before reading it. The wait covers everything pending on the client, not only
// this request.
std::optional<Response> fetch(Client& client, Request request) {
  std::optional<Response> got;
  client.send(std::move(request), [&](const Response& r) { got = r; });
  drain(client);
  return got;
}

TEST(HttpClient, AnswersWithStatusAndBody) {
  LocalServer server;
  auto client = make_client();

  auto hello = fetch(*client, {.url = server.url("/hello")});
  ASSERT_TRUE(hello);
  EXPECT_TRUE(hello->ok) << hello->error;
  EXPECT_EQ(hello->status, 200);
  EXPECT_EQ(hello->body, "hi");

  // Headers and body go out; a non-200 status is still an answer.
  auto echo = fetch(*client, {.method = "POST", .url = server.url("/echo"), .headers = {{"X-Tag", "t1"}}, .body = "abc"});
  ASSERT_TRUE(echo);
  EXPECT_TRUE(echo->ok) << echo->error;
  EXPECT_EQ(echo->status, 201);
  EXPECT_EQ(echo->body, "t1:abc");

  // ok means that an answer arrived, not that the status was a success: a 404 still has ok set.
  auto missing = fetch(*client, {.url = server.url("/nothing-here")});
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->ok);
  EXPECT_EQ(missing->status, 404);
}

TEST(HttpClient, CallbacksRunOnlyFromPoll) {
  LocalServer server;
  auto client = make_client();
  int calls = 0;
  client->send({.url = server.url("/hello")}, [&](const Response&) { ++calls; });
  client->send({.url = "file:///etc/passwd"}, [&](const Response&) { ++calls; });
  EXPECT_EQ(calls, 0);  // not even the refused one, before a poll
  // The refused request counts as pending too, until a poll has delivered its callback.
  EXPECT_EQ(client->pending(), 2u);
  drain(*client);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(client->pending(), 0u);
}

TEST(HttpClient, LimitsAndFailuresAreReported) {
  LocalServer server;
  auto client = make_client();

  // 65536 bytes against a limit of 1024: the body must be empty, not cut to the first 1024 bytes.
  auto big = fetch(*client, {.url = server.url("/big"), .max_body_bytes = 1024});
  ASSERT_TRUE(big);
  EXPECT_FALSE(big->ok);
  EXPECT_EQ(big->error, ERROR_TOO_LARGE);
  EXPECT_TRUE(big->body.empty());

  // The limit is inclusive: a body of exactly 65536 bytes passes.
  auto fits = fetch(*client, {.url = server.url("/big"), .max_body_bytes = 64 * 1024});
  ASSERT_TRUE(fits);
  EXPECT_TRUE(fits->ok) << fits->error;
  EXPECT_EQ(fits->body.size(), 64u * 1024);

  auto slow = fetch(*client, {.url = server.url("/slow"), .timeout_seconds = 0.1});
  ASSERT_TRUE(slow);
  EXPECT_FALSE(slow->ok);
  EXPECT_EQ(slow->error, ERROR_TIMEOUT);

  // Port 1 on loopback: nothing listens there.
  auto refused = fetch(*client, {.url = "http://127.0.0.1:1/", .timeout_seconds = 5});
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->ok);
  EXPECT_FALSE(refused->error.empty());

  // Written out raw, the line break in this value would begin a second header, X-B, so the request
  // has to fail.
  auto smuggled = fetch(*client, {.url = server.url("/hello"), .headers = {{"X-A", "1\r\nX-B: 2"}}});
  ASSERT_TRUE(smuggled);
  EXPECT_FALSE(smuggled->ok);
}

// A redirect to another port: followed by default, refused when asked, and
// then the other server never hears of the request or its headers.
TEST(HttpClient, RedirectsAreFollowedOnlyWhenAllowed) {
  httplib::Server target;
  // Atomic because the target's server thread counts while the test thread reads.
  std::atomic<int> target_hits{0};
  std::string seen_secret;
  target.Get("/landed", [&](const httplib::Request& req, httplib::Response& res) {
    ++target_hits;
    seen_secret = req.get_header_value("X-Secret");
    res.set_content("landed", "text/plain");
  });
  const int target_port = target.bind_to_any_port("127.0.0.1");
  std::thread target_thread([&] { target.listen_after_bind(); });
  httplib::Server origin;
  origin.Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
    // set_redirect answers 302 unless told otherwise, the status checked below.
    res.set_redirect("http://127.0.0.1:" + std::to_string(target_port) + "/landed");
  });
  const int origin_port = origin.bind_to_any_port("127.0.0.1");
  std::thread origin_thread([&] { origin.listen_after_bind(); });
  for (int i = 0; i < 1000 && !(origin.is_running() && target.is_running()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::string moved = "http://127.0.0.1:" + std::to_string(origin_port) + "/moved";
  auto client = make_client();

  auto kept = fetch(*client, {.url = moved, .headers = {{"X-Secret", "s1"}}, .follow_redirects = false});
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->ok);
  EXPECT_EQ(kept->error, ERROR_REDIRECT);
  EXPECT_EQ(kept->status, 302);
  EXPECT_TRUE(kept->body.empty());
  EXPECT_EQ(target_hits, 0);

  auto followed = fetch(*client, {.url = moved, .headers = {{"X-Secret", "s2"}}});
  ASSERT_TRUE(followed);
  EXPECT_TRUE(followed->ok) << followed->error;
  EXPECT_EQ(followed->body, "landed");
  EXPECT_EQ(target_hits, 1);

  // The same-origin mode is the browser's; a desktop request goes out as before.
  auto plain = fetch(*client, {.url = moved, .follow_redirects = false, .same_origin = true});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->error, ERROR_REDIRECT);

  client.reset();  // its kept-alive connections would hold the servers' stop
  origin.stop();
  target.stop();
  origin_thread.join();
  target_thread.join();
}

TEST(HttpClient, OnlyWebAddressesLeave) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1:8080/a", true}, {"HTTPS://example.org", true}, {"https://", false},
      {"http:///path", false},           {"file:///etc/passwd", false}, {"ftp://host/x", false},
      {"javascript:alert(1)", false},    {"http://host/a b", false},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_allowed(c.url), c.allowed) << c.url;
}

TEST(HttpClient, DroppingTheClientCallsNothing) {
  LocalServer server;
  int calls = 0;
  {
    auto client = make_client();
    // The reply is 800 ms away and the timeout 5 s, so the request is still open when the client
    // goes out of scope.
    client->send({.url = server.url("/slow"), .timeout_seconds = 5}, [&](const Response&) { ++calls; });
    client->poll();
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace cranklet::http
