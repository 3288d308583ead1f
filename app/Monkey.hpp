#pragma once
// The seeded random player of the headless harness: taps anywhere and on buttons, drags, holds,
// back keys (also under advertisements), background and foreground, visits to the stage select, at
// human and inhuman speeds and at frame rates from 20 to 144 a second, while the game's invariants
// are checked after every frame. Every event is written down as a script line, so that a broken
// invariant leaves a script that replays the run.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "Options.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/core/Ref.hpp"

namespace game {
class FillingSprite;
class LevelController;
}  // namespace game

namespace app {

// The checks that hold on every frame whatever the player does; the first broken one is kept.
class Invariants {
 public:
  // Looks at the frame just run; false once an invariant has broken.
  bool Check();
  const std::string& Broken() const { return broken_; }

 private:
  bool Fail(const std::string& why);

  std::string broken_;
  bool drawingInPlay_ = false;  // as the frame before ended
  bool fillingInPlay_ = false;
  bool drawing_ = false, filling_ = false;  // the phases, in play or not
  int ink_ = 0;
  engine::Ref<game::FillingSprite> fill_;
  float growth_ = 0.0f;
  float gauge_ = 0.0f;
  long loads_ = 0;
  long resultsBefore_ = 0;   // results shown when the page in front was loaded
  bool closing_ = false;     // the page in front has begun to close
  bool resultSeen_ = false;  // its result has been in front with nothing over it
  long transitions_ = 0;     // transitions started, as the frame before ended
  bool transitionShown_ = false;
  long transitionLoads_ = 0;  // levels loaded under the transition on screen
  int stage_ = 0, level_ = 0;
  int unlocked_ = 0;
};

class Monkey {
 public:
  Monkey(long events, std::uint64_t seed) : left_(events), state_(seed) {}

  // What a run of the random player plays on, drawn from its seed where the command line leaves it
  // open: a frame rate from 20 to 144 per second, the screen's insets, and on a fresh data folder a
  // record of a later stage (with its tutorials done or not).
  static void Vary(Options& options);

  // Sends events until all are sent, the game quits (the run is then started again) or an
  // invariant breaks.
  void Run(engine::ScriptDriver& d);
  // Checks the frame just run; once an invariant breaks the run stops.
  void AfterFrame(engine::ScriptDriver& d);
  bool Broken() const { return !invariants_.Broken().empty(); }
  const std::string& Why() const { return invariants_.Broken(); }

  // What carries over into the next run of the game, which starts in a fresh process: the events
  // left, the generator and the script lines added in this run.
  std::string Progress() const;
  bool TakeProgress(const std::string& text);
  void AddLine(const std::string& line) { script_.push_back(line); }
  bool Finished() const { return left_ <= 0; }
  bool WriteScript(const std::string& file, const Options& options) const;

 private:
  std::uint64_t Next();
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  glm::vec2 Anywhere(engine::ScriptDriver& d);

  // The primitives, each one frame (or `frames` frames) and one script line.
  bool Pointer(engine::ScriptDriver& d, int kind, glm::vec2 at);
  bool BackKey(engine::ScriptDriver& d);
  bool AppPause(engine::ScriptDriver& d, bool paused);
  bool Wait(engine::ScriptDriver& d, int frames);
  bool Stroke(engine::ScriptDriver& d, glm::vec2 from, glm::vec2 to, int frames, bool interrupt);
  bool Tap(engine::ScriptDriver& d, glm::vec2 at, int held);
  bool Advertisement(engine::ScriptDriver& d);
  bool StageSelect(engine::ScriptDriver& d);
  int Frames(engine::ScriptDriver& d, double seconds);
  bool Sticker(engine::ScriptDriver& d, game::LevelController& level, bool aimed);
  bool Event(engine::ScriptDriver& d);
  bool Stepped(engine::ScriptDriver& d, const std::string& line);

  long left_;
  std::uint64_t state_;
  std::vector<std::string> script_;
  std::size_t runStart_ = 0;  // the first script line of this run of the game
  Invariants invariants_;
};

}  // namespace app
