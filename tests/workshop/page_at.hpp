#pragma once
// A page around the workshop's web code whose location a test sets: its
// protocol, host name and origin, as the browser would read them.
#include <functional>
#include <string>
#include <utility>

#include "platform/page_bridge.hpp"

namespace cranklet::testing {

class PageAt final : public page::Bridge {
 public:
  PageAt(std::string protocol, std::string host, std::string origin)
      : _protocol(std::move(protocol)), _host(std::move(host)), _origin(std::move(origin)) {}
  bool available() const override { return true; }
  files::Status create(std::string_view, std::string_view) override { return no(); }
  files::Status set_style(std::string_view, std::string_view, std::string_view) override { return no(); }
  files::Status set_text(std::string_view, std::string_view) override { return no(); }
  files::Status set_attribute(std::string_view, std::string_view, std::string_view) override { return no(); }
  files::Status remove(std::string_view) override { return no(); }
  bool exists(std::string_view) const override { return false; }
  page::Id listen(std::string_view, std::string_view, std::function<void(const page::Event&)>) override { return 0; }
  void unlisten(page::Id) override {}
  files::Status choose_file(std::string_view, std::size_t, std::function<void(const page::ChosenFile&)>) override {
    return no();
  }
  files::Status download(std::string_view, std::string_view, std::string_view) override { return no(); }
  void write_clipboard(std::string_view, std::function<void(files::Status)>) override {}
  std::string pointer_type() const override { return "mouse"; }
  // What a page's address would be read as, deliberately unlike its parts:
  // the client must not parse it.
  std::string location() const override { return "https://localhost/cranklet.html"; }
  std::string protocol() const override { return _protocol; }
  std::string host_name() const override { return _host; }
  std::string origin() const override { return _origin; }
  void on_back(std::function<void()>) override {}

  // A page the service at that port served.
  static PageAt served_by(int port) { return PageAt("http:", "127.0.0.1", "http://127.0.0.1:" + std::to_string(port)); }

 private:
  std::string _protocol, _host, _origin;
  static files::Status no() { return files::Status::failure("no"); }
};

}  // namespace cranklet::testing
