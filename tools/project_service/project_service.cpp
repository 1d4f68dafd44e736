/*
 * Serves the web build's files and a small JSON API for the project's documents and the package
 * build, on 127.0.0.1. The handlers set up in wire pass requests without a body to plain and PUT
 * and POST to with_body; both send API requests through check, and only an accepted verdict
 * reaches api. Document reads and writes share one mutex, while the package build keeps its own
 * lock. Service::open validates the options, binds the port and fixes the expected Host and
 * Origin; run then serves until stop is called.
 */
#include "tools/project_service/project_service.hpp"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "json/json.hpp"
#include "model/level_data.hpp"
#include "model/story_data.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/text.hpp"
#include "tools/project_service/apk_build.hpp"

namespace cranklet::project_service {

namespace {

constexpr const char* API = "/__project";
constexpr const char* TOKEN_HEADER = "X-Cranklet-Project";
constexpr std::size_t TOKEN_BYTES = 32;  // 64 hexadecimal digits

// Static files of the web build: its data package is the largest.
constexpr std::size_t MAX_WEB_FILE_BYTES = std::size_t{1} << 30;

std::string sha256_hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "";
  // The digest is raw bytes and may contain zeros, so its view is made with an explicit size.
  return random::to_hex(std::string_view(reinterpret_cast<const char*>(digest), size));
}

// A document the service knows: where it lies and how its text is checked.
struct Document {
  std::string path;  // relative to the project folder
  bool story = false;
};

// "/documents/entry-story" or "/documents/levels/N" (N 1 to 200 in plain
// digits); the file follows from the number alone.
std::optional<Document> document_for(std::string_view route) {
  // The route must match exactly, and a query string is part of it: "/documents/levels/7?x" finds
  // a '?' among the digits and yields nothing.
  if (route == "/documents/entry-story") return Document{"content/entry-story.json", true};
  constexpr std::string_view levels = "/documents/levels/";
  if (!route.starts_with(levels)) return std::nullopt;
  const auto digits = route.substr(levels.size());
  // At most three digits keep the sum below 1000, so it cannot overflow. A leading zero is
  // refused, which leaves one spelling per level: "7" passes, "07" does not.
  if (digits.empty() || digits.size() > 3 || digits[0] == '0') return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 200) return std::nullopt;
  char name[64];
  // At least two digits in the name: 7 gives content/tutorial/07.json, 10 is the last of the
  // tutorial folder, and 150 gives content/journey/150.json.
  std::snprintf(name, sizeof name, "content/%s/%02d.json", number <= 10 ? "tutorial" : "journey", number);
  return Document{name, false};
}

std::string media_type(std::string_view value) {
  // Parameters are cut off first: "Application/JSON; charset=utf-8" becomes "application/json".
  // Without a ';' find returns npos and the whole value stays.
  value = value.substr(0, value.find(';'));
  return text::to_lower_ascii(text::trim(value));
}

std::string content_type_for(const std::string& file) {
  static const std::pair<const char*, const char*> TYPES[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".wasm", "application/wasm"},
      {".json", "application/json"}, {".css", "text/css; charset=utf-8"},
      {".png", "image/png"}, {".svg", "image/svg+xml"}, {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"}, {".ogg", "audio/ogg"}, {".wav", "audio/wav"},
      {".ttf", "font/ttf"}, {".webp", "image/webp"}};
  // The ending is compared in lower case, so "A.PNG" is image/png too; an unknown ending falls
  // through to plain bytes.
  for (const auto& [ext, type] : TYPES)
    if (text::ends_with(text::to_lower_ascii(file), ext)) return type;
  return "application/octet-stream";
}

// What the checks of the headers decided before any body was read.
struct Verdict {
  int status = 0;  // 0: go on
  std::string error;
  enum class Route { none, discovery, document, apk } route = Route::none;
  Document document;

  static Verdict refuse(int status, std::string error) {
    // The route stays none, so a refused verdict names nothing that api could carry out.
    Verdict v;
    v.status = status;
    v.error = std::move(error);
    return v;
  }
};

}  // namespace

std::size_t max_document_bytes() {
  // A UTF-8 character takes at most four bytes, so the larger character limit is multiplied by
  // four. check, with_body and wire share this number; all three must agree on what is too large.
  return 4 * std::max(LevelData::MAX_TEXT, StoryData::MAX_ENTRY_TEXT) + 1;
}

