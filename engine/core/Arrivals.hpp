#pragma once
// When answers from outside the game reach it: web request outcomes, the analytics SDK's dependency
// check, anything a thread or the network finishes. In a window they arrive when they come. A
// headless run puts them on the simulated clock instead: each answer is due DELAY seconds of
// simulated time after it was asked for (sooner only when its own time-out is shorter), and the
// frame that reaches that point waits for the real answer. A seeded headless run thus gives the same
// game whatever the machine's speed or load.
#include <functional>

namespace engine {

class Arrivals {
 public:
  static constexpr double DELAY = 0.25;

  // Puts answers on the given simulated clock (seconds); an empty function puts them back on the
  // wall clock.
  static void Simulate(std::function<double()> now);
  static bool Simulated();
  // The simulated clock's reading; 0 when answers are not simulated.
  static double Now();
  // When an answer asked for now is due, given the asker's own time-out.
  static double DueAt(double timeoutSeconds);
};

}  // namespace engine
