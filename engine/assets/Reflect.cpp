/*
 * Holds the non-template half of reflection: the colour and rotation readers and the registry's
 * tables. Registration fills those tables by name; lookups search them in order and return a
 * pointer to the entry, or null when nothing matches.
 */
#include "engine/assets/Reflect.hpp"

#include <algorithm>

namespace engine {

// "#ffcc00" gives (1, 0.8, 0, 1): each pair of digits is divided by 255 (cc is 204), and alpha
// stays 1 without a fourth pair. `out` is written only after every pair has been read.
bool ReadHexColour(const std::string& text, glm::vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  auto hex = [&](std::size_t at, float& v) {
    int value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
      char c = text[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      value = value * 16 + d;
    }
    v = static_cast<float>(value) / 255.0f;
    return true;
  };
  glm::vec4 c(1.0f);
  if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
  if (text.size() == 9 && !hex(7, c.a)) return false;
  out = c;
  return true;
}

bool Codec<glm::quat>::Read(const Json& j, glm::quat& out, ReadContext& ctx, const char* what) {
  if (j.is_array() && j.size() == 3) {
    glm::vec3 euler;
    if (!Codec<glm::vec3>::Read(j, euler, ctx, what)) return false;
    out = Transform::FromEuler(euler);
    return true;
  }
  glm::vec4 q;
  if (!j.is_array() || j.size() != 4 || !Codec<glm::vec4>::Read(j, q, ctx, what)) {
    ctx.Error(std::string(what) + ": expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    return false;
  }
  // The JSON order has w last, while glm's constructor takes it first. Normalising lets the input
  // be of other than unit length.
  out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
  return true;
}

Json Codec<glm::quat>::Write(const glm::quat& q) {
  // Always the Euler form, so a rotation read from four numbers is written back as three.
  return Codec<glm::vec3>::Write(Transform::ToEuler(q));
}

const FieldInfo* ComponentType::Field(const std::string& fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(ComponentType type) {
  // Replacing in place keeps one entry per name and its position in the search order.
  for (auto& t : types_)
    if (t.name == type.name) {
      t = std::move(type);
      return;
    }
  types_.push_back(std::move(type));
}

void TypeRegistry::AddObjectKey(const std::string& key, ObjectKeyHandler handler) {
  for (auto& k : objectKeys_)
    if (k.first == key) {
      k.second = std::move(handler);
      return;
    }
  objectKeys_.emplace_back(key, std::move(handler));
}

const ComponentType* TypeRegistry::Find(const std::string& name) const {
  for (const auto& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

const ComponentType* TypeRegistry::Find(const Component& component) const {
  // typeid on a reference gives the object's actual type, so a component of an unregistered
  // subclass is not found under its base.
  std::type_index type(typeid(component));
  for (const auto& t : types_)
    if (t.type == type) return &t;
  return nullptr;
}

const ObjectKeyHandler* TypeRegistry::ObjectKey(const std::string& key) const {
  for (const auto& k : objectKeys_)
    if (k.first == key) return &k.second;
  return nullptr;
}

Json TypeRegistry::Dump(const Component& component) const {
  Json out = Json::object();
  if (const ComponentType* type = Find(component))
    for (const auto& f : type->fields) out[f.name] = f.write(component);
  return out;
}

}  // namespace engine