// The state behind Service. The request handlers capture its address, so it must stay in one place
// on the heap while the server exists. Paths, token, host and origin are set in open before
// serving starts and are only read afterwards.
struct Service::Impl {
  Options options;
  std::string project;  // real paths, without a trailing slash
  std::string web;
  std::string token;
  int port = 0;
  std::string host;    // what Host must say
  std::string origin;  // what Origin must say
  httplib::Server server;
  std::mutex documents;  // one check and write of a document at a time
  // Declared last and therefore destroyed first: a build still running is stopped and waited for
  // while the other members exist.
  std::unique_ptr<ApkBuild> apk;

  // ---- answers ----

  static void answer(httplib::Response& res, int status, const Json& body) {
    // "no-store" keeps answers, among them the one with the token, out of caches; "nosniff" holds
    // browsers to the declared type.
    res.status = status;
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_content(json::dump_compact(body), "application/json; charset=utf-8");
  }
  static void refuse(httplib::Response& res, int status, const std::string& error) {
    answer(res, status, Json{{"error", error}});
  }

  // Looks at the target as sent and at the decoded path, so an escaped spelling of the prefix also
  // goes through check instead of to the files. The slash matters: "/__projects" is not part of
  // the API.
  static bool is_api(const httplib::Request& req) {
    const std::string_view target = req.target;
    const std::string_view raw = target.substr(0, target.find('?'));
    for (std::string_view path : {raw, std::string_view(req.path)})
      if (path == API || path.starts_with(std::string(API) + "/")) return true;
    return false;
  }

  // Host, Origin, token, route, method and, for a write, type, size and
  // If-Match: everything that is known before the body.
  Verdict check(const httplib::Request& req) const {
    if (req.get_header_value_count("Host") != 1 || req.get_header_value("Host") != host)
      return Verdict::refuse(403, "Запрос отклонён: заголовок Host должен быть «" + host +
                                      "» (защита от подмены адреса).");
    // Browsers leave Origin out of ordinary same-origin GETs, so a read may come without it; a PUT
    // or POST must carry it.
    const bool writes = req.method == "PUT" || req.method == "POST";
    const std::size_t origins = req.get_header_value_count("Origin");
    if (origins > 1 || (origins == 1 && req.get_header_value("Origin") != origin))
      return Verdict::refuse(403, "Запрос отклонён: страница с чужого источника. Откройте мастерскую по адресу " +
                                      origin + "/.");
    if (origins == 0 && writes)
      return Verdict::refuse(403, "Запрос отклонён: запись без заголовка Origin. Нужен источник " + origin + ".");

    const std::string_view target = req.target;
    // Cuts the prefix from the target as sent: "/__project/apk" leaves "/apk", and the bare prefix
    // leaves nothing, which is the discovery route.
    const std::string_view route = target.substr(std::string_view(API).size());
    if (route.empty()) {
      // Discovery comes before the token test because it is where a page gets the token; Host and
      // Origin have been checked by now.
      if (req.method != "GET") return Verdict::refuse(405, "Здесь можно только получить ключ методом GET.");
      Verdict v;
      v.route = Verdict::Route::discovery;
      return v;
    }

    // A repeated header counts as none. The length test must come first, since the comparison
    // reads token.size() bytes from both strings.
    const std::string given = req.get_header_value_count(TOKEN_HEADER) == 1 ? req.get_header_value(TOKEN_HEADER) : "";
    // The length is no secret; the digits are compared in constant time.
    if (given.size() != token.size() || CRYPTO_memcmp(given.data(), token.data(), token.size()) != 0)
      return Verdict::refuse(403, "Запрос отклонён: нет верного ключа проекта в заголовке X-Cranklet-Project.");

    Verdict v;
    if (route == "/apk") {
      if (req.method != "GET" && req.method != "POST")
        return Verdict::refuse(405, "Сборка APK принимает только GET и POST.");
      v.route = Verdict::Route::apk;
      return v;
    }
    const auto document = document_for(route);
    if (!document) return Verdict::refuse(404, "Нет такого документа в проекте.");
    if (req.method != "GET" && req.method != "PUT")
      return Verdict::refuse(405, "Документ можно только прочитать (GET) или записать (PUT).");
    v.route = Verdict::Route::document;
    v.document = *document;
    if (req.method == "PUT") {
      if (media_type(req.get_header_value("Content-Type")) != "application/json")
        return Verdict::refuse(415, "Документ нужно присылать с типом application/json.");
      // The header may be absent, as with a chunked body; with_body then counts the bytes while
      // reading.
      if (req.has_header("Content-Length") && req.get_header_value<uint64_t>("Content-Length") > max_document_bytes())
        return Verdict::refuse(413, "Документ слишком большой: не больше " + std::to_string(max_document_bytes()) +
                                        " байт.");
      // The value is the bare revision from get_document or an earlier write, compared as it
      // stands, without the quotes of an ETag.
      if (req.get_header_value_count("If-Match") != 1 || req.get_header_value("If-Match").empty())
        return Verdict::refuse(428, "Нет заголовка If-Match с версией документа: откройте исходник, чтобы её узнать.");
    }
    return v;
  }

