#pragma once
// The workshop's client of the local project service: a development server
// on the author's machine that serves the web build and, under "/__project"
// on the same origin, the project's documents and package builds.
//
// Only a page served over "http:" from the numeric loopback address looks
// for the service. Discovery fetches a token that is held in memory only and
// sent on every later request; requests go only to the origin taken at
// discovery, never follow a redirect (which could carry the token away) and
// are limited in time and reply size. Every reply reaches its callback as
// (status, JSON object), failures included, on the loop thread: a request
// that fails before it could start answers at once, before request()
// returns, so callers set their marks before they call.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "platform/http.hpp"
#include "platform/page_bridge.hpp"
#include "platform/signal.hpp"

namespace cranklet {

class LocalProjectApi {
 public:
  static constexpr std::string_view API = "/__project";
  static constexpr std::string_view TOKEN_HEADER = "X-Cranklet-Project";
  static constexpr std::size_t TOKEN_LENGTH = 64;
  static constexpr double TIMEOUT_SECONDS = 40;
  static constexpr std::size_t MAX_REPLY_BYTES = std::size_t{72} * 1024 * 1024;
  static constexpr std::size_t MAX_REVISION_LENGTH = 256;
  // Service texts shown on the tools' notice are cut to this many characters.
  static constexpr std::size_t MAX_NOTICE_TEXT = 1000;

  // The client's own "error" texts: starting the request failed; no usable
  // answer came (no reply, too large, a redirect, an empty or non-object body).
  static constexpr std::string_view CONNECT_ERROR = "Не удалось подключиться к локальному проекту.";
  static constexpr std::string_view NO_ANSWER = "Локальный проектный сервис не ответил.";

  // (HTTP status or 0, the reply object); the object always is one.
  using Callback = std::function<void(int status, const Json& reply)>;

  // Both must outlive the client; the owner polls the HTTP client.
  LocalProjectApi(http::Client& client, const page::Bridge& bridge);
  ~LocalProjectApi();
  LocalProjectApi(const LocalProjectApi&) = delete;
  LocalProjectApi& operator=(const LocalProjectApi&) = delete;

  // Discovery succeeded: a token is held.
  Signal<> connected;

  // Looks for the service once (a later call does nothing): only in a page
  // whose location has the protocol "http:" and the host name "127.0.0.1".
  // Any failure leaves the client unavailable, silently.
  void discover();
  bool available() const { return !_token.empty(); }

  // `path` under API ("/documents/levels/11", "/apk"); `source` is the body
  // (ignored for GET); a non-empty `revision` goes out as If-Match.
  void request(std::string_view path, std::string_view method, std::string_view source, std::string_view revision,
               Callback callback);

  // A token is 64 visible ASCII characters; a revision 1 to 256 of them.
  // Both go into headers, so nothing else is taken or sent.
  static bool token_valid(std::string_view token);
  static bool revision_valid(std::string_view revision);
  // A service text as the notice shows it: control characters dropped, at
  // most MAX_NOTICE_TEXT characters.
  static std::string notice_text(std::string_view text);
  // The reply's "error" as notice text, or NO_ANSWER when it has none.
  static std::string reply_error(const Json& reply);

 private:
  http::Client& _client;
  const page::Bridge& _bridge;
  std::string _origin;
  std::string _token;
  bool _discovery_started = false;
  // Replies that arrive after the client is gone are dropped.
  std::shared_ptr<char> _life = std::make_shared<char>(0);

  void send(std::string_view path, std::string_view method, std::string_view source, std::string_view revision,
            Callback callback);
};

}  // namespace cranklet
