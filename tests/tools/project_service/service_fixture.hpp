#pragma once
// A real project service on 127.0.0.1 and a port of its own, over a
// temporary copy of a few project documents and a small web folder, and a
// raw HTTP/1.1 exchange that sends exactly the headers a case names (Host
// included, or none).
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json/json.hpp"
#include "platform/temp_dir.hpp"
#include "tools/project_service/project_service.hpp"

namespace cranklet::testing {

struct RawReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  Json json;  // the body as JSON, null when it is not
  std::string error() const;
};

// Sends `request` as it stands on a fresh connection and reads the answer
// to the end of the connection.
RawReply raw_exchange(int port, const std::string& request);

// One request of a case; every header is sent only when set.
struct Call {
  std::string method = "GET";
  std::string target;
  std::optional<std::string> host;
  std::optional<std::string> origin;
  std::optional<std::string> token;
  std::optional<std::string> type;
  std::optional<std::string> if_match;
  std::string body;
  // Overrides the Content-Length sent (the body is sent as given).
  std::optional<std::size_t> declared_length;
};

class ServiceFixture {
 public:
  // `apk_command`: a stand-in build program, "" for none.
  explicit ServiceFixture(const std::string& apk_command = "");
  ~ServiceFixture();

  int port() const { return _service->port(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  std::string origin() const { return "http://" + host(); }
  const std::string& token() const { return _token; }
  const TempDir& project() const { return _project; }
  const TempDir& web() const { return _web; }

  // The call with the right Host and, for writes, the right Origin, token
  // and type filled in where the case left them unset.
  Call good(std::string method, std::string target) const;
  RawReply send(const Call& call) const;

  // The project file's bytes.
  std::string read(const std::string& relative) const;
  // Every file under the project and web folders with its bytes.
  std::map<std::string, std::string> snapshot() const;

 private:
  TempDir _project;
  TempDir _web;
  std::unique_ptr<project_service::Service> _service;
  std::thread _thread;
  std::string _token;
};

// The stand-in build program: a shell script written into `dir` and made
// executable.
std::string write_script(const TempDir& dir, const std::string& name, const std::string& body);

}  // namespace cranklet::testing
