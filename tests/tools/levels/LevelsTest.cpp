// The generated level templates, built as the game builds them: every reference resolves, a
// filling level's area is found by a press and measured by its coverage camera, the fill covers it
// in a hold of a few seconds, a drawing level's page is hit by the drawing ray, and a page's music
// display puts up its bars by itself, with no collider, and they rise once a beat plays.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/feedback/MusicBars.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "tools/targets/LevelStage.hpp"

namespace {

constexpr float FRAMES_PER_SECOND = 60.0f;
constexpr float CHARGE_SECONDS = 1.0f;    // the gauge fills over one second of holding
constexpr std::uint32_t DRAW_MASK = 256;  // the layer mask the drawing ray casts against
constexpr int SIZE = game::CheckPixel::SIZE;
constexpr int PIXELS = SIZE * SIZE;

constexpr const char* ASSETS = SCRAPBEAT_SOURCE_DIR "/assets";

void UseAssets() {
  // Setting the root empties the store's cache, so only the first use does.
  if (engine::Resources::Root() != ASSETS) engine::Resources::SetRoot(ASSETS);
}

// The levels whose controller has this flag set, or every level without one.
std::vector<std::string> Levels(const std::string& flag = "") {
  UseAssets();
  tools::LevelStage::RegisterTypes();
  std::vector<std::string> names;
  for (const std::string& name : tools::LevelStage::LevelNames()) {
    auto found = engine::Resources::Load<engine::Template>("Prefabs/Stage/LevelController " + name);
    if (!flag.empty() && found)
      for (const auto& c : found->root.value("components", engine::Json::array()))
        if (c.value("type", "") == "LevelController" &&
            c.value("fields", engine::Json::object()).value(flag, false))
          names.push_back(name);
    if (flag.empty() || !found) names.push_back(name);
  }
  return names;
}

bool HasComponent(const engine::Json& node, const std::string& type) {
  for (const auto& c : node.value("components", engine::Json::array()))
    if (c.value("type", "") == type) return true;
  for (const auto& child : node.value("children", engine::Json::array()))
    if (HasComponent(child, type)) return true;
  return false;
}

// The levels whose template carries a component of this type somewhere in its tree.
std::vector<std::string> LevelsWith(const std::string& type) {
  std::vector<std::string> names;
  for (const std::string& name : Levels()) {
    auto found = engine::Resources::Load<engine::Template>("Prefabs/Stage/LevelController " + name);
    if (found && HasComponent(found->root, type)) names.push_back(name);
  }
  return names;
}

std::string Name(const testing::TestParamInfo<std::string>& info) {
  std::string name = "Level" + info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

engine::Canvas* CanvasAbove(engine::Object* object) {
  for (; object; object = object->Parent())
    if (auto* canvas = object->GetComponent<engine::Canvas>()) return canvas;
  return nullptr;
}

class GeneratedLevel : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    UseAssets();
    ASSERT_TRUE(stage.Load(GetParam()));
    level = stage.Level();
  }
  // The ray of a press at a world point of the page, from the play camera.
  engine::Ray PressAt(glm::vec3 world) const {
    engine::Camera& camera = stage.MainCamera();
    return camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(world)));
  }

  engine::LogCapture log;
  tools::LevelStage stage;
  game::LevelController* level = nullptr;
};

