#pragma once
// One level template built in a runtime of its own, as the game builds it, for drawing it outside
// the game: the target picture (every sticker on its target, the area filled) and the checks of
// the generated levels.
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"

namespace game {
class LevelController;
class FillingSprite;
class CheckPixel;
}  // namespace game

namespace engine {
class Camera;
}

namespace tools {

class LevelStage {
 public:
  // The end-of-level snapshot's size and the main camera's play placement.
  static constexpr int PICTURE_WIDTH = 600;
  static constexpr int PICTURE_HEIGHT = 960;
  static constexpr float CAMERA_Z = -40.0f;

  // Registers the component types and asset loaders that the game registers (once a process).
  static void RegisterTypes();
  // The stage-level names ("2-1") of the level templates in the resources store, in order.
  static std::vector<std::string> LevelNames();

  // A runtime with the systems a level needs, current while this lives. Uses the resources store
  // as it is set up (engine::Resources::SetRoot).
  LevelStage();
  ~LevelStage();
  LevelStage(const LevelStage&) = delete;
  LevelStage& operator=(const LevelStage&) = delete;

  // Builds "Prefabs/Stage/LevelController <name>" and the desk behind it; false when the template
  // is missing or has no level controller. Errors of the template are logged.
  bool Load(const std::string& name);

  game::LevelController* Level() const { return level_; }
  game::FillingSprite* Filling() const;
  game::CheckPixel* Checker() const;
  // The camera that renders the filling area, or null on a level without filling.
  engine::Camera* CoverageCamera() const;
  // The main camera at its play placement with the level's near field of view.
  engine::Camera& MainCamera() const { return *camera_; }

  // Puts every sticker's root object on its target spot (they are built on their resting spots).
  void PlaceOnTargets();
  // Renders the coverage camera and counts the white pixels it sees, as the pixel check does.
  float CountWhite();
  // Grows the fill as each held frame does until no white is left; the frames it took, or -1
  // when `maxFrames` were not enough.
  int GrowFill(int maxFrames);
  // What the main camera sees, opaque, at the snapshot's size, with the diary's cover opened.
  engine::Texture Picture();

 private:
  engine::Runtime runtime_;
  engine::RenderSystem* render_ = nullptr;
  engine::Camera* camera_ = nullptr;
  game::LevelController* level_ = nullptr;
};

}  // namespace tools
