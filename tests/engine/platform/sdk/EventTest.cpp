/*
 * Checks engine::Event: attaching, detaching, raising and copying lists of handlers. Handlers
 * append a line to the shared calls vector, so comparing that vector shows both who was called and
 * in which order. A member handler is matched by its object and method, a free function by its
 * address, and a lambda only through the Handler object that was made from it.
 */
#include "engine/core/Event.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by the listeners, the free function and the lambdas; SetUp empties it so that no test
// sees the lines of an earlier one.
std::vector<std::string> calls;

struct Listener {
  std::string name;
  void Hit(int value) { calls.push_back(name + ".Hit " + std::to_string(value)); }
  void Other(int value) { calls.push_back(name + ".Other " + std::to_string(value)); }
};

void FreeHit(int value) {
  calls.push_back("free " + std::to_string(value));
}

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(EventTest, MemberHandlersAreIdentifiedByObjectAndMethod) {
  Listener a{"a"}, b{"b"};
  engine::Event<int> event;
  EXPECT_TRUE(event.AddOnce({&a, &Listener::Hit}));
  // The same object and method are already attached, so AddOnce refuses and returns false; a plain
  // += would add a second copy.
  EXPECT_FALSE(event.AddOnce({&a, &Listener::Hit}));
  event += {&b, &Listener::Hit};
  event += {&a, &Listener::Other};
  event += &FreeHit;
  event(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit 1", "b.Hit 1", "a.Other 1", "free 1"}));

  // Detaching removes exactly that handler: same method of another object and another method stay.
  event -= {&a, &Listener::Hit};
  event -= &FreeHit;
  calls.clear();
  event(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Hit 2", "a.Other 2"}));
  EXPECT_FALSE(event.Contains({&a, &Listener::Hit}));
  EXPECT_TRUE(event.Contains({&a, &Listener::Other}));
}

TEST_F(EventTest, DetachingRemovesOneCopyAndLambdasMatchOnlyTheirOwnHandler) {
  Listener a{"a"};
  engine::Event<int> event;
  event += {&a, &Listener::Hit};
  event += {&a, &Listener::Hit};
  event -= {&a, &Listener::Hit};
  EXPECT_EQ(event.Count(), 1u);

  auto lambda = [](int v) { calls.push_back("lambda " + std::to_string(v)); };
  // Keeping the Handler is what makes the lambda detachable later: its copies match each other,
  // while a new Handler built from the same lambda does not.
  engine::Event<int>::Handler kept(lambda);
  event += kept;
  event -= engine::Event<int>::Handler(lambda);  // an equal callable, but not this handler
  // One remaining a.Hit plus kept makes two.
  EXPECT_EQ(event.Count(), 2u);
  event -= kept;
  event -= {&a, &Listener::Hit};
  EXPECT_TRUE(event.Empty());
  event -= kept;  // absent: nothing happens
  EXPECT_FALSE(event);
}

TEST_F(EventTest, ChangesDuringARaiseAndThrowingHandlers) {
  Listener late{"late"}, victim{"victim"};
  engine::Event<int> event;
  // This handler changes the event's own list while the raise is still going through it, so the
  // raise must cope with entries vanishing and appearing ahead of it.
  event += [&](int) {
    calls.push_back("first");
    event -= {&victim, &Listener::Hit};
    event += {&late, &Listener::Hit};
  };
  event += {&victim, &Listener::Hit};
  event(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));  // detached: skipped; attached: next raise

  engine::Event<int> throwing;
  throwing += [](int) { throw std::runtime_error("boom"); };
  throwing += {&late, &Listener::Hit};
  calls.clear();
  // The exception leaves the raise and reaches the caller, so the handler attached after the
  // throwing one is not called.
  EXPECT_THROW(throwing(3), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, CopiesAreDetachedIndependently) {
  Listener a{"a"};
  engine::Event<int> original;
  original += {&a, &Listener::Hit};
  // The copy has its own list: detaching from the original afterwards leaves its handler in place.
  engine::Event<int> copy = original;
  original -= {&a, &Listener::Hit};
  copy(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit 5"}));
  EXPECT_TRUE(original.Empty());
}

}  // namespace
