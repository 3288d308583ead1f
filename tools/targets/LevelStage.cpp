/*
 * Builds a level off screen and drives it by hand: cameras are drawn by explicit calls, and the
 * fill grows in a loop rather than with game time. The constructor sets up the systems and a main
 * camera, then Load adds the level that the other calls work on. GrowFill and PlaceOnTargets have
 * to come before Picture, which draws the scene as it stands. The coverage camera and the pixel
 * check share one render texture, through which the growth is measured.
 */
#include "tools/targets/LevelStage.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/anim/AnimTypes.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/assets/Json.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiTypes.hpp"
#include "game/core/RegisterGameTypes.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/gameplay/BaseDiary.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/servicekit/GameModule.hpp"
#include "game/services/RegisterServicesTypes.hpp"

namespace tools {

namespace {

constexpr const char* LEVEL_PREFIX = "LevelController ";
constexpr int SAMPLE_RATE = 44100;  // the rate the game loads its clips at

// The main camera's own fields in the main scene (clear mode, sky colours, clip planes), so that
// the picture is drawn as the game's camera draws the page.
engine::Json MainCameraFields() {
  // A missing or unreadable scene gives an empty object, so the stage can still be built. A tagged
  // node without Camera fields is passed over and the search goes on.
  auto text = engine::Resources::Load<engine::TextAsset>("Scenes/Main");
  if (!text) return engine::Json::object();
  std::string error;
  engine::JsonLimits limits;
  limits.maxBytes = 4 * 1024 * 1024;
  auto scene = engine::ParseJson(text->text, error, limits);
  if (!scene || !scene->is_object() || !scene->contains("objects")) return engine::Json::object();
  for (const auto& node : (*scene)["objects"]) {
    if (!node.is_object() || node.value("tag", "") != "MainCamera" || !node.contains("components")) continue;
    for (const auto& c : node["components"])
      if (c.is_object() && c.value("type", "") == "Camera" && c.contains("fields")) return c["fields"];
  }
  return engine::Json::object();
}

// The runtime takes ownership; the returned pointer does not own, and is null when nothing was
// built. Errors are logged even when an object comes out.
engine::Object* Adopt(const engine::Json& root, const std::string& source, engine::Runtime& runtime) {
  std::vector<std::string> errors;
  auto object = engine::Build(root, source, errors);
  for (const auto& e : errors) engine::Log::Error(e);
  return object ? runtime.Adopt(std::move(object)) : nullptr;
}

}  // namespace

void LevelStage::RegisterTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  game::RegisterAllTypes(SAMPLE_RATE);
}