TEST_P(GeneratedLevel, BuildsWithEveryReferenceResolved) {
  EXPECT_TRUE(log.Texts(engine::LogLevel::ERROR).empty()) << log.Texts(engine::LogLevel::ERROR).front();
  ASSERT_FALSE(level->itemList.empty());
  std::set<const engine::AudioClip*> beats;
  for (const auto& item : level->itemList) {
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->Clip()) << item->GetObject()->Parent()->name << " has no beat layer";
    beats.insert(item->Clip().get());
  }
  EXPECT_EQ(beats.size(), level->itemList.size()) << "two stickers share a beat layer";
  ASSERT_TRUE(level->baseObject);
  ASSERT_TRUE(level->pencilCase);
  ASSERT_TRUE(level->particleSystem);
  ASSERT_TRUE(level->dimmerTutorial);
  if (level->UsingTargetedCompletion()) {
    EXPECT_EQ(level->targetedStickerPos.size(), level->itemList.size());
    ASSERT_TRUE(level->TargetCompletionSprite()) << "no target picture";
    EXPECT_EQ(level->TargetCompletionSprite()->sprite.GetTexture()->Width(),
              tools::LevelStage::PICTURE_WIDTH);
  }
  EXPECT_EQ(level->usingFilling, level->FillingSprite() != nullptr);
}

using FillingLevel = GeneratedLevel;
using DrawingLevel = GeneratedLevel;

TEST_P(FillingLevel, AreaIsPressedMeasuredAndCoveredInAHold) {
  ASSERT_TRUE(level->usingFilling);
  game::FillingSprite* filling = stage.Filling();
  game::CheckPixel* checker = stage.Checker();
  ASSERT_TRUE(filling && checker);
  EXPECT_EQ(filling->checkPixel.Get(), checker);
  EXPECT_EQ(checker->fillingSprite.Get(), filling);

  // The gauge: a filled image in a screen canvas, its frame hidden until a press charges it.
  ASSERT_TRUE(filling->fillBar);
  EXPECT_EQ(filling->fillBar->type, engine::Image::Type::FILLED);
  ASSERT_TRUE(filling->fillBar->GetObject()->Parent());
  EXPECT_FALSE(filling->fillBar->GetObject()->Parent()->ActiveSelf());
  EXPECT_TRUE(CanvasAbove(filling->fillBar->GetObject()));
  ASSERT_TRUE(filling->penPos && filling->fillingPos && filling->fillingSprite);
  EXPECT_NE(filling->fillingSprite->color, glm::vec4(1.0f)) << "a white fill would count as uncovered";

  // A press on the area's centre meets the area before the page behind it.
  engine::Ray ray = PressAt(filling->GetTransform().Position());
  engine::RaycastHit2D hit;
  ASSERT_TRUE(engine::Physics2D::Of(*filling)->Raycast(ray.origin, ray.direction, hit));
  EXPECT_EQ(hit.collider->GetObject()->tag, "Filling");

  // The coverage camera sees the area's layer only, white on black, filling its frame.
  engine::Camera* camera = stage.CoverageCamera();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->cullingMask, 1 << hit.collider->GetObject()->layer);
  EXPECT_EQ(camera->targetTexture->texture.Width(), SIZE);
  float area = stage.CountWhite();
  EXPECT_GT(area, 0.25f * PIXELS);
  // The frame holds the whole area (no white on its edge) and little else (the area spans most of it).
  std::vector<engine::Color> pixels = camera->targetTexture->texture.ReadPixelsFloat({0, 0, SIZE, SIZE});
  glm::ivec2 low(SIZE), high(-1);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x)
      if (pixels[static_cast<std::size_t>(y * SIZE + x)] == engine::Color{1.0f, 1.0f, 1.0f, 1.0f}) {
        low = glm::min(low, glm::ivec2(x, y));
        high = glm::max(high, glm::ivec2(x, y));
      }
  EXPECT_GT(glm::min(low.x, low.y), 0);
  EXPECT_LT(glm::max(high.x, high.y), SIZE - 1);
  EXPECT_GE(std::max(high.x - low.x, high.y - low.y) + 1, SIZE * 8 / 10);
  // Nothing else on the page (stickers on their targets included) reaches the camera.
  stage.PlaceOnTargets();
  EXPECT_EQ(stage.CountWhite(), area);

  int frames = stage.GrowFill(1000);
  ASSERT_GT(frames, 0) << "the fill never covers the area";
  float hold = CHARGE_SECONDS + static_cast<float>(frames) / FRAMES_PER_SECOND;
  EXPECT_GE(hold, 3.0f);
  EXPECT_LE(hold, 4.0f);
}

