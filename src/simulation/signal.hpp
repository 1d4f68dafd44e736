#pragma once
// A small signal: listeners are called in the order they were connected.
// The simulation keeps its own (it may not depend on the UI's).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace cranklet {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a handle for disconnect.
  std::size_t connect(Listener listener) {
    listeners_.push_back({++next_, std::move(listener)});
    return next_;
  }
  void disconnect(std::size_t handle) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == handle) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void emit(Args... args) const {
    // A copy: a listener may connect or disconnect while being called.
    const auto listeners = listeners_;
    for (const auto& [handle, listener] : listeners) {
      if (listener) listener(args...);
    }
  }
  std::size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::pair<std::size_t, Listener>> listeners_;
  std::size_t next_ = 0;
};

}  // namespace cranklet
