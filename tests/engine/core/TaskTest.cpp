/*
 * Checks when coroutine tasks started by a behaviour pause, resume and end. StartTask runs a task
 * at once up to its first wait; after that rt.Frame resumes it, so tests start a task, step frames
 * and compare the log or a tick counter. The tests also cover the time scale, nested tasks, and
 * what stops a task: its handle, its object going inactive or being destroyed, or an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

class Host : public Behaviour {};

// The runtime must be declared before the host, since members are initialised in order and the
// host is created from it.
struct Fixture : ::testing::Test {
  Runtime rt;
  Host* host = rt.CreateObject("host")->AddComponent<Host>();
  std::vector<std::string> log;
  void Frames(int n, double dt = 0.01) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }
};

using TaskTest = Fixture;

// The wait and the label are taken by value because the coroutine outlives the call that starts it
// and keeps its own copies. The log is a reference and must outlive the task.
Task WaitThen(std::vector<std::string>& log, WaitAwaiter wait, std::string label) {
  log.push_back(label + ".start");
  co_await wait;
  log.push_back(label + ".done");
}

TEST_F(TaskTest, FirstWaitAlwaysYieldsAndNextFrameResumesOnTheNextFrame) {
  host->StartTask(WaitThen(log, NextFrame{}, "a"));
  EXPECT_EQ(log, (std::vector<std::string>{"a.start"}));
  rt.Frame(0.01);
  EXPECT_EQ(log.back(), "a.done");
}

// A delay that has already run out must not let the task carry on inside StartTask.
TEST_F(TaskTest, ZeroSecondsStillWaitsForALaterFrame) {
  host->StartTask(WaitThen(log, Seconds{0}, "a"));
  EXPECT_EQ(log.size(), 1u);
  rt.Frame(0.01);
  EXPECT_EQ(log.back(), "a.done");
}

// Each wait kind at time scale 1 and at 0: scaled waits freeze, the others go on.
struct WaitCase {
  const char* name;
  std::function<WaitAwaiter()> make;
  // Whether the wait ends although scaled time stands still.
  bool doneAtScaleZero;
};

TEST_F(TaskTest, EveryWaitKindAtTimeScaleOneAndZero) {
  std::vector<WaitCase> cases = {
      {"seconds", [] { return Seconds{0.1}; }, false},
      {"realSeconds", [] { return RealSeconds{0.1}; }, true},
      {"nextFrame", [] { return NextFrame{}; }, true},
      {"endOfFrame", [] { return EndOfFrame{}; }, true},
      {"physicsStep", [] { return NextPhysicsStep{}; }, false},
      {"until", [] { return Until{[] { return true; }}; }, true},
  };
  for (double scale : {1.0, 0.0}) {
    for (const auto& c : cases) {
      // Cleared for each case, so the last line can only come from the current task.
      log.clear();
      rt.GetClock().timeScale = scale;
      host->StartTask(WaitThen(log, c.make(), c.name));
      Frames(12, 0.01);  // 0.12 s
      bool done = log.back() == std::string(c.name) + ".done";
      EXPECT_EQ(done, scale == 1.0 || c.doneAtScaleZero) << c.name << " at scale " << scale;
      // Lets frozen waits run out, which proves they were paused and not lost, and leaves no task
      // behind for the next case.
      rt.GetClock().timeScale = 1.0;
      Frames(12, 0.01);
      EXPECT_EQ(log.back(), std::string(c.name) + ".done") << c.name << " after time runs again";
    }
  }
}

TEST_F(TaskTest, EndOfFrameResumesAfterRenderingInTheSameFrame) {
  struct Renderer : System {
    std::vector<std::string>* log;
    void Render() override { log->push_back("render"); }
  };
  // The pointer has no initial value, so it must be set before the first frame renders.
  rt.AddSystem<Renderer>()->log = &log;
  class Starter : public Behaviour {
   public:
    std::vector<std::string>* log;
    bool once = false;
    void OnFrame() override {
      if (once) return;
      // OnFrame runs every frame; the flag keeps it to a single task.
      once = true;
      StartTask(WaitThen(*log, EndOfFrame{}, "e"));
    }
  };
  rt.CreateObject("s")->AddComponent<Starter>()->log = &log;
  rt.Frame(0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"e.start", "render", "e.done"}));
}

TEST_F(TaskTest, SecondsCompleteInOrderOfTheirDelays) {
  host->StartTask(WaitThen(log, Seconds{0.5}, "slow"));
  host->StartTask(WaitThen(log, Seconds{0.1}, "fast"));
  // One second in total, enough for both delays. The task started second finishes first.
  Frames(60, 1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"slow.start", "fast.start", "fast.done", "slow.done"}));
}

Task Inner(std::vector<std::string>& log) {
  log.push_back("inner.start");
  co_await NextFrame{};
  log.push_back("inner.end");
}
// Awaiting a task starts it on the spot, and its end resumes the parent in the same frame, so
// nesting costs no extra frame.
Task Outer(std::vector<std::string>& log) {
  log.push_back("outer.start");
  co_await Inner(log);
  log.push_back("outer.end");
}

TEST_F(TaskTest, NestedTasksRunInsideTheirParent) {
  host->StartTask(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer.start", "inner.start"}));
  rt.Frame(0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"outer.start", "inner.start", "inner.end", "outer.end"}));
}

// Never ends by itself. It counts after the wait, so starting it leaves the counter unchanged and
// each frame adds one.
Task Forever(int& ticks) {
  while (true) {
    co_await NextFrame{};
    ++ticks;
  }
}

TEST_F(TaskTest, TasksStopWithDeactivationAndDestructionButNotWithDisabling) {
  int ticks = 0;
  TaskHandle handle = host->StartTask(Forever(ticks));
  host->Enabled(false);
  Frames(2);
  EXPECT_EQ(ticks, 2);
  host->GetObject()->SetActive(false);
  EXPECT_FALSE(handle.Running());
  Frames(2);
  EXPECT_EQ(ticks, 2);

  host->GetObject()->SetActive(true);
  host->Enabled(true);
  handle = host->StartTask(Forever(ticks));
  rt.Frame(0.01);
  // Going from 2 to 3 also shows that reactivation did not revive the old task, which would have
  // added a tick of its own.
  EXPECT_EQ(ticks, 3);
  rt.Destroy(host->GetObject());
  rt.Frame(0.01);
  EXPECT_FALSE(handle.Running());
  EXPECT_EQ(rt.Tasks().Pending(), 0u);
}

TEST_F(TaskTest, StopTaskAndStartOnInactiveObject) {
  int ticks = 0;
  TaskHandle handle = host->StartTask(Forever(ticks));
  // Stopped before its first resume, so it never counts.
  host->StopTask(handle);
  Frames(2);
  EXPECT_EQ(ticks, 0);
  host->GetObject()->SetActive(false);
  LogCapture capture;
  // Refused with a log line and a handle that is not running, not with an exception.
  EXPECT_FALSE(host->StartTask(Forever(ticks)).Running());
  EXPECT_TRUE(capture.Contains("inactive"));
}

// Throws only after a wait, so the exception arises inside rt.Frame, which must log it and carry
// on.
Task Throws() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(TaskTest, AFailingTaskIsLoggedAndEnds) {
  LogCapture capture;
  TaskHandle handle = host->StartTask(Throws());
  rt.Frame(0.01);
  EXPECT_FALSE(handle.Running());
  EXPECT_TRUE(capture.Contains("boom"));
}

}  // namespace
