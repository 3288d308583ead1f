#pragma once
// Clocks of the running frame. Inside a physics step the delta is the fixed step.

namespace engine {

struct Clock {
  static constexpr double PHYSICS_STEP = 0.02;
  static constexpr double MAX_DELTA = 1.0 / 3.0;

  double timeScale = 1.0;
  double deltaTime = 0.0;          // scaled, of this frame
  double unscaledDeltaTime = 0.0;  // real, of this frame
  double time = 0.0;               // scaled time since start
  double realTime = 0.0;           // real time since start
  double accumulator = 0.0;        // scaled time not yet consumed by physics steps
  long frameCount = 0;
  bool inPhysicsStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeSinceStart();
  static float RealTimeSinceStart();
  static float TimeScale();
  static void TimeScale(float scale);
  static float PhysicsStep() { return static_cast<float>(Clock::PHYSICS_STEP); }
  static long FrameCount();
};

}  // namespace engine
