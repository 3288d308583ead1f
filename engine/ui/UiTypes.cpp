/*
 * Makes the widget components known to the type registry and teaches it the "rect" object key.
 * ReadRect depends on that registration, because it looks up the fields of RectTransform by name
 * while a template is read.
 */
#include "engine/ui/UiTypes.hpp"

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/FontAsset.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SafeArea.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"

namespace engine {

namespace {

// Reads each key on its own: an unknown one is reported and the loop goes on, so a single pass can
// report several mistakes.
void ReadRect(Object& object, const Json& value, ReadContext& ctx) {
  if (!value.is_object()) {
    ctx.Error("\"rect\" must be an object");
    return;
  }
  RectTransform* rect = object.GetComponent<RectTransform>();
  // Reuses a rectangle the object already has, so keys absent from the JSON leave its values as
  // they are.
  if (!rect) rect = object.AddComponent<RectTransform>();
  const ComponentType* type = TypeRegistry::Get().Find("RectTransform");
  for (auto it = value.begin(); it != value.end(); ++it) {
    // Scale and rotation live in the object's own transform and not in RectTransform, so they are
    // handled before the field lookup.
    if (it.key() == "scale")
      ReadValue(it.value(), object.transform.localScale, ctx, "scale");
    else if (it.key() == "rotation")
      ReadValue(it.value(), object.transform.localRotation, ctx, "rotation");
    else if (const FieldInfo* field = type ? type->Field(it.key()) : nullptr)
      field->read(*rect, it.value(), ctx);
    else
      ctx.Error("unknown rect key \"" + it.key() + "\" on \"" + object.name + "\"");
  }
}

}  // namespace

void RegisterUiTypes() {
  TypeRegistry& registry = TypeRegistry::Get();
  // The name must match the one ReadRect looks up, or every key but scale and rotation would be
  // reported as unknown.
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasScaler>("CanvasScaler");
  registry.Register<SafeArea>("SafeArea");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<ToggleGroup>("ToggleGroup");
  registry.Register<ScrollRect>("ScrollRect");
  registry.Register<RectMask>("RectMask");
  registry.Register<GridLayout>("GridLayout");
  registry.AddObjectKey("rect", ReadRect);
  SpriteAsset::RegisterLoader();
  FontAsset::RegisterLoader();
}

}  // namespace engine
