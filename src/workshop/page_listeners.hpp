#pragma once
// The listeners of one HTML section of ours: a listener hears its event only
// while the section's owner stands (the page may answer between frames, after
// the owner is gone), and every one is taken off the page when the owner closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/page_bridge.hpp"

namespace cranklet {

class PageListeners {
 public:
  explicit PageListeners(page::Bridge& bridge) : _bridge(bridge) {}
  PageListeners(const PageListeners&) = delete;
  PageListeners& operator=(const PageListeners&) = delete;
  ~PageListeners() { close(); }

  // `bare`: the listener hears the event but never a copy of the value.
  void listen(const std::string& id, const std::string& event, std::function<void(const page::Event&)> fn,
              bool bare) {
    std::weak_ptr<bool> alive = _alive;
    auto guarded = [alive, fn = std::move(fn)](const page::Event& e) {
      if (!alive.expired()) fn(e);
    };
    const page::Id id_of = bare ? _bridge.listen_bare(id, event, guarded) : _bridge.listen(id, event, guarded);
    if (id_of) _ids.push_back(id_of);
  }
  // Expires with the owner: for the owner's other late answers.
  std::weak_ptr<bool> alive() const { return _alive; }
  void close() {
    *_alive = false;
    for (page::Id id : _ids) _bridge.unlisten(id);
    _ids.clear();
  }

 private:
  page::Bridge& _bridge;
  std::vector<page::Id> _ids;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace cranklet
