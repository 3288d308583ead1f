/*
 * Turns parsed JSON into animation states and samples their keyframes. The parsers nest as the
 * data does: FromJson calls ParseState, that calls ParseTrack, and that calls ParseValue for each
 * key. The first failure rejects the whole asset, and its reason travels up through one error
 * string. Parsing leaves each track with at least one key, sorted by time, and both the state's
 * length and the binary search in Sample depend on that.
 */
#include "engine/anim/AnimationAsset.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Returns false so that a parser can give its reason and leave in one statement.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// The match is exact, including case; an unknown name leaves `out` as it was.
bool ParseProperty(const std::string& name, AnimatedProperty& out) {
  static const std::pair<const char*, AnimatedProperty> NAMES[] = {
      {"position", AnimatedProperty::POSITION}, {"scale", AnimatedProperty::SCALE},
      {"rotation", AnimatedProperty::ROTATION}, {"alpha", AnimatedProperty::ALPHA},
      {"active", AnimatedProperty::ACTIVE},
  };
  for (const auto& [text, property] : NAMES)
    if (name == text) {
      out = property;
      return true;
    }
  return false;
}

// A number that a float holds (converting a larger one is undefined).
bool Finite(const Json& j) {
  // The comparison is made in double, before any narrowing: 1e300 is a valid JSON number but fails
  // here. NaN would fail too, since it compares false.
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// Scalars go into x with y and z at zero, so that Sample can treat the keys of each property as
// the same kind of vector.
bool ParseValue(const Json& j, AnimatedProperty property, glm::vec3& out) {
  switch (property) {
    case AnimatedProperty::ALPHA:
      if (!Finite(j)) return false;
      out = glm::vec3(j.get<float>(), 0.0f, 0.0f);
      return true;
    case AnimatedProperty::ACTIVE:
      if (!j.is_boolean()) return false;
      out = glm::vec3(j.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f);
      return true;
    default:
      if (!j.is_array() || j.size() != 3) return false;
      for (std::size_t i = 0; i < 3; ++i) {
        if (!Finite(j[i])) return false;
        out[static_cast<glm::length_t>(i)] = j[i].get<float>();
      }
      return true;
  }
}

bool ParseTrack(const Json& j, AnimationTrack& track, std::string& error) {
  if (!j.is_object()) return Fail(error, "a track is not an object");
  auto path = j.find("path");
  if (path != j.end() && !path->is_string()) return Fail(error, "a track's \"path\" is not a string");
  track.path = path != j.end() ? path->get<std::string>() : "";
  auto name = j.find("property");
  std::string property = name != j.end() && name->is_string() ? name->get<std::string>() : "";
  // The property has to be known before the keys are read, because it decides which form of value
  // they may have.
  if (!ParseProperty(property, track.property))
    return Fail(error, "unknown property \"" + property + "\" (position, scale, rotation, alpha, active)");
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty())
    return Fail(error, "the track of \"" + track.path + "\" has no keys");
  for (const auto& k : *keys) {
    AnimationKey key;
    // The tests run in this order because a const JSON object must not be indexed by a key it
    // lacks, and a value must be known to be a number before it is converted.
    if (!k.is_object() || !k.contains("time") || !Finite(k["time"]) || k["time"].get<float>() < 0.0f)
      return Fail(error, "a key of \"" + track.path + "\" has no time of 0 or more");
    key.time = k["time"].get<float>();
    if (!k.contains("value") || !ParseValue(k["value"], track.property, key.value))
      return Fail(error, "a key of \"" + track.path + "\" has no " + property + " value");
    if (k.contains("ease")) {
      std::string ease = k["ease"].is_string() ? k["ease"].get<std::string>() : "";
      if (!ParseEase(ease, key.ease)) return Fail(error, "unknown ease \"" + ease + "\"");
    }
    track.keys.push_back(key);
  }
  // The sort is stable so that keys of equal time keep their file order, which allows a jump. With
  // A and then B both at 0.5, the value runs towards A before 0.5 and starts from B at 0.5.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  return true;
}

// The reasons given here do not name the state; FromJson puts the name in front.
bool ParseState(const std::string& name, const Json& j, AnimationState& state, std::string& error) {
  if (!j.is_object()) return Fail(error, "it is not an object");
  state.name = name;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return Fail(error, "\"loop\" is not true or false");
    state.loop = j["loop"].get<bool>();
  }
  auto tracks = j.find("tracks");
  if (tracks != j.end()) {
    if (!tracks->is_array()) return Fail(error, "\"tracks\" is not an array");
    for (const auto& t : *tracks) {
      AnimationTrack track;
      if (!ParseTrack(t, track, error)) return false;
      // ParseTrack has refused empty tracks and sorted the keys, so back() exists and is the
      // latest. Tracks ending at 0.5 and 1.2 give a length of 1.2.
      state.length = std::max(state.length, track.keys.back().time);
      state.tracks.push_back(std::move(track));
    }
  }
  // Read after the tracks so that a stated length replaces the derived one. A shorter one cuts off
  // later keys; a longer one holds the last values until it is over.
  if (j.contains("length")) {
    if (!Finite(j["length"]) || j["length"].get<float>() < 0.0f)
      return Fail(error, "\"length\" is not a number of 0 or more");
    state.length = j["length"].get<float>();
  }
  return true;
}

}  // namespace

glm::vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  // The first key after `time`; the value holds before the first key and after the last.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& key) { return t < key.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const AnimationKey& from = *(next - 1);
  // A flag cannot be blended, so it keeps the earlier key's value right up to the next key.
  if (property == AnimatedProperty::ACTIVE) return from.value;
  float span = next->time - from.time;
  // With sorted keys, from.time <= time < next->time, so the fraction stays within 0..1. For
  // values 0 at time 1 and 10 at time 3, time 1.5 gives 0.25 and so 2.5 when linear; inQuad turns
  // 0.25 into 0.0625 and gives 0.625.
  float k = EaseValue(from.ease, span > 0.0f ? (time - from.time) / span : 1.0f);
  return from.value * (1.0f - k) + next->value * k;
}

// The pointer leads into `states`, so it holds only while the asset lives and that vector is not
// changed.
const AnimationState* AnimationAsset::State(const std::string& name) const {
  for (const auto& state : states)
    if (state.name == name) return &state;
  return nullptr;
}

std::shared_ptr<AnimationAsset> AnimationAsset::FromJson(const Json& json, std::string& error) {
  auto states = json.is_object() ? json.find("states") : json.end();
  if (!json.is_object() || states == json.end() || !states->is_object()) {
    error = "expected an object with \"states\": { name: state, ... }";
    return nullptr;
  }
  auto asset = std::make_shared<AnimationAsset>();
  for (const auto& [name, body] : states->items()) {
    AnimationState state;
    if (!ParseState(name, body, state, error)) {
      error = "state \"" + name + "\": " + error;
      return nullptr;
    }
    asset->states.push_back(std::move(state));
  }
  return asset;
}

void RegisterAnimationLoader() {
  Resources::RegisterLoader<AnimationAsset>(
      {".json"},
      [](const std::string& bytes, const std::string&, std::string& error) -> std::shared_ptr<Asset> {
        auto json = ParseJson(bytes, error);
        if (!json) return nullptr;
        return AnimationAsset::FromJson(*json, error);
      });
}

}  // namespace engine
