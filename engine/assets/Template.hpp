#pragma once
// Object templates: JSON trees of objects with components, instantiated into the scene.
//
//   { "name": "Menu", "tag": "Untagged", "layer": 5, "active": true, "id": "root",
//     "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "Button", "id": "play", "fields": { "target": "#icon" } } ],
//     "children": [ ... ] }
//
// "#id" references an object or component of the same template (remapped to the copies),
// "@path" an asset of the resources store.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Template : public Asset {
 public:
  Json root;
};

// Registers the template loader with the resources store (done once at start-up).
void RegisterTemplateLoader();

// A copy of the template in the scene under `parent` (local placement kept), lifecycle run.
// Null, with logged errors naming the template, when the template cannot be built at all;
// unknown component types or fields are logged and skipped.
Object* Instantiate(const Template& templ, Object* parent = nullptr);
// The detached copy, before it joins a scene; errors are appended.
std::unique_ptr<Object> Build(const Json& root, const std::string& source, std::vector<std::string>& errors);

// Builds the scene file (an object with "objects": [...]) into the current runtime; false on failure.
bool LoadScene(const std::string& path);

}  // namespace engine
