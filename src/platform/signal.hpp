#pragma once
// The one event mechanism of every layer: the run, the interface and the
// screens above them.
//
// A Signal keeps its receivers in connection order. A connection ends by
// itself when the signal goes away or, when it was made with a receiver
// (any Trackable, every Control is one), when that receiver goes away.
// Emitting is safe against everything a handler may do meanwhile:
// disconnect itself or others, connect new receivers (they first hear the
// next emission), free its own receiver, or destroy the signal itself.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cranklet {

// A life token: whatever holds one is "alive" while its token is. Copying a
// Trackable gives the copy a token of its own; connections stay with the
// original.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() = default;

  std::weak_ptr<void> life_token() const { return _life; }

 private:
  std::shared_ptr<char> _life = std::make_shared<char>(0);
};

namespace detail {

struct SlotBase {
  bool connected = true;
  bool tracked = false;
  std::weak_ptr<void> receiver;

  bool live() const { return connected && (!tracked || !receiver.expired()); }
};

struct SignalCore {
  bool alive = true;
  int emitting = 0;
  std::vector<std::shared_ptr<SlotBase>> slots;

  void compact() {
    if (emitting > 0) return;
    std::erase_if(slots, [](const std::shared_ptr<SlotBase>& s) { return !s->live(); });
  }
};

}  // namespace detail

// A handle on one connection. Copies refer to the same connection; letting
// a Connection go does not end it (ScopedConnection does).
class Connection {
 public:
  Connection() = default;

  void disconnect() {
    if (auto slot = _slot.lock()) slot->connected = false;
    if (auto core = _core.lock()) core->compact();
    _slot.reset();
    _core.reset();
  }

  bool connected() const {
    auto slot = _slot.lock();
    auto core = _core.lock();
    return slot && core && core->alive && slot->live();
  }

 private:
  template <class... A>
  friend class Signal;
  Connection(std::weak_ptr<detail::SignalCore> core, std::weak_ptr<detail::SlotBase> slot)
      : _core(std::move(core)), _slot(std::move(slot)) {}

  std::weak_ptr<detail::SignalCore> _core;
  std::weak_ptr<detail::SlotBase> _slot;
};

// Ends its connection when it goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : _c(std::move(c)) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&& o) noexcept : _c(std::exchange(o._c, Connection{})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      _c.disconnect();
      _c = std::exchange(o._c, Connection{});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { _c.disconnect(); }

  void disconnect() { _c.disconnect(); }
  bool connected() const { return _c.connected(); }
  // Gives up ownership: the connection then lives on by itself.
  Connection release() { return std::exchange(_c, Connection{}); }

 private:
  Connection _c;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    _core->alive = false;
    for (auto& s : _core->slots) s->connected = false;
  }

  Connection connect(Handler fn) { return _add(std::move(fn), nullptr); }

  // Ends by itself when the receiver goes away.
  Connection connect(const Trackable& receiver, Handler fn) { return _add(std::move(fn), &receiver); }

  void disconnect_all() {
    for (auto& s : _core->slots) s->connected = false;
    _core->compact();
  }

  bool empty() const {
    for (auto& s : _core->slots)
      if (s->live()) return false;
    return true;
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (auto& s : _core->slots) n += s->live() ? 1 : 0;
    return n;
  }

  // Calls every live receiver connected before the emission began. The core
  // and each slot are held for the whole call, so a handler that destroys
  // the signal or its own receiver leaves nothing dangling here.
  template <class... CallArgs>
  void emit(CallArgs&&... args) const {
    std::shared_ptr<detail::SignalCore> core = _core;
    if (core->slots.empty()) return;
    std::vector<std::shared_ptr<detail::SlotBase>> snapshot = core->slots;
    ++core->emitting;
    for (auto& base : snapshot) {
      if (!core->alive) break;
      if (!base->live()) continue;
      // Keep the receiver alive for the length of its call when it can be.
      std::shared_ptr<void> hold = base->tracked ? base->receiver.lock() : nullptr;
      if (base->tracked && !hold) continue;
      hold.reset();  // a receiver may still free itself inside the call
      auto* slot = static_cast<Slot*>(base.get());
      Handler fn = slot->fn;  // the call survives its slot being dropped
      fn(args...);
    }
    --core->emitting;
    if (core->alive) core->compact();
  }

  template <class... CallArgs>
  void operator()(CallArgs&&... args) const {
    emit(std::forward<CallArgs>(args)...);
  }

 private:
  struct Slot : detail::SlotBase {
    Handler fn;
  };

  Connection _add(Handler fn, const Trackable* receiver) {
    _core->compact();
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    if (receiver) {
      slot->tracked = true;
      slot->receiver = receiver->life_token();
    }
    _core->slots.push_back(slot);
    return Connection(_core, slot);
  }

  std::shared_ptr<detail::SignalCore> _core = std::make_shared<detail::SignalCore>();
};

}  // namespace cranklet
