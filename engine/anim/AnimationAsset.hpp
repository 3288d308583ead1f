#pragma once
// An animation asset: named states of keyframes over the local position, scale, rotation, image
// alpha and active flag of an object and of its descendants (addressed by a slash-separated path of
// names relative to the animated object; "" is the object itself).
//
//   { "states": {
//       "OPEN": { "loop": false, "length": 1.0, "tracks": [
//         { "path": "Cover", "property": "rotation",
//           "keys": [ { "time": 0, "value": [0, 0, 0], "ease": "outQuad" }, { "time": 1, "value": [0, 180, 0]
//           } ] },
//         { "path": "Cover/Shadow", "property": "alpha", "keys": [ { "time": 0, "value": 0 } ] },
//         { "path": "Tab", "property": "active", "keys": [ { "time": 0.5, "value": true } ] } ] } } }
//
// Values: position and scale are three numbers, rotation three Euler angles in degrees (interpolated
// angle by angle, so a key may turn by more than half a circle), alpha one number, active a boolean.
// Between two keys the value is interpolated linearly, or along the ease named on the earlier key;
// the active flag holds the value of the last key reached. Before the first key a track holds the
// first key's value and after the last the last one's. A state lasts `length` seconds (by default
// until its last key); a looping state starts again from its beginning.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Ease.hpp"
#include "engine/assets/Json.hpp"
#include "engine/assets/Resources.hpp"

namespace engine {

enum class AnimatedProperty { POSITION, SCALE, ROTATION, ALPHA, ACTIVE };

struct AnimationKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};     // alpha in x; the active flag as 1 or 0 in x
  Ease ease = Ease::LINEAR;  // of the segment that starts at this key
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::POSITION;
  std::vector<AnimationKey> keys;  // by time

  glm::vec3 Sample(float time) const;
};

struct AnimationState {
  std::string name;
  bool loop = false;
  float length = 0.0f;
  std::vector<AnimationTrack> tracks;
};

class AnimationAsset : public Asset {
 public:
  std::vector<AnimationState> states;

  const AnimationState* State(const std::string& name) const;

  // Null with a reason in `error` when the description is not a valid animation.
  static std::shared_ptr<AnimationAsset> FromJson(const Json& json, std::string& error);
};

// Registers the ".json" loader of animation assets with the resources store.
void RegisterAnimationLoader();

}  // namespace engine
