#pragma once
// The local project service: a development server on the author's machine
// that serves the web build and, under "/__project", the project's level
// documents and entry story with revisions, and Android package builds.
//
// It listens on 127.0.0.1 only. Requests under "/__project" must name the
// service itself as Host and, when they carry one, as Origin (writes must),
// and every one but the discovery of the token must carry that token. The
// token is made anew at each start and lives only in this process's memory.
#include <memory>
#include <string>

namespace cranklet::project_service {

struct Options {
  std::string project_dir;  // the clone whose content/ holds the documents
  std::string web_dir;      // the web build's files, served at "/"
  int port = 8000;          // 0: any free port
  std::string apk_command;  // the package build's program; "" for none
};

// The longest document text taken: the readers' ceiling of characters at
// four bytes each, and the trailing line break.
std::size_t max_document_bytes();

class Service {
 public:
  // Checks the folders and the command, makes the token and binds the port.
  // nullptr with a message in `error` when any of that fails.
  static std::unique_ptr<Service> open(const Options& options, std::string& error);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  int port() const;
  // "http://127.0.0.1:PORT/": where the author opens the workshop.
  std::string url() const;

  // Serves until stop(); false when listening failed.
  bool run();
  void stop();
  bool running() const;

  struct Impl;

 private:
  explicit Service(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace cranklet::project_service
