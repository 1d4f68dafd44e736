/*
 * Runs a real service on a background thread over temporary folders and talks to it through plain
 * sockets. The constructor fills the folders, opens the service, starts the thread and fetches the
 * token that later calls carry. A test can take a well-formed Call from good(), change the part
 * its case is about and pass it to send(), which builds the request text; raw_exchange() then
 * carries it and splits the answer into a RawReply.
 */
#include "tools/project_service/service_fixture.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.hpp"

namespace cranklet::testing {

namespace fs = std::filesystem;

// Gives "" both when the body has no error member and when that member is not a string.
std::string RawReply::error() const {
  const Json* e = json::find(json, "error");
  return e && e->is_string() ? e->get<std::string>() : "";
}

RawReply raw_exchange(int port, const std::string& request) {
  // Status 0 marks an exchange that brought no complete response head, including a failed socket
  // or connect.
  RawReply reply;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return reply;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  // Ten seconds for each blocking send or recv, so a silent service ends the exchange instead of
  // hanging the test.
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::string raw;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // A refusal may come, and the connection close, before the whole body
    // is out: the answer is read either way.
    std::size_t sent = 0;
    while (sent < request.size()) {
      // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a write to a
      // closed connection into an error return; SIGPIPE would end the test process.
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    char buffer[65536];
    while (true) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      // 0 is the peer closing, a negative value an error or the timeout; whatever arrived before
      // is still parsed.
      if (n <= 0) break;
      raw.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  const auto head_end = raw.find("\r\n\r\n");
  if (head_end == std::string::npos) return reply;
  std::istringstream head(raw.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  // In "HTTP/1.1 200 OK" the code starts at index 9, and the length check ensures that three
  // characters can follow there.
  if (line.size() > 12) reply.status = std::atoi(line.c_str() + 9);
  while (std::getline(head, line)) {
    // getline splits at the line feed and leaves the carriage return on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Skips the colon and one space. The min keeps substr from throwing on a line that ends at its
    // colon. A repeated header keeps its last value.
    reply.headers[name] = line.substr(std::min(line.size(), colon + 2));
  }
  reply.body = raw.substr(head_end + 4);
  if (auto parsed = json::parse(reply.body); parsed.ok) reply.json = parsed.value;
  return reply;
}

namespace {

void copy_from_repo(const TempDir& project, const std::string& relative) {
  const fs::path target = fs::path(project.path()) / relative;
  // copy_file does not create missing folders, so the parents come first.
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(CRANKLET_SOURCE_ROOT) / relative, target);
}

}  // namespace

ServiceFixture::ServiceFixture(const std::string& apk_command) {
  for (const char* file : {"content/entry-story.json", "content/tutorial/01.json", "content/journey/11.json",
                           "content/journey/200.json"})
    copy_from_repo(_project, file);
  files::write_atomic(_project.file("secret.txt"), "outside the web folder");
  fs::create_directories(_web.file("sub"));
  files::write_atomic(_web.file("cranklet.html"), "<!doctype html><title>workshop</title>");
  files::write_atomic(_web.file("sub/page.js"), "console.log(1);");
  // A link inside the web folder to a file outside it, for cases about what the service will
  // serve.
  fs::create_symlink(_project.file("secret.txt"), _web.file("leak.txt"));

  project_service::Options options;
  options.project_dir = _project.path();
  options.web_dir = _web.path();
  // Port 0 lets the system pick a free one; port() tells which.
  options.port = 0;
  options.apk_command = apk_command;
  std::string error;
  _service = project_service::Service::open(options, error);
  // Thrown before the thread starts: a throwing constructor skips the destructor, and destroying a
  // joinable std::thread would terminate the process.
  if (!_service) throw std::runtime_error("the service did not open: " + error);
  _thread = std::thread([this] { _service->run(); });
  // Polls for about two seconds at most, then goes on to the request below either way.
  for (int i = 0; i < 2000 && !_service->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const RawReply discovery = send(good("GET", "/__project"));
  const Json* token = json::find(discovery.json, "token");
  if (token && token->is_string()) _token = token->get<std::string>();
}

// stop() comes first so that the join can return, and the service is released only once its thread
// no longer uses it.
ServiceFixture::~ServiceFixture() {
  _service->stop();
  _thread.join();
  _service.reset();
}

Call ServiceFixture::good(std::string method, std::string target) const {
  Call call;
  call.method = std::move(method);
  call.target = std::move(target);
  call.host = host();
  // Tests call.method, since the parameter has been moved from.
  if (call.method == "PUT" || call.method == "POST") call.origin = origin();
  // The token is itself read from /__project, so that request goes without one.
  if (call.target != "/__project") call.token = _token;
  if (call.method == "PUT") call.type = "application/json";
  return call;
}

RawReply ServiceFixture::send(const Call& call) const {
  std::string request = call.method + " " + call.target + " HTTP/1.1\r\n";
  if (call.host) request += "Host: " + *call.host + "\r\n";
  if (call.origin) request += "Origin: " + *call.origin + "\r\n";
  if (call.token) request += "X-Cranklet-Project: " + *call.token + "\r\n";
  if (call.type) request += "Content-Type: " + *call.type + "\r\n";
  if (call.if_match) request += "If-Match: " + *call.if_match + "\r\n";
  // A PUT or POST states its length even with an empty body, as "Content-Length: 0".
  if (call.method == "PUT" || call.method == "POST" || !call.body.empty() || call.declared_length)
    request += "Content-Length: " + std::to_string(call.declared_length.value_or(call.body.size())) + "\r\n";
  // Asks the service to close after answering; raw_exchange() reads until then and would otherwise
  // sit out its timeout.
  request += "Connection: close\r\n\r\n" + call.body;
  return raw_exchange(port(), request);
}

std::string ServiceFixture::read(const std::string& relative) const {
  return files::read(_project.file(relative)).data;
}

std::map<std::string, std::string> ServiceFixture::snapshot() const {
  std::map<std::string, std::string> out;
  // is_regular_file() follows links, so links are excluded separately. Full paths as keys keep the
  // two folders' files apart.
  for (const TempDir* dir : {&_project, &_web})
    for (const auto& e : fs::recursive_directory_iterator(dir->path()))
      if (e.is_regular_file() && !e.is_symlink()) out[e.path().string()] = files::read(e.path().string()).data;
  return out;
}

std::string write_script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.file(name);
  // The file must exist before chmod can set its execute bit.
  files::write_atomic(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace cranklet::testing
