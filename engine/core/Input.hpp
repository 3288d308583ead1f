#pragma once
// The one pointer (mouse button 0 or the first finger) and the keys, as seen by this frame.
// Backends queue raw events; the runtime applies them at the input point of each frame, at most
// one press transition per frame so that a press and release in the same frame are both seen.
#include <deque>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

constexpr int KEY_BACK = 27;  // Escape on a desktop, the back key on a phone

struct InputEvent {
  enum class Kind { POINTER_DOWN, POINTER_MOVE, POINTER_UP, KEY_DOWN };
  Kind kind;
  glm::vec2 position{0.0f};
  int key = 0;
};

struct InputState {
  bool pointerDown = false;  // pressed this frame
  bool pointerHeld = false;
  bool pointerUp = false;  // released this frame
  glm::vec2 pointerPosition{0.0f};
  glm::vec2 pointerDelta{0.0f};
  std::vector<int> keysDown;  // pressed this frame
  bool multiTouchEnabled = true;
  std::deque<InputEvent> queue;

  // Consumes queued events for one frame.
  void BeginFrame();
};

class Input {
 public:
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();
  static glm::vec2 PointerPosition();
  static bool GetKeyDown(int key);
  static bool MultiTouchEnabled();
  static void MultiTouchEnabled(bool enabled);
  // Queues an event from a backend or the harness.
  static void Push(const InputEvent& event);
};

}  // namespace engine