  // ---- the routes ----

  void api(const httplib::Request& req, httplib::Response& res, const Verdict& v, const std::string& body) {
    // Each verdict that check lets through has a route set, so none only leads to the 404 after
    // the switch.
    switch (v.route) {
      case Verdict::Route::discovery:
        return answer(res, 200, Json{{"token", token}});
      case Verdict::Route::apk:
        return req.method == "POST" ? start_build(res) : answer(res, 200, apk->state());
      case Verdict::Route::document:
        return req.method == "PUT" ? put_document(req, res, v.document, body) : get_document(res, v.document);
      case Verdict::Route::none:
        break;
    }
    refuse(res, 404, "Нет такого адреса в локальном проекте.");
  }

  // Returns the text with the hash of its exact bytes as the revision, which a later PUT sends
  // back in If-Match. The lock covers only the file access, so no write of this service falls
  // between the test and the read.
  void get_document(httplib::Response& res, const Document& doc) {
    const std::string file = project + "/" + doc.path;
    files::ReadResult read;
    {
      std::lock_guard lock(documents);
      if (!files::exists(file)) return refuse(res, 404, "Файла " + doc.path + " нет в проекте.");
      read = files::read(file);
    }
    if (!read) return refuse(res, 500, "Не удалось прочитать " + doc.path + ": " + read.error);
    // The text travels inside a JSON string, which has to be valid Unicode, so other bytes are
    // refused here rather than passed to the JSON writer.
    if (!text::valid_utf8(read.data)) return refuse(res, 500, "Файл " + doc.path + " не в кодировке UTF-8.");
    answer(res, 200, Json{{"source", read.data}, {"revision", sha256_hex(read.data)}, {"path", doc.path}});
  }

  // Replaces a document only if it is still the one the client opened. Parsing, the revision test
  // and the write happen under one lock: of two PUTs with the same revision and different texts,
  // the first is written and the second finds another hash and gets 409.
  void put_document(const httplib::Request& req, httplib::Response& res, const Document& doc,
                    const std::string& body) {
    const std::string wanted = req.get_header_value("If-Match");
    const std::string file = project + "/" + doc.path;
    // The readers are the workshop's, made for its one thread: they run
    // under the lock too, one text at a time.
    std::lock_guard lock(documents);
    // The workshop's own reader decides what may stand in the project.
    const std::string error = doc.story ? StoryData::parse_entries(body).error : LevelData::parse(body).error;
    if (!error.empty()) return refuse(res, 422, error);
    // The file must exist already, so a PUT for a level number without a file creates nothing.
    if (!files::exists(file)) return refuse(res, 404, "Файла " + doc.path + " нет в проекте.");
    const files::ReadResult current = files::read(file);
    if (!current) return refuse(res, 500, "Не удалось прочитать " + doc.path + ": " + current.error);
    if (sha256_hex(current.data) != wanted)
      return refuse(res, 409, "Документ " + doc.path +
                                  " изменился после того, как его открыли. Откройте исходник заново.");
    if (auto written = files::write_atomic(file, body); !written)
      return refuse(res, 500, "Не удалось записать " + doc.path + ": " + written.error);
    // The new revision is the hash of the body just written, so the client can save again without
    // reading first.
    answer(res, 200, Json{{"revision", sha256_hex(body)}, {"path", doc.path}});
  }

