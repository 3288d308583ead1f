#pragma once
// Decoration map records: which templates to place around a level, and where. Stored coordinates
// are thousandths ("p": {"x": 1500} is 1.5 units).
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Object.hpp"

namespace game {

// A vector as the serialiser stores it: {"x": ..., "y": ..., "z": ...}.
struct E_Vector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  ENGINE_REFLECT(E_Vector, x, y, z)
  glm::vec3 Value() const { return {x, y, z}; }
};

struct E_Object {
  int k = 0;
  E_Vector p;
  E_Vector s;
  E_Vector r;
  ENGINE_REFLECT(E_Object, k, p, s, r)

  int Key() const { return k; }
  void Key(int key) { k = key; }
  glm::vec3 Position() const { return p.Value(); }
  void Position(glm::vec3 v) { p = {v.x, v.y, v.z}; }
  glm::vec3 Scale() const { return s.Value(); }
  void Scale(glm::vec3 v) { s = {v.x, v.y, v.z}; }
  glm::vec3 Rotation() const { return r.Value(); }
  void Rotation(glm::vec3 v) { r = {v.x, v.y, v.z}; }
};

// The saved pose of one placed object, in real units.
struct E_Reset {
  glm::vec3 p{0.0f};
  glm::vec3 r{0.0f};
  glm::vec3 s{1.0f};
};

struct E_Environment {
  std::string l;
  std::vector<E_Object> objs;
  std::string ds;
  ENGINE_REFLECT(E_Environment, l, objs, ds)

  std::map<int, std::string> dicts;
  std::map<const engine::Object*, E_Reset> gameObjects;

  const std::string& Level() const { return l; }
  void Level(std::string level) { l = std::move(level); }
  const std::vector<E_Object>& Objects() const { return objs; }
  void Objects(std::vector<E_Object> objects) { objs = std::move(objects); }
};

}  // namespace game
