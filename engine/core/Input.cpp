/*
 * Push appends events to the current runtime's queue, and BeginFrame later turns them into press
 * flags, a pointer position and a key list. The static getters read that state through S(), so
 * pointer and key answers hold steady between two BeginFrame calls. Each call looks up the current
 * runtime again.
 */
#include "engine/core/Input.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"

namespace engine {

void InputState::BeginFrame() {
  pointerDown = false;
  pointerUp = false;
  keysDown.clear();
  glm::vec2 before = pointerPosition;
  bool transition = false;
  while (!queue.empty()) {
    const InputEvent& e = queue.front();
    if (e.kind == InputEvent::Kind::KEY_DOWN) {
      keysDown.push_back(e.key);
      queue.pop_front();
      continue;
    }
    // Keys queued ahead of that event are still taken: press, key, release, key gives the press
    // and first key now, the release and second key next frame.
    if (transition) break;  // the next pointer event belongs to the next frame
    switch (e.kind) {
      case InputEvent::Kind::POINTER_DOWN:
        if (!pointerHeld) {
          pointerDown = pointerHeld = transition = true;
        }
        pointerPosition = e.position;
        break;
      case InputEvent::Kind::POINTER_UP:
        if (pointerHeld) {
          pointerUp = transition = true;
          pointerHeld = false;
        }
        pointerPosition = e.position;
        break;
      case InputEvent::Kind::POINTER_MOVE:
        pointerPosition = e.position;
        break;
      case InputEvent::Kind::KEY_DOWN:
        break;
    }
    queue.pop_front();
  }
  // A press frame reports no movement, so the jump from the last position to a new touch point
  // does not count as a drag.
  pointerDelta = pointerDown ? glm::vec2(0.0f) : pointerPosition - before;
}

namespace {
InputState& S() {
  return Runtime::Current().GetInput();
}
}  // namespace

bool Input::GetPointerDown() {
  return S().pointerDown;
}
bool Input::GetPointer() {
  return S().pointerHeld;
}
bool Input::GetPointerUp() {
  return S().pointerUp;
}
glm::vec2 Input::PointerPosition() {
  return S().pointerPosition;
}
bool Input::GetKeyDown(int key) {
  const auto& keys = S().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
bool Input::MultiTouchEnabled() {
  return S().multiTouchEnabled;
}
void Input::MultiTouchEnabled(bool enabled) {
  S().multiTouchEnabled = enabled;
}
void Input::Push(const InputEvent& event) {
  S().queue.push_back(event);
}

}  // namespace engine