// "LevelController 2-1.json" yields "2-1". Sorting goes by the two numbers first, so "2-10"
// follows "2-9", which sorting by text would reverse. A folder that cannot be opened gives an
// empty list, not an exception.
std::vector<std::string> LevelStage::LevelNames() {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::pair<int, int>, std::string>> found;
  std::error_code ec;
  for (const auto& entry :
       fs::directory_iterator(fs::path(engine::Resources::Root()) / "Prefabs" / "Stage", ec)) {
    std::string file = entry.path().filename().string();
    if (file.rfind(LEVEL_PREFIX, 0) != 0 || entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string().substr(std::string(LEVEL_PREFIX).size());
    int stage = 0, level = 0;
    if (std::sscanf(name.c_str(), "%d-%d", &stage, &level) == 2) found.push_back({{stage, level}, name});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(f.second);
  return names;
}

LevelStage::LevelStage() {
  RegisterTypes();
  engine::Physics2D::Ensure(runtime_);
  engine::AnimationSystem::Of(runtime_);
  render_ = runtime_.AddSystem<engine::RenderSystem>(2);
  render_->renderScreenEveryFrame = false;
  engine::Json camera = {
      {"name", "TargetCamera"},
      {"transform", {{"position", engine::Json::array({0.0f, 0.0f, CAMERA_Z})}}},
      {"components", engine::Json::array({{{"type", "Camera"}, {"fields", MainCameraFields()}}})}};
  if (engine::Object* object = Adopt(camera, "the target camera", runtime_))
    camera_ = object->GetComponent<engine::Camera>();
  // camera_ has to be set from here on: Load, Picture and MainCamera use it without a check.
  if (!camera_) camera_ = runtime_.CreateObject("TargetCamera")->AddComponent<engine::Camera>();
  // Needed for the fallback camera, which was created without a position.
  camera_->GetTransform().Position({0.0f, 0.0f, CAMERA_Z});
}

LevelStage::~LevelStage() = default;

// Meant for one call per stage: a second would add its level beside the first, since nothing here
// removes one.
bool LevelStage::Load(const std::string& name) {
  std::string path = std::string("Prefabs/Stage/") + LEVEL_PREFIX + name;
  auto levelTemplate = engine::Resources::Load<engine::Template>(path);
  if (!levelTemplate) {
    engine::Log::Error("No level template " + path);
    return false;
  }
  engine::Object* root = engine::Instantiate(*levelTemplate);
  level_ = root ? root->GetComponentInChildren<game::LevelController>(true) : nullptr;
  if (!level_) {
    engine::Log::Error("The level template " + path + " has no level controller");
    return false;
  }
  // A missing desk is no failure: the level still loads without it.
  if (auto desk = engine::Resources::Load<engine::Template>("Prefabs/Environment/Environment01"))
    engine::Instantiate(*desk);
  camera_->fieldOfView = level_->FovNearSize();
  return true;
}

game::FillingSprite* LevelStage::Filling() const {
  return level_ ? level_->FillingSprite() : nullptr;
}

game::CheckPixel* LevelStage::Checker() const {
  return level_ ? level_->CheckPixel() : nullptr;
}

// The match is by shared texture, not by name. Without the null check, a checker with no texture
// would match a camera with no target.
engine::Camera* LevelStage::CoverageCamera() const {
  game::CheckPixel* checker = Checker();
  if (!checker || !checker->renderTexture) return nullptr;
  for (engine::Camera* camera : runtime_.FindObjectsOfType<engine::Camera>())
    if (camera->targetTexture == checker->renderTexture) return camera;
  return nullptr;
}

void LevelStage::PlaceOnTargets() {
  if (!level_) return;
  // Items and spots pair up by index, up to the end of the shorter list. The item's parent is what
  // moves, and it keeps its own z.
  for (std::size_t i = 0; i < level_->itemList.size() && i < level_->targetedStickerPos.size(); ++i) {
    if (!level_->itemList[i]) continue;
    engine::Object* root = level_->itemList[i]->GetObject()->Parent();
    if (!root) continue;
    glm::vec2 target = level_->targetedStickerPos[i];
    root->transform.Position({target.x, target.y, root->transform.Position().z});
  }
}

float LevelStage::CountWhite() {
  engine::Camera* camera = CoverageCamera();
  if (!camera) return 0.0f;
  render_->RenderCamera(*camera, camera->targetTexture->texture);
  return Checker()->CountWhite();
}

// Counts before each growth step, so the result is the number of steps taken, 0 when already
// covered. With maxFrames 2 the area is counted after 0, 1 and 2 steps before giving up. Without a
// fill the result is also -1.
int LevelStage::GrowFill(int maxFrames) {
  game::FillingSprite* filling = Filling();
  if (!filling || !filling->fillingPos) return -1;
  for (int frame = 0; frame <= maxFrames; ++frame) {
    if (CountWhite() == 0.0f) return frame;
    filling->fillingPos->transform.localScale += glm::vec3(filling->fillingSpeed);
  }
  return -1;
}

engine::Texture LevelStage::Picture() {
  // The cover stays off afterwards; it is not switched back on once the picture is drawn.
  if (level_ && level_->baseObject)
    if (engine::Object* cover = level_->baseObject->GetObject()->Find("Cover")) cover->SetActive(false);
  engine::RenderTexture target;
  target.Resize(PICTURE_WIDTH, PICTURE_HEIGHT);
  render_->RenderCamera(*camera_, target);
  engine::Texture picture = target.ReadTexture({0, 0, PICTURE_WIDTH, PICTURE_HEIGHT});
  for (auto& p : picture.Pixels()) p.a = 255;
  picture.Apply();
  return picture;
}

}  // namespace tools
