#pragma once
// One call for a control at the end of the frame, however often it is asked
// for before then: a page's refresh asked for by several signals of one frame
// runs once, after the handler that asked has returned.
#include <functional>
#include <utility>

#include "ui/control.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

class DeferredOnce {
 public:
  // Outside a tree there is no end of frame: the call runs at once. A call
  // whose owner is gone (or queued for freeing) by then does not run.
  void request(Control& owner, std::function<void()> call) {
    if (_queued) return;
    UiTree* tree = owner.tree();
    if (!tree) {
      call();
      return;
    }
    _queued = true;
    Handle<Control> alive(&owner);
    tree->call_deferred([this, alive, call = std::move(call)] {
      if (!alive) return;
      _queued = false;
      call();
    });
  }
  bool queued() const { return _queued; }

 private:
  bool _queued = false;
};

}  // namespace cranklet::ui