TEST_P(DrawingLevel, RayMeetsThePage) {
  ASSERT_TRUE(level->usingDrawing);
  for (glm::vec3 point :
       {glm::vec3(-1.5f, 0.5f, 0.0f), glm::vec3(1.5f, 1.5f, 0.0f), glm::vec3(0.25f, 4.5f, 0.0f)}) {
    engine::Ray ray = PressAt(point);
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast(ray.origin, ray.direction * 100.0f, hit, INFINITY, DRAW_MASK))
        << point.x << ", " << point.y;
  }
}

// The level as the game runs it, frame by frame with its sound, rather than drawn once.
class SpectrumLevel : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    UseAssets();
    tools::LevelStage::RegisterTypes();
    game::GameManager::ResetForNewRuntime();
    engine::Physics2D::Ensure(rt);
    engine::AnimationSystem::Of(rt);
    rt.AddSystem<engine::AudioSystem>(engine::AudioSinkKind::NONE, 44100);
    auto found = engine::Resources::Load<engine::Template>("Prefabs/Stage/LevelController " + GetParam());
    ASSERT_TRUE(found);
    engine::Object* root = engine::Instantiate(*found);
    level = root->GetComponent<game::LevelController>();
    spectrum = root->GetComponentInChildren<game::AudioSpectrum>(true);
    ASSERT_TRUE(level && spectrum);
    level->Enabled(false);  // no HUD here: only its stickers are wanted
    game::GameManager::Instance()->LevelController(level);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * FRAMES_PER_SECOND); ++i) rt.Frame(1.0 / FRAMES_PER_SECOND);
  }
  float Tallest() const {
    float tallest = 0.0f;
    for (const auto& bar : spectrum->VisualList()) tallest = std::max(tallest, bar->transform.localScale.y);
    return tallest;
  }

  engine::LogCapture log;
  engine::Runtime rt;
  game::LevelController* level = nullptr;
  game::AudioSpectrum* spectrum = nullptr;
};

TEST_P(SpectrumLevel, BarsStandByThemselvesWithoutCollidersAndRiseWithABeat) {
  Run(0.5f);
  EXPECT_TRUE(log.Texts(engine::LogLevel::ERROR).empty()) << log.Texts(engine::LogLevel::ERROR).front();
  ASSERT_TRUE(spectrum->act);
  ASSERT_EQ(spectrum->VisualList().size(), static_cast<std::size_t>(spectrum->amnVisual));
  for (const auto& bar : spectrum->VisualList()) {
    ASSERT_TRUE(bar);
    auto* sprite = bar->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
  }
  // Nothing of the display may refuse a drop: stickers are refused on touching another collider.
  EXPECT_TRUE(spectrum->GetObject()->GetComponentsInChildren<engine::Collider2D>(true).empty());
  EXPECT_FLOAT_EQ(Tallest(), 1.0f) << "the bars move before any beat is heard";

  ASSERT_FALSE(level->itemList.empty());
  engine::AudioSource* beat = level->itemList[0]->ItemBeat();
  ASSERT_TRUE(beat);
  beat->Volume(1.0f);  // as a placed sticker's layer, faded in
  Run(0.5f);
  EXPECT_GT(Tallest(), 1.1f);
}

INSTANTIATE_TEST_SUITE_P(Templates, GeneratedLevel, testing::ValuesIn(Levels()), Name);
INSTANTIATE_TEST_SUITE_P(Templates, FillingLevel, testing::ValuesIn(Levels("usingFilling")), Name);
INSTANTIATE_TEST_SUITE_P(Templates, DrawingLevel, testing::ValuesIn(Levels("usingDrawing")), Name);
INSTANTIATE_TEST_SUITE_P(Templates, SpectrumLevel, testing::ValuesIn(LevelsWith("AudioSpectrum")), Name);

}  // namespace
