/*
 * Turns JSON trees into objects with components in two passes. The first creates the objects and
 * components, records their ids and queues the component fields; the second reads the queued
 * fields, when every id is known, so a reference may point forwards or backwards. The result joins
 * the runtime only after both passes. Errors are collected on the way and mostly cost just the
 * part they concern.
 */
#include "engine/assets/Template.hpp"

#include <map>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace {

// `fields` points into the parsed JSON, which therefore has to outlive ApplyFields().
struct PendingFields {
  Component* component;
  const ComponentType* type;
  const Json* fields;
};

// Serves one template or one scene. The maps hold plain pointers into the trees that Node()
// returns, so those must stay alive until ApplyFields() is done.
struct Builder {
  ReadContext ctx;
  std::map<std::string, Object*> objects;
  std::map<std::string, Component*> components;
  std::vector<PendingFields> pending;

  // A missing id is normal and gives false silently; an id that is not a string also gives false,
  // but is reported.
  bool Id(const Json& node, std::string& out) {
    auto it = node.find("id");
    if (it == node.end()) return false;
    if (!it->is_string()) {
      ctx.Error("\"id\" must be a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }

  std::unique_ptr<Object> Node(const Json& node, int depth) {
    if (!node.is_object()) {
      ctx.Error("an object must be a JSON object");
      return nullptr;
    }
    // The root has depth 0, so depth 48 is still built and depth 49 is refused with everything
    // below it; its parent just goes without that child.
    if (depth > 48) {
      ctx.Error("objects nested too deeply");
      return nullptr;
    }
    auto object = std::make_unique<Object>();
    // The ordered JSON type keeps keys in file order, so they take effect as written: an error
    // about a component can quote the object's name only if "name" came before "components".
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      if (key == "name") {
        ReadValue(value, object->name, ctx, "name");
      } else if (key == "tag") {
        ReadValue(value, object->tag, ctx, "tag");
      } else if (key == "layer") {
        ReadValue(value, object->layer, ctx, "layer");
      } else if (key == "active") {
        bool active = true;
        if (ReadValue(value, active, ctx, "active")) object->SetActive(active);
      } else if (key == "id") {
        std::string id;
        // Ids share one map across the whole build, so for a duplicate the one recorded last wins.
        if (Id(node, id)) objects[id] = object.get();
      } else if (key == "transform") {
        Transform(value, *object);
      } else if (key == "components") {
        Components(value, *object);
      } else if (key == "children") {
        if (!value.is_array()) {
          ctx.Error("\"children\" must be an array");
          continue;
        }
        for (const auto& child : value)
          if (auto built = Node(child, depth + 1)) object->AttachChild(std::move(built));
      } else if (const ObjectKeyHandler* handler = TypeRegistry::Get().ObjectKey(key)) {
        (*handler)(*object, value, ctx);
      } else {
        ctx.Error("unknown object key \"" + key + "\"");
      }
    }
    return object;
  }

  void Transform(const Json& value, Object& object) {
    if (!value.is_object()) {
      ctx.Error("\"transform\" must be an object");
      return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "position")
        ReadValue(it.value(), object.transform.localPosition, ctx, "position");
      else if (it.key() == "rotation")
        ReadValue(it.value(), object.transform.localRotation, ctx, "rotation");
      else if (it.key() == "scale")
        ReadValue(it.value(), object.transform.localScale, ctx, "scale");
      else
        ctx.Error("unknown transform key \"" + it.key() + "\"");
    }
  }

  void Components(const Json& list, Object& object) {
    if (!list.is_array()) {
      ctx.Error("\"components\" must be an array");
      return;
    }
    for (const auto& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        ctx.Error("a component needs a \"type\" string");
        continue;
      }
      std::string typeName = entry["type"].get<std::string>();
      const ComponentType* type = TypeRegistry::Get().Find(typeName);
      if (!type) {
        // A skipped component does not record its id either, so looking that id up later finds
        // nothing.
        ctx.Error("unknown component type \"" + typeName + "\" on \"" + object.name + "\"");
        continue;
      }
      // The component is attached now, but its fields wait, since a field may refer to an id that
      // has not been built yet.
      Component* component = object.AddComponent(type->create());
      std::string id;
      if (Id(entry, id)) components[id] = component;
      if (auto f = entry.find("fields"); f != entry.end()) {
        if (f->is_object())
          pending.push_back({component, type, &*f});
        else
          ctx.Error("\"fields\" of \"" + typeName + "\" must be an object");
      }
    }
  }