  void start_build(httplib::Response& res) {
    switch (apk->start()) {
      case ApkBuild::Start::not_configured:
        return refuse(res, 503, "Сборка APK не настроена: сервис запущен без --apk-command.");
      case ApkBuild::Start::running:
        return refuse(res, 409, "Сборка APK уже идёт: дождитесь её конца.");
      case ApkBuild::Start::started:
        // The build may have failed in its preparation or already ended, so this 202 can carry
        // "failed" or "done" as well as "running".
        return answer(res, 202, apk->state());
    }
  }

  // ---- the web build's files ----

  void serve_file(const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" && req.method != "HEAD")
      return refuse(res, 405, "Файлы мастерской можно только читать.");
    const auto missing = [&res] { refuse(res, 404, "Такого файла нет."); };
    std::string relative;
    if (req.path == "/") {
      // The root has no name of its own: index.html is preferred, and cranklet.html is the
      // fallback.
      relative = files::exists(web + "/index.html") ? "index.html" : "cranklet.html";
    } else {
      // Every segment must be a plain name: no empty ones (so no listing of
      // a folder), no dots that climb, nothing the file system reads as a
      // separator or an end.
      std::string_view path = req.path;
      if (!path.starts_with("/")) return missing();
      path.remove_prefix(1);
      // Takes one segment per round. "/a/b.js" gives "a" and "b.js"; "/a/" ends in an empty
      // segment and is refused, as is "/a//b".
      while (true) {
        const auto slash = path.find('/');
        const auto segment = path.substr(0, slash);
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
          return missing();
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
      }
      relative = req.path.substr(1);
    }
    // Links inside the folder may point anywhere: the file's real place decides.
    char resolved[PATH_MAX];
    // Resolves all links and fails when the file does not exist, so the tests below see the final
    // place.
    if (!::realpath((web + "/" + relative).c_str(), resolved)) return missing();
    const std::string real = resolved;
    struct stat st {};
    // The slash after the folder is needed: with web "/srv/app", a file in "/srv/app2" would match
    // the bare prefix. A folder fails the regular-file test.
    if (!real.starts_with(web + "/") || ::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return missing();
    files::ReadResult read = files::read(real, MAX_WEB_FILE_BYTES);
    if (!read) return refuse(res, 500, "Не удалось прочитать файл: " + read.error);
    res.status = 200;
    // The type follows the resolved name, so for a link the ending of its target counts.
    res.set_content(std::move(read.data), content_type_for(real));
  }

  // ---- wiring ----

  void plain(const httplib::Request& req, httplib::Response& res) {
    if (!is_api(req)) return serve_file(req, res);
    const Verdict v = check(req);
    // A status other than 0 is a refusal; api must not run after one.
    if (v.status) return refuse(res, v.status, v.error);
    api(req, res, v, req.body);
  }

  // PUT and POST: the headers are judged before a byte of the body is read.
  void with_body(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    const std::size_t limit = max_document_bytes();
    std::string body;
    bool over = false;
    // Returning false from the inner callback stops the reading. A body of exactly limit bytes
    // still fits; one byte more sets over.
    const auto read_body = [&] {
      reader([&](const char* data, std::size_t size) {
        if (body.size() + size > limit) {
          over = true;
          return false;
        }
        body.append(data, size);
        return true;
      });
    };
    // Only what the client declares; a body without Content-Length is caught by over instead.
    const bool declared_over = req.has_header("Content-Length") && req.get_header_value<uint64_t>("Content-Length") > limit;
    Verdict v = is_api(req) ? check(req) : Verdict::refuse(405, "Файлы мастерской можно только читать.");
    // check tests the declared length for PUT only, so POST needs its own test.
    if (v.status == 0 && req.method == "POST") {
      // The build takes nothing from the body; it is read only to keep the
      // connection in step.
      if (declared_over) v = Verdict::refuse(413, "Тело запроса слишком большое.");
    }
    if (v.status != 0) {
      // A small body is read and dropped so the connection stays usable; a
      // large one is not read at all, and the connection closes.
      if (declared_over) {
        res.set_header("Connection", "close");
      } else {
        read_body();
        if (over) res.set_header("Connection", "close");
      }
      return refuse(res, v.status, v.error);
    }
    // Reached only with an accepted verdict. A POST body is read here as well, although
    // start_build does not use it.
    read_body();
    if (over) {
      res.set_header("Connection", "close");
      return refuse(res, 413, "Документ слишком большой: не больше " + std::to_string(limit) + " байт.");
    }
    api(req, res, v, body);
  }

  // Every pattern matches all paths, so the choice between API and files is made in plain and
  // with_body, not by the library's routing.
  void wire() {
    server.set_payload_max_length(max_document_bytes());
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { plain(req, res); });
    server.Delete(".*", [this](const httplib::Request& req, httplib::Response& res) { plain(req, res); });
    server.Options(".*", [this](const httplib::Request& req, httplib::Response& res) { plain(req, res); });
    server.Patch(".*", [this](const httplib::Request& req, httplib::Response& res) { plain(req, res); });
    // The form with a ContentReader leaves the body unread until the handler asks for it, which
    // lets check judge the headers first.
    server.Put(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& r) {
      with_body(req, res, r);
    });
    server.Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& r) {
      with_body(req, res, r);
    });
    // What the library itself refuses (a malformed request, an unknown
    // method, a body over the limit) answers in JSON as well.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // The handler also runs for error answers made by refuse; those have a body already and must
      // keep their own message.
      if (!res.body.empty()) return;
      const char* error = res.status == 413 ? "Тело запроса слишком большое."
                          : res.status == 404 ? "Нет такого адреса."
                                              : "Запрос не понят.";
      refuse(res, res.status, error);
    });
  }
};

