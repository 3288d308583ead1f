/*
 * Checks what the player sees adapt or move: the screen's render scale, the spot light's beam
 * mesh, objects placed from a map record, and bars driven by the stickers' audio. Pure
 * calculations are called directly, while behaviour over time is driven by stepping a small
 * runtime frame by frame. The screen's size belongs to the whole process, so the tests that change
 * it set 540x960 again at the end. The bars reach their audio through the level registered with
 * the game manager, so that link is made before any frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/environment/TarnfieldMapController.hpp"
#include "game/feedback/MusicBars.hpp"
#include "game/feedback/ScreenOptimizer.hpp"
#include "game/feedback/VolumetricSpotLight.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"

using namespace game;

namespace {

TEST(ScreenOptimizerTest, ScaleFollowsTheFrameRateWithinFortyAndHundredPercent) {
  struct Case {
    float fps;
    float scale;
  };
  // The scale is the frame rate over 30, held between 0.4 and 1: 24 gives 0.8, 60 stops at 1 and 8
  // stops at 0.4. It is not the raw quotient, as 23.2 / 30 is about 0.77 and yields 0.8.
  for (const Case& c : {Case{60, 1.0f}, Case{30, 1.0f}, Case{24, 0.8f}, Case{15, 0.5f}, Case{12, 0.4f},
                        Case{8, 0.4f}, Case{23.2f, 0.8f}}) {
    EXPECT_FLOAT_EQ(ScreenOptimizer::ScaleFor(c.fps), c.scale) << c.fps;
  }
}

TEST(ScreenOptimizerTest, ManualResolutionsShowTheSizeAndShareAfterTheChange) {
  struct Case {
    void (ScreenOptimizer::*change)();
    const char* text;
  };
  // From 541x961, three quarters is 405.75x720.75, shown as 406x721, and half is 270.5x480.5,
  // shown as 271x481.
  const Case cases[] = {
      {&ScreenOptimizer::ChangeResolutionTo75, "ResoAfter\n406x721\n75%"},
      {&ScreenOptimizer::ChangeResolution50, "ResoAfter\n271x481\n50%"},
      {&ScreenOptimizer::ChangeResolutionNormal, "ResoAfter\n541x961\n100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Set again for each case, since the case before has left the screen at its own reduced size.
    engine::Screen::SetResolution(541, 961);  // odd sizes: a fraction of a pixel counts as a whole one
    engine::Runtime rt;
    auto* optimizer = rt.CreateObject("optimizer")->AddComponent<ScreenOptimizer>();
    auto* after = rt.CreateObject("after")->AddComponent<engine::Text>();
    optimizer->resoAfter = after;
    rt.Frame(0.02);  // the first frame takes the native size
    (optimizer->*c.change)();
    EXPECT_EQ(after->text, c.text);
  }
  engine::Screen::SetResolution(540, 960);
}

// The device's screen changes size (a window resized, a phone turned, another pixel density): the
// new size is the native one, before the measurement and after it, the lowered scale kept on it.
TEST(ScreenOptimizerTest, ANewDeviceSizeBecomesTheNativeSizeAndKeepsTheLoweredScale) {
  engine::Screen::DeviceChanged(540, 960, 40, 20);
  engine::Runtime rt;
  auto* optimizer = rt.CreateObject("optimizer")->AddComponent<ScreenOptimizer>();
  auto* reso = rt.CreateObject("reso")->AddComponent<engine::Text>();
  optimizer->reso = reso;
  rt.Frame(0.02);
  // No scale has been lowered yet, so the new size is taken over whole, by the screen and the
  // label alike.
  engine::Screen::DeviceChanged(1080, 1920, 80, 40);
  rt.Frame(0.02);
  EXPECT_EQ(engine::Screen::Width(), 1080);
  EXPECT_EQ(reso->text, "Resolution\n1080x1920");
  // Halving covers the insets too: 80 and 40 become 40 and 20, in step with 1080x1920 becoming
  // 540x960.
  optimizer->ChangeResolution50();
  EXPECT_EQ(std::make_pair(engine::Screen::Width(), engine::Screen::Height()), std::make_pair(540, 960));
  EXPECT_EQ(std::make_pair(engine::Screen::InsetTop(), engine::Screen::InsetBottom()),
            std::make_pair(40, 20));
  // The half chosen above carries over to the new device: 1170x2532 renders at 585x1266 and the
  // top inset of 141 becomes 70.5, counted as 71. The label goes on showing the native size.
  engine::Screen::DeviceChanged(1170, 2532, 141, 102);
  rt.Frame(0.02);
  // Fractions of a pixel count as whole ones, so a control never creeps under the notch.
  EXPECT_EQ(std::make_pair(engine::Screen::Width(), engine::Screen::Height()), std::make_pair(585, 1266));
  EXPECT_EQ(std::make_pair(engine::Screen::InsetTop(), engine::Screen::InsetBottom()),
            std::make_pair(71, 51));
  EXPECT_EQ(reso->text, "Resolution\n1170x2532");
  // Back at full scale, the next device size must come through unreduced.
  optimizer->ChangeResolutionNormal();
  engine::Screen::DeviceChanged(720, 1280, 0, 0);
  rt.Frame(0.02);
  EXPECT_EQ(std::make_pair(engine::Screen::Width(), engine::Screen::Height()), std::make_pair(720, 1280));
  engine::Screen::DeviceChanged(540, 960, 0, 0);
}

TEST(VolumetricSpotLightTest, BeamOfAngleNinetyAndRangeTenReachesTheConesRadius) {
  engine::Runtime rt;
  auto* light = rt.CreateObject("lamp")->AddComponent<engine::Light>();
  light->spotAngle = 90.0f;
  light->range = 10.0f;
  light->color = {1.0f, 0.8f, 0.6f, 0.8f};
  // The radius at the far end is tan(90 / 2 degrees) times the range of 10, which is 10. The
  // second argument multiplies the light's alpha at the tip: 0.8 * 0.25 = 0.2.
  engine::Mesh beam = VolumetricSpotLight::BuildBeam(*light, 0.25f);
  ASSERT_EQ(beam.vertices.size(), 5u);
  EXPECT_EQ(beam.vertices[0], glm::vec3(0.0f));
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_NEAR(std::abs(beam.vertices[i].x), 10.0f, 1e-4);
    EXPECT_NEAR(std::abs(beam.vertices[i].y), 10.0f, 1e-4);
    EXPECT_FLOAT_EQ(beam.vertices[i].z, 10.0f);
    // The far corners are fully transparent, so the beam fades out along its length.
    EXPECT_FLOAT_EQ(beam.colors[i].a, 0.0f);
  }
  EXPECT_FLOAT_EQ(beam.colors[0].a, 0.2f);
  // Four sides fan out from the tip at vertex 0, and the last one closes the ring from corner 4 to
  // corner 1. The far end has no face.
  EXPECT_EQ(beam.triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  EXPECT_FLOAT_EQ(VolumetricSpotLight::BuildBeam(*light, 0.0f).colors[0].a, 0.0f);
}

TEST(VolumetricSpotLightTest, APointLightLogsOnce) {
  engine::Runtime rt;
  engine::Object* lamp = rt.CreateObject("lamp");
  lamp->AddComponent<engine::Light>()->type = engine::Light::Type::POINT;
  lamp->AddComponent<VolumetricSpotLight>();
  engine::LogCapture log;
  // Several frames are needed to tell a message logged once from one logged on each frame.
  for (int i = 0; i < 3; ++i) rt.Frame(0.02);
  EXPECT_EQ(log.Count("non-supported Light Type"), 1u);
}

struct MapTest : ::testing::Test {
  void SetUp() override {
    engine::RegisterTemplateLoader();
    engine::RegisterRenderTypes();
    engine::Resources::SetRoot(std::string(SCRAPBEAT_SOURCE_DIR) + "/assets");
  }
  engine::Runtime rt;
};

TEST_F(MapTest, StoredThousandthsBecomeUnitsAndLoadingTwiceDividesTwice) {
  engine::TextAsset asset;
  asset.path = "Maps/Test";
  // Values are in thousandths: x 1500 is 1.5 units, a scale of 2000 is 2 and a rotation of 90000
  // is 90 degrees. Key 7 has no template and stands between two good entries, to show that loading
  // carries on after it. The template path has spaces around it and a project prefix, which the
  // lookup has to cope with.
  asset.text = R"({"l": "desk", "ds": "", "templates": {"1": " Assets/Resources/Prefabs/Line "},
                   "objs": [{"k": 1, "p": {"x": 1500, "y": 0, "z": -250}, "s": {"x": 1000, "y": 2000, "z": 1000},
                             "r": {"x": 0, "y": 0, "z": 90000}},
                            {"k": 7, "p": {"x": 0, "y": 0, "z": 0}, "s": {"x": 1000, "y": 1000, "z": 1000},
                             "r": {"x": 0, "y": 0, "z": 0}},
                            {"k": 1, "p": {"x": 0, "y": 3000, "z": 0}, "s": {"x": 1000, "y": 1000, "z": 1000},
                             "r": {"x": 0, "y": 0, "z": 0}}]})";
  auto record = TarnfieldMapController::ReadMap(asset);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Level(), "desk");
  auto* controller = rt.CreateObject("map")->AddComponent<TarnfieldMapController>();
  engine::LogCapture log;
  controller->StartTask(controller->_LoadMap(record));
  // The task runs up to its first wait as soon as it is started, so one object is there before any
  // frame.
  EXPECT_EQ(controller->GetObject()->ChildCount(), 1u);  // one object per physics step
  for (int i = 0; i < 5; ++i) rt.Frame(0.02);
  ASSERT_EQ(controller->GetObject()->ChildCount(), 2u);  // the missing key 7 is skipped
  EXPECT_TRUE(log.Contains("no template for key 7"));
  engine::Object* first = controller->GetObject()->Child(0);
  EXPECT_NEAR(first->transform.localPosition.x, 1.5f, 1e-5);
  EXPECT_NEAR(first->transform.localPosition.z, -0.25f, 1e-5);
  EXPECT_NEAR(first->transform.localScale.y, 2.0f, 1e-5);
  EXPECT_NEAR(first->transform.EulerAngles().z, 90.0f, 1e-3);
  // Loading writes the divided values back into the record itself. The second load below therefore
  // starts from 1.5 and leaves 0.0015, so a record serves for one load only.
  EXPECT_FLOAT_EQ(record->objs[0].Position().x, 1.5f);
  controller->StartTask(controller->_LoadMap(record));
  for (int i = 0; i < 5; ++i) rt.Frame(0.02);
  EXPECT_NEAR(record->objs[0].Position().x, 0.0015f, 1e-7);
}

struct SpectrumTest : ::testing::Test {
  void SetUp() override {
    GameManager::ResetForNewRuntime();
    engine::Prefs::Use(&store);
    rt.AddSystem<engine::AudioSystem>(engine::AudioSinkKind::NONE, 48000);
    level = rt.CreateObject("level")->AddComponent<LevelController>();
    level->Enabled(false);  // only its sticker list is wanted here
    GameManager::Instance()->LevelController(level);
    spectrum = rt.CreateObject("bars")->AddComponent<AudioSpectrum>();
    spectrum->Init();
    spectrum->act = true;
  }
  // Detaches the store while it still exists; it is a member and is destroyed after this.
  void TearDown() override { engine::Prefs::Use(nullptr); }
  // A sticker whose beat layer is a constant level (so band averages are known).
  void AddTrack(float level_) {
    engine::Object* root = rt.CreateObject("sticker");
    engine::Object* itemObject = rt.CreateObject("item", root);
    auto* item = itemObject->AddComponent<Item>();
    item->Enabled(false);
    auto* source = itemObject->AddComponent<engine::AudioSource>();
    // One second of mono sound at 48 kHz, looped below so that it never runs dry during a test.
    std::vector<float> samples(48000, level_);
    source->Clip(std::const_pointer_cast<engine::AudioClip>(
        engine::AudioClip::FromSamples("dc", samples, 1, 48000, 48000)));
    source->Loop(true);
    source->Play();
    item->ItemBeat(source);
    level->itemList.emplace_back(item);
  }
  engine::PrefsStore store;
  engine::Runtime rt;
  LevelController* level = nullptr;
  AudioSpectrum* spectrum = nullptr;
};

TEST_F(SpectrumTest, BandWidths) {
  EXPECT_EQ(spectrum->BandWidth(), 42);
  // Keeping everything about doubles the width, from 42 to 85; widths are whole numbers.
  spectrum->keepPercentage = 1.0f;
  EXPECT_EQ(spectrum->BandWidth(), 85);
}

TEST_F(SpectrumTest, SilenceLetsBarsFallAtTheirSpeedAndDoubledTracksJumpTwiceAsHigh) {
  AddTrack(0.1f);
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  float one = spectrum->VisualScale()[0];
  EXPECT_NEAR(one, 0.5f, 0.01f);  // five times the band average
  // The levels of the tracks add up: two at 0.1 make 0.2, and five times that is a bar of about
  // 1.0 against 0.5 for one.
  AddTrack(0.1f);
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  EXPECT_NEAR(spectrum->VisualScale()[0], 2 * one, 0.02f);
  for (auto& item : level->itemList) item->ItemBeat()->Stop();
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);  // samples drain, then the bar falls
  EXPECT_NEAR(spectrum->VisualScale()[0], 0.0f, 1e-5);
}

TEST_F(SpectrumTest, SwitchedOffNothingMoves) {
  AddTrack(0.2f);
  // The track would raise the bar to about 1.0, and the half second below is as long as the test
  // above allows for a full rise, so a zero can only come from the switch.
  spectrum->act = false;
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(spectrum->VisualScale()[0], 0.0f);
}

}  // namespace
