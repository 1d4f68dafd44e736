// The desktop HTTP client over libcurl's multi interface.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "platform/http.hpp"

namespace cranklet::http {

namespace {

// One request from send() to its callback. It stays on the heap behind a unique_ptr because curl
// keeps raw pointers into it (the request body, the user pointer of on_body), so its address must
// not change while it is under way.
struct Transfer {
  Request request;
  Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Response response;
  bool too_large = false;
};

// Counts bytes as they arrive, so the limit holds even when no length was announced. With a limit
// of 10 and 8 bytes held, 2 more fit and 3 more stop the transfer. The flag is needed because
// curl's own result then says only that writing failed.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->response.body.size() + n > t->request.max_body_bytes) {
    t->too_large = true;
    return 0;  // curl stops the transfer with a write error
  }
  t->response.body.append(data, n);
  return n;
}

class CurlClient final : public Client {
 public:
  CurlClient() {
    // curl's global set-up runs once per process, however many clients are made. If it fails,
    // _multi stays null and send() reports the client as unavailable.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (started) _multi = curl_multi_init();
  }
  ~CurlClient() override {
    for (auto& [easy, t] : _transfers) drop(*t);
    if (_multi) curl_multi_cleanup(_multi);
  }

  void send(Request request, Done done) override {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    if (!url_allowed(t->request.url)) return finish_now(std::move(t), ERROR_REFUSED_URL);
    if (!_multi || !(t->easy = curl_easy_init())) return finish_now(std::move(t), "HTTP client unavailable");
    CURL* e = t->easy;
    const auto& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.follow_redirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // curl takes a timeout of 0 as no limit, so zero and negative values become 1 ms; NaN and
    // infinity become 30 s. Fractions round up: 0.0015 s gives 2 ms.
    const double limit = std::isfinite(r.timeout_seconds) ? std::max(0.001, r.timeout_seconds) : 30.0;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(limit * 1000)));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.max_body_bytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
      // Setting HEAD as a custom method name would leave curl waiting for a body that a HEAD reply
      // never carries.
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (r.method != "POST") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (!r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      // curl does not copy this body but reads it from the Transfer while sending. The size is
      // given separately, as the body may contain zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
    for (const auto& [name, value] : r.headers) {
      // A header with a line break would smuggle another header or request.
      if ((name + value).find_first_of("\r\n") != std::string::npos) return finish_now(std::move(t), "bad header");
      t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(_multi, e) != CURLM_OK) return finish_now(std::move(t), "HTTP client unavailable");
    _transfers.emplace(e, std::move(t));
  }

  void poll() override {
    if (_multi && !_transfers.empty()) {
      int running = 0;
      curl_multi_perform(_multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = _transfers.find(msg->easy_handle);
        if (it == _transfers.end()) continue;
        // Ownership leaves the map before completion. The result goes by value, since msg is no
        // longer valid once complete() takes the handle off the multi.
        auto t = std::move(it->second);
        _transfers.erase(it);
        complete(*t, msg->data.result);
        _finished.push_back(std::move(t));
      }
    }
    // Callbacks last, so one that sends a new request or polls finds the
    // client in order.
    while (!_finished.empty()) {
      auto t = std::move(_finished.front());
      _finished.pop_front();
      if (t->done) t->done(t->response);
    }
  }

  std::size_t pending() const override { return _transfers.size() + _finished.size(); }

 private:
  CURLM* _multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> _transfers;
  std::deque<std::unique_ptr<Transfer>> _finished;

  // Queues the failure for poll(), so a caller never gets its callback from inside send().
  void finish_now(std::unique_ptr<Transfer> t, const char* error) {
    drop(*t);
    t->response = Response{};
    t->response.error = error;
    _finished.push_back(std::move(t));
  }

  // The handle leaves the multi before it is destroyed, and the header list is freed only after
  // the handle that uses it. Both pointers are nulled, so a second call does nothing.
  void drop(Transfer& t) {
    if (t.easy) {
      if (_multi) curl_multi_remove_handle(_multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  void complete(Transfer& t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // A redirect that was not followed: curl leaves its target here.
    char* location = nullptr;
    // Has to be read before drop(), because the string belongs to the easy handle. With
    // follow_redirects off, a 302 with a target fails but keeps its status 302; a 304 without one
    // still counts as an answer.
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    const bool refused_redirect = result == CURLE_OK && !t.request.follow_redirects && location;
    drop(t);
    auto& r = t.response;
    if (result == CURLE_OK && !refused_redirect) {
      r.ok = true;
      r.status = static_cast<int>(status);
      return;
    }
    r.body.clear();
    r.status = static_cast<int>(status);
    if (refused_redirect) r.error = ERROR_REDIRECT;
    else if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) r.error = ERROR_TOO_LARGE;
    else if (result == CURLE_OPERATION_TIMEDOUT) r.error = ERROR_TIMEOUT;
    else r.error = curl_easy_strerror(result);
  }
};

}  // namespace

std::unique_ptr<Client> make_client() { return std::make_unique<CurlClient>(); }

}  // namespace cranklet::http

#endif  // !__EMSCRIPTEN__