Service::Service(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Service::~Service() { stop(); }

// Gives nullptr and fills error on the first thing that does not hold. The port is bound here and
// not in run, so url() is valid, even for a port picked by the system, before serving begins.
std::unique_ptr<Service> Service::open(const Options& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  // Stores the resolved path, which serve_file needs: it compares this prefix with resolved file
  // names.
  const auto real_folder = [&error](const std::string& path, const char* what, std::string& out) {
    char resolved[PATH_MAX];
    if (path.empty() || !::realpath(path.c_str(), resolved) || !files::is_directory(resolved)) {
      error = std::string(what) + " is not a folder: " + path;
      return false;
    }
    out = resolved;
    if (out == "/") out.clear();  // so that out + "/" + name stays one slash
    return true;
  };
  if (!real_folder(options.project_dir, "--project", impl->project)) return nullptr;
  if (!real_folder(options.web_dir, "--web", impl->web)) return nullptr;
  if (!files::exists(impl->project + "/content/entry-story.json")) {
    error = "--project has no content/entry-story.json: " + options.project_dir;
    return nullptr;
  }
  std::string command;
  // Without the option command stays empty and ApkBuild refuses each start. Otherwise it becomes
  // an absolute path, because the child changes to the project folder before the exec and a
  // relative one would be looked up there.
  if (!options.apk_command.empty()) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (!::realpath(options.apk_command.c_str(), resolved) || ::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(resolved, X_OK) != 0) {
      error = "--apk-command is not an executable file: " + options.apk_command;
      return nullptr;
    }
    command = resolved;
  }
  if (options.port < 0 || options.port > 65535) {
    error = "--port must be 0 to 65535";
    return nullptr;
  }
  // Drawn anew on each open, so a page left from an earlier run must fetch the token again.
  const auto token = random::hex_id(TOKEN_BYTES);
  if (!token) {
    error = "the system gave no secure random bytes for the token";
    return nullptr;
  }
  impl->token = *token;
  impl->apk = std::make_unique<ApkBuild>(command, impl->project);
  impl->wire();
  // Loopback only, and no option for any other address.
  if (options.port == 0) {
    // A failed bind leaves the port at 0 or below, whichever branch ran, and the test below
    // catches both.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
  } else if (impl->server.bind_to_port("127.0.0.1", options.port)) {
    impl->port = options.port;
  }
  if (impl->port <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(options.port);
    return nullptr;
  }
  // A browser leaves the default port out of both.
  impl->host = impl->port == 80 ? "127.0.0.1" : "127.0.0.1:" + std::to_string(impl->port);
  impl->origin = "http://" + impl->host;
  return std::unique_ptr<Service>(new Service(std::move(impl)));
}

int Service::port() const { return _impl->port; }
std::string Service::url() const { return _impl->origin + "/"; }
// Blocks the calling thread until the server ends, so stop has to come from another thread.
bool Service::run() { return _impl->server.listen_after_bind(); }
void Service::stop() {
  if (_impl) _impl->server.stop();
}
bool Service::running() const { return _impl->server.is_running(); }

}  // namespace cranklet::project_service
