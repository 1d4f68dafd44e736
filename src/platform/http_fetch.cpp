// The web build's HTTP client over the browser's fetch.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "platform/http.hpp"

namespace cranklet::http {

namespace {

// What a token stands for while the browser works. The owner is kept so that a client can find its
// own entries when it is destroyed.
struct Pending {
  Done done;
  void* owner;
};

// Shared by all clients, because the browser reports back through one C function that knows only
// the token. An entry exists from send() until its answer arrives or its client goes.
std::map<int, Pending>& requests() {
  static std::map<int, Pending> r;
  return r;
}

int next_token = 1;

}  // namespace

// Reports through _cranklet_http_done(token, ok, status, body, size, error).
// The body is read piece by piece so an oversized one is cut off at the
// limit instead of being held whole.
EM_JS(void, cranklet_js_fetch,
      (int token, const char* method, const char* url, const char* headers, const char* body, int body_size,
       double timeout_ms, double max_bytes, int follow_redirects, int same_origin),
      {
        var finished = false;
        var controller = new AbortController();
        var timedOut = false;
        var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeout_ms);
        var finish = function(ok, status, bytes, error) {
          // Several paths can end one request: after an abort for size, for example, a later
          // rejection may still reach the catch below. Only the first report passes, so each token
          // is answered at most once.
          if (finished) return;
          finished = true;
          clearTimeout(timer);
          // Allocate before touching HEAPU8: growing the memory replaces that view. At least one
          // byte is asked for, so an empty body still has a real pointer. Both blocks are freed
          // here, so the C++ side must copy what it keeps.
          var p = _malloc(Math.max(1, bytes.length));
          HEAPU8.set(bytes, p);
          var e = allocateUTF8(error);
          _cranklet_http_done(token, ok ? 1 : 0, status, p, bytes.length, e);
          _free(p);
          _free(e);
        };
        var fail = function(status, error) { finish(false, status, new Uint8Array(0), error); };
        var init = {method: UTF8ToString(method), signal: controller.signal, headers: {},
                    redirect: follow_redirects ? "follow" : "error"};
        if (same_origin) init.mode = "same-origin";
        var lines = UTF8ToString(headers).split("\n");
        for (var i = 0; i + 1 < lines.length; i += 2) init.headers[lines[i]] = lines[i + 1];
        if (body_size > 0 || init.method == "POST" || init.method == "PUT" || init.method == "PATCH")
          init.body = HEAPU8.slice(body, body + body_size);
        var status = 0;
        try {
          fetch(UTF8ToString(url), init).then(function(res) {
            status = res.status;
            // An early way out when the length is announced. A missing header counts as 0 and
            // passes, and the running total in pump() decides.
            var length = Number(res.headers.get("content-length") || "0");
            if (length > max_bytes) { controller.abort(); return fail(status, "response too large"); }
            if (!res.body) return finish(true, status, new Uint8Array(0), "");
            var reader = res.body.getReader(), parts = [], total = 0;
            var pump = function() {
              return reader.read().then(function(step) {
                if (step.done) {
                  var all = new Uint8Array(total), at = 0;
                  for (var k = 0; k < parts.length; ++k) { all.set(parts[k], at); at += parts[k].length; }
                  return finish(true, status, all, "");
                }
                total += step.value.length;
                if (total > max_bytes) { controller.abort(); return fail(status, "response too large"); }
                parts.push(step.value);
                return pump();
              });
            };
            return pump();
          }).catch(function(err) { fail(status, timedOut ? "timed out" : String(err && err.message || err)); });
        } catch (err) {
          // Put off to a later turn, so that the report does not come back while send() is still
          // running.
          setTimeout(function() { fail(0, String(err && err.message || err)); }, 0);
        }
      });

namespace {

class FetchClient final : public Client {
 public:
  ~FetchClient() override {
    // The stored callbacks hold this client's address. With its entries gone, a late answer finds
    // no token and is dropped.
    for (auto it = requests().begin(); it != requests().end();)
      it = it->second.owner == this ? requests().erase(it) : std::next(it);
  }

  void send(Request request, Done done) override {
    if (!url_allowed(request.url)) return finish_now(std::move(done), ERROR_REFUSED_URL);
    std::string headers;
    for (const auto& [name, value] : request.headers) {
      if ((name + value).find_first_of("\r\n") != std::string::npos) return finish_now(std::move(done), "bad header");
      headers += name + "\n" + value + "\n";
    }
    const int token = next_token++;
    // Registered before the fetch starts, so the token is known whenever the answer comes. The
    // callback only queues a copy of the response; poll() makes the caller's call.
    requests()[token] = Pending{[this, done = std::move(done)](const Response& r) {
                                  _finished.push_back({done, r});
                                },
                                this};
    ++_in_flight;
    const double limit = std::isfinite(request.timeout_seconds) ? std::max(0.001, request.timeout_seconds) : 30.0;
    cranklet_js_fetch(token, request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
                      static_cast<int>(request.body.size()), limit * 1000, static_cast<double>(request.max_body_bytes),
                      request.follow_redirects ? 1 : 0, request.same_origin ? 1 : 0);
  }

  void poll() override {
    while (!_finished.empty()) {
      // Taken off the queue before the call, so a callback may itself send or poll.
      auto [done, response] = std::move(_finished.front());
      _finished.pop_front();
      if (done) done(response);
    }
  }

  std::size_t pending() const override { return _in_flight + _finished.size(); }

  void arrived() { --_in_flight; }

 private:
  std::size_t _in_flight = 0;
  std::deque<std::pair<Done, Response>> _finished;

  void finish_now(Done done, const char* error) {
    Response r;
    r.error = error;
    _finished.push_back({std::move(done), std::move(r)});
  }
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void cranklet_http_done(int token, int ok, int status, const char* body, int size,
                                                       const char* error) {
  auto it = requests().find(token);
  if (it == requests().end()) return;  // its client is gone
  auto pending = std::move(it->second);
  requests().erase(it);
  // The request leaves the in-flight count just before pending.done() queues its response, so
  // pending() gives the same number before and after this function.
  static_cast<FetchClient*>(pending.owner)->arrived();
  Response r;
  r.ok = ok != 0;
  r.status = status;
  if (r.ok) r.body.assign(body, static_cast<std::size_t>(size));
  r.error = error;
  pending.done(r);
}

std::unique_ptr<Client> make_client() { return std::make_unique<FetchClient>(); }

}  // namespace cranklet::http

#endif  // __EMSCRIPTEN__
