#pragma once
// A small asynchronous HTTP client: libcurl's multi interface on the
// desktop, the browser's fetch in a web build, one interface for both.
//
// Nothing blocks: send() starts a request and returns; the owner calls
// poll() once a frame (the app loop's frame callback), and finished requests
// call their callbacks from inside poll(), on the loop thread, in the order
// they finished. Each request has its own time limit and body-size limit.
// Destroying the client drops the requests still under way without calling
// their callbacks.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cranklet::http {

struct Request {
  std::string method = "GET";
  std::string url;  // http:// or https:// only
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeout_seconds = 30;              // the whole request, connect included
  std::size_t max_body_bytes = 16u << 20;   // a longer response body fails the request
  // Off: a redirect is not followed and fails the request (ERROR_REDIRECT on
  // the desktop; the browser's own failure in a web build), so nothing of
  // the request goes to wherever the reply points.
  bool follow_redirects = true;
  // The browser refuses the request unless it goes to the page's own
  // origin (fetch mode "same-origin"). The desktop has no page, so there it
  // changes nothing.
  bool same_origin = false;
};

struct Response {
  // An answer arrived whole and within the limits. Any HTTP status counts
  // as an answer: check `status` for success.
  bool ok = false;
  int status = 0;
  std::string body;
  std::string error;  // why not ok: unreachable, timed out, too large, refused
};

using Done = std::function<void(const Response&)>;

class Client {
 public:
  virtual ~Client() = default;
  virtual void send(Request request, Done done) = 0;
  virtual void poll() = 0;
  // Requests started and not yet reported.
  virtual std::size_t pending() const = 0;
};

// The build's client.
std::unique_ptr<Client> make_client();

// Only web addresses leave the program: "http://" or "https://" with a host.
bool url_allowed(std::string_view url);

// Failure texts, shared by both back ends so callers and tests can tell them.
inline constexpr const char* ERROR_TIMEOUT = "timed out";
inline constexpr const char* ERROR_TOO_LARGE = "response too large";
inline constexpr const char* ERROR_REFUSED_URL = "not a web address";
inline constexpr const char* ERROR_REDIRECT = "redirect refused";

}  // namespace cranklet::http
