// Events: order of listeners, and safety when listeners add listeners or destroy their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;

TEST(Event, ListenersRunInOrderOfAdding) {
  Event<int> e;
  std::vector<std::string> log;
  // Appended rather than "a" + ...: g++ 12 at -O3 warns falsely (-Wrestrict) on the latter.
  e.AddListener([&](int v) { log.push_back(std::string("a").append(std::to_string(v))); });
  e.AddListener([&](int v) { log.push_back(std::string("b").append(std::to_string(v))); });
  e.Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7"}));
}

// The outer listener runs in both passes and adds a counter each time. The first Invoke leaves
// late at 0, because the counter it adds waits for the next pass. The second runs that counter and
// adds another, which also waits, so late is 1 and not 2.
TEST(Event, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
  Event<> e;
  int late = 0;
  e.AddListener([&] { e.AddListener([&] { ++late; }); });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 1);
}

// The first listener empties the list while the pass is under way, yet the second still runs,
// giving 2 calls. The next Invoke finds no listeners, so the count stays at 2.
TEST(Event, ClearingDuringInvokeKeepsTheCurrentPassSafe) {
  Event<> e;
  int calls = 0;
  e.AddListener([&] {
    ++calls;
    e.RemoveAllListeners();
  });
  e.AddListener([&] { ++calls; });
  e.Invoke();
  EXPECT_EQ(calls, 2);
  e.Invoke();
  EXPECT_EQ(calls, 2);
}

// LifeOf ties each listener to an object. No frame is stepped between Destroy(b) and b's turn, so
// the skip must take effect within the same pass.
TEST(Event, ListenerOfADestroyedObjectIsSkipped) {
  Engine engine(test_engine::QuietConfig());
  auto& a = engine.scene().CreateRoot("A");
  auto& b = engine.scene().CreateRoot("B");
  Event<> e;
  std::vector<std::string> log;
  e.AddListener(LifeOf(a), [&] {
    log.push_back("a");
    Destroy(b);
  });
  e.AddListener(LifeOf(b), [&] { log.push_back("b"); });
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

}  // namespace
