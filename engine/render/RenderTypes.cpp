/*
 * Decodes JSON bytes into materials and render-target assets, and hooks the render types into the
 * engine's registries. RegisterRenderTypes hands both decoders to Resources for the same .json
 * extension, so the asset type asked for, not the extension, tells them apart. A decoder that
 * rejects its input returns null and leaves a message in error.
 */
#include "engine/assets/Reflect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

namespace {

std::shared_ptr<Asset> DecodeMaterial(const std::string& bytes, const std::string& path, std::string& error) {
  auto parsed = ParseJson(bytes, error);
  if (!parsed) return nullptr;
  if (!parsed->is_object()) {
    error = "a material is a JSON object";
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  ReadContext ctx;
  ctx.source = "'" + path + "'";
  if (auto c = parsed->find("color"); c != parsed->end()) ReadValue(*c, material->color, ctx, "color");
  // A texture entry that reads as a null sprite is not an error here; the material keeps its
  // default texture.
  if (auto t = parsed->find("texture"); t != parsed->end()) {
    std::shared_ptr<SpriteAsset> sprite;
    if (ReadValue(*t, sprite, ctx, "texture") && sprite) material->texture = sprite->sprite.SharedTexture();
  }
  // ReadValue collects its errors in ctx. The first one is reported, and the partly filled
  // material is dropped.
  if (!ctx.errors.empty()) {
    error = ctx.errors.front();
    return nullptr;
  }
  return material;
}

std::shared_ptr<Asset> DecodeTarget(const std::string& bytes, const std::string&, std::string& error) {
  auto parsed = ParseJson(bytes, error);
  if (!parsed) return nullptr;
  // A root that is not an object, or a missing key, becomes 0 and fails the range check below.
  int width = parsed->is_object() ? parsed->value("width", 0) : 0;
  int height = parsed->is_object() ? parsed->value("height", 0) : 0;
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    error = "a render texture needs a width and a height of 1 to 4096 pixels";
    return nullptr;
  }
  auto target = std::make_shared<RenderTextureAsset>();
  target->texture.Resize(width, height);
  return target;
}

}  // namespace

void RegisterRenderTypes() {
  SpriteAsset::RegisterLoader();
  Resources::RegisterLoader<Material>({".json"}, DecodeMaterial);
  Resources::RegisterLoader<RenderTextureAsset>({".json"}, DecodeTarget);
  auto& r = TypeRegistry::Get();
  r.Register<Camera>("Camera");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Light>("Light");
}

}  // namespace engine
