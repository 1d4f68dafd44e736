/*
 * Finds the project service once, then sends requests to it with the token it gave. discover()
 * checks the page's address, stores the origin and fetches the token through send(); request()
 * refuses until that token is held and then uses the same send(). The stored origin and token are
 * the whole connection state: send() refuses without an origin, request() without a token.
 */
#include "workshop/local_project_api.hpp"

#include <utility>

#include "platform/text.hpp"

namespace cranklet {

namespace {

// Rejects spaces, control characters and bytes above 0x7e, whether char is signed or not: a signed
// high byte is negative and fails the first test. An empty text passes, so callers check the
// length themselves.
bool visible_ascii(std::string_view s) {
  for (char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

// The origin of a page on the loopback address: "http://127.0.0.1" and an
// optional port, nothing more.
bool loopback_origin(std::string_view origin) {
  constexpr std::string_view base = "http://127.0.0.1";
  if (!origin.starts_with(base)) return false;
  auto rest = origin.substr(base.size());
  if (rest.empty()) return true;
  // What follows the base must be a colon and one to five digits: ":8080" passes, ":" alone does
  // not. A longer host name that merely begins with the base, such as one going on with
  // ".example", fails on its first character.
  if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) return false;
  for (char c : rest.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

Json error_reply(std::string_view text) { return Json{{"error", std::string(text)}}; }

}  // namespace

LocalProjectApi::LocalProjectApi(http::Client& client, const page::Bridge& bridge)
    : _client(client), _bridge(bridge) {}

LocalProjectApi::~LocalProjectApi() = default;

bool LocalProjectApi::token_valid(std::string_view token) {
  return token.size() == TOKEN_LENGTH && visible_ascii(token);
}

bool LocalProjectApi::revision_valid(std::string_view revision) {
  return !revision.empty() && revision.size() <= MAX_REVISION_LENGTH && visible_ascii(revision);
}

std::string LocalProjectApi::notice_text(std::string_view text) {
  std::string clean;
  for (char32_t cp : text::code_points(text)) {
    // Drops the control ranges U+0000 to U+001F and U+007F to U+009F, line breaks included, so
    // "a\nb" becomes "ab". Cutting comes after this, so dropped characters do not use up the
    // limit.
    if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) continue;
    text::append_utf8(clean, cp);
  }
  return text::truncate(clean, MAX_NOTICE_TEXT);
}

std::string LocalProjectApi::reply_error(const Json& reply) {
  const Json* error = json::find(reply, "error");
  if (error && error->is_string()) return notice_text(error->get<std::string>());
  return std::string(NO_ANSWER);
}

void LocalProjectApi::discover() {
  if (_discovery_started) return;
  // Set before the checks, so a page that fails them is not examined again either.
  _discovery_started = true;
  // The page's own reading of its address: a host name that merely
  // resolves to the loopback address (localhost, a rebound name) gets
  // no service.
  if (!_bridge.available() || _bridge.protocol() != "http:" || _bridge.host_name() != "127.0.0.1") return;
  const std::string origin = _bridge.origin();
  if (!loopback_origin(origin)) return;
  _origin = origin;
  // Calls send() directly because request() would refuse without a token. The empty path addresses
  // API itself, and no token header goes out yet.
  send("", "GET", "", "", [this](int status, const Json& reply) {
    const Json* token = json::find(reply, "token");
    if (status != 200 || !token || !token->is_string() || !token_valid(token->get_ref<const std::string&>())) {
      _origin.clear();  // nothing more goes out
      return;
    }
    // Stored before the signal, so a listener of connected can call request() at once.
    _token = token->get<std::string>();
    connected.emit();
  });
}

void LocalProjectApi::request(std::string_view path, std::string_view method, std::string_view source,
                              std::string_view revision, Callback callback) {
  if (!available()) {
    if (callback) callback(0, error_reply(CONNECT_ERROR));
    return;
  }
  send(path, method, source, revision, std::move(callback));
}

void LocalProjectApi::send(std::string_view path, std::string_view method, std::string_view source,
                           std::string_view revision, Callback callback) {
  http::Request r;
  r.method = std::string(method);
  r.url = _origin + std::string(API) + std::string(path);
  // Failures known before anything goes out answer now.
  if (_origin.empty() || (!path.empty() && !path.starts_with("/")) || !http::url_allowed(r.url) ||
      (!revision.empty() && !revision_valid(revision))) {
    if (callback) callback(0, error_reply(CONNECT_ERROR));
    return;
  }
  if (!_token.empty()) r.headers.emplace_back(std::string(TOKEN_HEADER), _token);
  if (r.method != "GET") {
    // A browser sends its own Origin on a write and ignores this one; a
    // desktop client stands in for the page with the same value.
    r.headers.emplace_back("Origin", _origin);
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = std::string(source);
  }
  if (!revision.empty()) r.headers.emplace_back("If-Match", std::string(revision));
  r.timeout_seconds = TIMEOUT_SECONDS;
  r.max_body_bytes = MAX_REPLY_BYTES;
  r.follow_redirects = false;
  r.same_origin = true;
  // The reply holds only a weak reference to _life. It is tested before the callback runs, because
  // callbacks such as the one in discover() use this object.
  _client.send(std::move(r), [life = std::weak_ptr<char>(_life), callback = std::move(callback)](
                                 const http::Response& response) {
    if (life.expired() || !callback) return;
    if (!response.ok) return callback(response.status, error_reply(NO_ANSWER));
    json::ParseResult parsed = json::parse(response.body);
    if (!parsed.ok || !parsed.value.is_object()) return callback(response.status, error_reply(NO_ANSWER));
    // The status is passed on without being judged here, so a callback has to test it as well as
    // the object.
    callback(response.status, parsed.value);
  });
}

}  // namespace cranklet