  // Run once, after the last Node() call. The lookups capture `this`, so the builder must stay in
  // place while they are in use, and they return null for an unknown id.
  void ApplyFields() {
    ctx.findObject = [this](const std::string& id) -> Object* {
      auto it = objects.find(id);
      return it == objects.end() ? nullptr : it->second;
    };
    ctx.findComponent = [this](const std::string& id) -> Component* {
      auto it = components.find(id);
      return it == components.end() ? nullptr : it->second;
    };
    for (const auto& p : pending)
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const FieldInfo* field = p.type->Field(it.key());
        if (!field) {
          ctx.Error("unknown field \"" + it.key() + "\" of \"" + p.type->name + "\"");
          continue;
        }
        field->read(*p.component, it.value(), ctx);
      }
  }
};

void Report(const std::vector<std::string>& errors) {
  for (const auto& e : errors) Log::Error("Template " + e);
}

}  // namespace

void RegisterTemplateLoader() {
  Resources::RegisterLoader<Template>(
      {".json"},
      [](const std::string& bytes, const std::string&, std::string& error) {
        JsonLimits limits;
        // Raises the default of 256 KiB to the loader's own limit; otherwise a template of 1 MiB
        // would be read from disk and then refused by the parser.
        limits.maxBytes = Resources::MAX_TEXT_BYTES;  // our own level and screen templates
        auto parsed = ParseJson(bytes, error, limits);
        if (!parsed) return std::shared_ptr<Asset>();
        if (!parsed->is_object()) {
          error = "a template must be a JSON object";
          return std::shared_ptr<Asset>();
        }
        auto t = std::make_shared<Template>();
        t->root = std::move(*parsed);
        return std::static_pointer_cast<Asset>(t);
      },
      Resources::MAX_TEXT_BYTES);
}

std::unique_ptr<Object> Build(const Json& root, const std::string& source, std::vector<std::string>& errors) {
  Builder builder;
  builder.ctx.source = "'" + source + "'";
  auto object = builder.Node(root, 0);
  // Without a root there is nothing to apply fields to; the errors are still passed on below.
  if (object) builder.ApplyFields();
  errors.insert(errors.end(), builder.ctx.errors.begin(), builder.ctx.errors.end());
  return object;
}

Object* Instantiate(const Template& templ, Object* parent) {
  std::vector<std::string> errors;
  auto object = Build(templ.root, templ.path, errors);
  // Reported before the null check, so skipped parts are logged even when the object itself was
  // built.
  Report(errors);
  if (!object) return nullptr;
  return Runtime::Current().Adopt(std::move(object), parent);
}

bool LoadScene(const std::string& path) {
  auto text = Resources::Load<TextAsset>(path);
  if (!text) {
    Log::Error("Scene '" + path + "' was not found");
    return false;
  }
  std::string error;
  JsonLimits limits;
  limits.maxBytes = 4 * 1024 * 1024;
  auto parsed = ParseJson(text->text, error, limits);
  // The checks run in this order because each relies on the one before. `error` stays empty when
  // the text parsed but has the wrong shape, which selects the "objects" message.
  if (!parsed || !parsed->is_object() || !parsed->contains("objects") || !(*parsed)["objects"].is_array()) {
    Log::Error("Scene '" + path +
               "' is not a scene file: " + (error.empty() ? "needs an \"objects\" array" : error));
    return false;
  }
  // One builder for the whole scene, so references cross between root objects.
  Builder builder;
  builder.ctx.source = "'" + path + "'";
  std::vector<std::unique_ptr<Object>> roots;
  // A root that cannot be built is reported and left out; the others still load, and the function
  // still returns true.
  for (const auto& node : (*parsed)["objects"])
    if (auto object = builder.Node(node, 0)) roots.push_back(std::move(object));
  builder.ApplyFields();
  Report(builder.ctx.errors);
  // Adopted only after the fields of all roots are applied, so no root enters the runtime while
  // references between roots are still unset.
  for (auto& root : roots) Runtime::Current().Adopt(std::move(root));
  return true;
}

}  // namespace engine
