/*
 * Fills the engine's type registry and resource loaders, so that templates can create components
 * by name. RegisterAllTypes is the full set-up: it runs the engine's registrations first, then
 * those of the service kit and the services, and ends with RegisterGameTypes for the game's own
 * components. It has to run before a template that uses these names is built.
 */
#include "game/core/RegisterGameTypes.hpp"

#include "engine/anim/AnimTypes.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiTypes.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LoadManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/DrawLine.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/drawing/Screenshot.hpp"
#include "game/environment/ResourceManager.hpp"
#include "game/environment/TarnfieldMapController.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/feedback/Chronos.hpp"
#include "game/feedback/MusicBars.hpp"
#include "game/feedback/ParticleManager.hpp"
#include "game/feedback/ScreenOptimizer.hpp"
#include "game/feedback/VibrateController.hpp"
#include "game/feedback/VolumetricSpotLight.hpp"
#include "game/gameplay/BaseDiary.hpp"
#include "game/gameplay/CollideCheck.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/MainCamera.hpp"
#include "game/gameplay/PencilCase.hpp"
#include "game/gameplay/PlayerControl.hpp"
#include "game/gameplay/ViewFraming.hpp"
#include "game/servicekit/GameModule.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/RegisterServicesTypes.hpp"
#include "game/ui/LevelOrganizer.hpp"
#include "game/ui/ScrollSnapping.hpp"
#include "game/ui/StageButton.hpp"
#include "game/ui/TutorialHand.hpp"
#include "game/ui/UIAlbum.hpp"
#include "game/ui/UIFinalResult.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UILeave.hpp"
#include "game/ui/UILoading.hpp"
#include "game/ui/UIManager.hpp"
#include "game/ui/UIMenu.hpp"
#include "game/ui/UIPause.hpp"
#include "game/ui/UIResult.hpp"
#include "game/ui/UISettings.hpp"
#include "game/ui/UIStageSelect.hpp"
#include "game/ui/UITransition.hpp"

namespace game {

// Each string is the name by which templates refer to the type, and here it equals the class name.
// Renaming a class therefore does not rename it in the templates: change the string only together
// with them. A new component class needs its header above and a line here.
void RegisterGameTypes() {
  // Bound by reference, because the entries must land in the shared registry that RegisterAllTypes
  // also adds to; a local copy would be lost on return.
  auto& r = engine::TypeRegistry::Get();
  // This makes the type known, not its fields. Those come from the class's own ENGINE_REFLECT
  // list, which for GameManager holds drawLine, for example, but not the public curStage.
  r.Register<GameManager>("GameManager");
  r.Register<LoadManager>("LoadManager");
  r.Register<DrawLine>("DrawLine");
  r.Register<FillingSprite>("FillingSprite");
  r.Register<CheckPixel>("CheckPixel");
  r.Register<Screenshot>("Screenshot");
  r.Register<ResourceManager>("ResourceManager");
  r.Register<TarnfieldMapController>("TarnfieldMapController");
  r.Register<AudioSpectrum>("AudioSpectrum");
  r.Register<VolumetricSpotLight>("VolumetricSpotLight");
  r.Register<AudioManager>("AudioManager");
  r.Register<Chronos>("Chronos");
  r.Register<ParticleManager>("ParticleManager");
  r.Register<ScreenOptimizer>("ScreenOptimizer");
  r.Register<VibrateController>("VibrateController");
  r.Register<BaseDiary>("BaseDiary");
  r.Register<CollideCheck>("CollideCheck");
  r.Register<Item>("Item");
  r.Register<LevelController>("LevelController");
  r.Register<MainCamera>("MainCamera");
  r.Register<PencilCase>("PencilCase");
  r.Register<PlayerControl>("PlayerControl");
  r.Register<ViewFraming>("ViewFraming");
  r.Register<LevelOrganizer>("LevelOrganizer");
  r.Register<ScrollSnapping>("ScrollSnapping");
  r.Register<StageButton>("StageButton");
  r.Register<UIFinalResult>("UIFinalResult");
  r.Register<UIGameplay>("UIGameplay");
  r.Register<UILeave>("UILeave");
  r.Register<UILoading>("UILoading");
  r.Register<UIManager>("UIManager");
  r.Register<UIMenu>("UIMenu");
  r.Register<UIPause>("UIPause");
  r.Register<UIResult>("UIResult");
  r.Register<UISettings>("UISettings");
  r.Register<UIStageSelect>("UIStageSelect");
  r.Register<UIAlbum>("UIAlbum");
  r.Register<UITransition>("UITransition");
  r.Register<TutorialHand>("TutorialHand");
}

// The sample rate matters to the audio loader alone; the other registrations take no settings.
void RegisterAllTypes(int sampleRate) {
  engine::RegisterTemplateLoader();
  engine::RegisterRenderTypes();
  // Besides the widget types this brings in the sprite and font loaders, so templates with
  // pictures or text depend on it too.
  engine::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterAnimTypes();
  engine::AudioSystem::RegisterLoader(sampleRate);
  // The audio component is registered by hand here, next to the call that sets up the loader.
  engine::TypeRegistry::Get().Register<engine::AudioSource>("AudioSource");
  Velimoro::PylonKit::RegisterComponentTypes();
  // Service components have a registration function of their own, so a new one does not belong in
  // the RegisterGameTypes list.
  RegisterServicesTypes();
  RegisterGameTypes();
}

}  // namespace game
