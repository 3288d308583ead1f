#pragma once
// What the bot and the script commands both do to the game: press and drag on screen, press a
// widget, drop a sticker on its spot, and tell which state the screens are in.

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Json.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"

namespace game {
class LevelController;
}

namespace app::harness {

using Args = std::vector<std::string>;

// A manager that exists already; the harness never creates one by looking.
template <class T>
T* Find() {
  return engine::Runtime::Current().FindObjectOfType<T>();
}

game::LevelController* Level();

void Push(engine::InputEvent::Kind kind, glm::vec2 screen);
std::optional<glm::vec2> WorldToScreen(glm::vec3 world);
// The point on the z = 0 plane under world (x, y), as seen through the main camera.
std::optional<glm::vec2> PlaneToScreen(double x, double y);
// Presses at `from`, moves in even steps over `seconds` and releases at `to`.
void Drag(engine::ScriptDriver& d, glm::vec2 from, glm::vec2 to, double seconds);
void Tap(engine::ScriptDriver& d, glm::vec2 at);
void BackKey(engine::ScriptDriver& d);

bool Numbers(const Args& args, std::size_t from, std::size_t count, std::vector<double>& out,
             std::string& error);

bool Click(engine::ScriptDriver& d, const std::string& name, std::string& error);
// Where sticker i belongs: its target spot (free-placement levels carry a suggested spot there
// too), else its resting spot.
glm::vec2 SpotOf(game::LevelController& level, std::size_t i);
bool Place(engine::ScriptDriver& d, std::size_t i, std::optional<glm::vec2> offset, bool outside,
           std::string& error);

bool InGameReady();
// The state is applied and no other change is pending (the input blocker is down).
bool StateIs(const std::string& name);

// What `listen` heard, in script order: the UI state, then the RMS and peak of the mixed output.
engine::Json& Heard();

// Completes the current level as a player would: every sticker to its spot, then the phase that
// follows; returns once the result state is applied. With `soak`, drops land with seeded random
// offsets and stray taps and back keys come in between.
bool FinishLevel(engine::ScriptDriver& d, engine::Random* soak, std::string& error);

}  // namespace app::harness
