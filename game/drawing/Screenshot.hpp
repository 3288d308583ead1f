#pragma once
// Renders a camera once into an off-screen image at the end of every level; the result screen
// shows that snapshot beside the level's target picture.
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class Screenshot : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;
  int width = 600;
  int height = 960;
  ENGINE_REFLECT(Screenshot, cam, img, width, height)

  // Takes a fresh snapshot and returns the image that shows it.
  engine::Image* Img();
  void Snap();
  // Where a world point fell in the last snapshot, in its pixels (bottom-left origin).
  glm::vec2 SnapshotPoint(const glm::vec3& world) const;

  engine::Ref<engine::Image> img;

 private:
  engine::CameraParams shotParams_;
};

}  // namespace game
