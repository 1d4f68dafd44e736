#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/signal.hpp"

using namespace cranklet;

namespace {
struct Receiver : Trackable {
  std::vector<int> got;
};
}  // namespace

TEST(Signal, ConnectEmitDisconnectInOrder) {
  Signal<int> s;
  std::vector<std::string> log;
  Connection a = s.connect([&](int v) { log.push_back("a" + std::to_string(v)); });
  s.connect([&](int v) { log.push_back("b" + std::to_string(v)); });
  s.emit(1);
  a.disconnect();
  EXPECT_FALSE(a.connected());
  s.emit(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(s.size(), 1u);
}

TEST(Signal, ConnectionEndsWithReceiverOrSender) {
  Connection c;
  {
    Signal<int> s;
    auto r = std::make_unique<Receiver>();
    c = s.connect(*r, [rp = r.get()](int v) { rp->got.push_back(v); });
    s.emit(3);
    EXPECT_EQ(r->got, std::vector<int>{3});
    r.reset();
    EXPECT_FALSE(c.connected());
    s.emit(4);  // the freed receiver is not called
    EXPECT_TRUE(s.empty());
    c = s.connect([](int) {});
    EXPECT_TRUE(c.connected());
  }
  EXPECT_FALSE(c.connected());  // the sender went away
  c.disconnect();               // and disconnecting then is harmless
}

TEST(Signal, ScopedConnectionEndsAtScopeExit) {
  Signal<> s;
  int n = 0;
  {
    ScopedConnection sc = s.connect([&] { ++n; });
    s.emit();
  }
  s.emit();
  EXPECT_EQ(n, 1);
}

TEST(Signal, HandlersMayDisconnectFreeAndDestroyDuringEmit) {
  // A receiver that frees itself from inside its own call, one that cuts a
  // later receiver off, and one connected during the emission.
  Signal<> s;
  std::vector<std::string> log;
  auto self_freeing = std::make_unique<Receiver>();
  Receiver* raw = self_freeing.get();
  Connection later;
  s.connect(*raw, [&] {
    log.push_back("self");
    self_freeing.reset();  // the receiver dies inside its own call
  });
  s.connect([&] {
    log.push_back("cutter");
    later.disconnect();
    s.connect([&] { log.push_back("new"); });
  });
  later = s.connect([&] { log.push_back("later"); });
  s.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "cutter"}));
  log.clear();
  s.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"cutter", "new"}));

  // The sender itself destroyed by a handler: the rest are skipped safely.
  auto owned = std::make_unique<Signal<>>();
  int after = 0;
  owned->connect([&] { owned.reset(); });
  owned->connect([&] { ++after; });
  owned->emit();
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(after, 0);
}
