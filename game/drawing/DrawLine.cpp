/*
 * Turns a held pointer into line objects, one per stroke. In each frame of the drawing phase
 * OnFrame casts the pointer ray against the drawing area: a press that hits calls CreateLine, and
 * later movement goes through UpdateLine. insideArea carries the stroke from frame to frame and is
 * set only by a press, so a stroke that was cut off needs a new press. DeleteAllLine removes what
 * has been collected.
 */
#include "game/drawing/DrawLine.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/EventRouter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/KVX.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

UIGameplay* HUD() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->uiGameplay.Get() : nullptr;
}

}  // namespace

glm::vec3 DrawLine::PointerWorld() const {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return glm::vec3(0.0f);
  glm::vec2 pointer = engine::Input::PointerPosition();
  // The z distance from the camera to this object, so that the screen point is projected to this
  // object's depth.
  float depth = GetTransform().Position().z - camera->GetTransform().Position().z;
  return camera->ScreenToWorldPoint({pointer.x, pointer.y, depth});
}

void DrawLine::OnFrame() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->IsDrawing()) return;
  // Paused, or a screen change under way: the page takes no ink, and a stroke cut off this way
  // does not continue afterwards (its press belongs to whatever was in front).
  if (UIManager* ui = UIManager::Instance(); !ui || !ui->PageInPlay()) {
    insideArea = false;
    return;
  }
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
  auto cast = [&] {
    return engine::Physics::Raycast(ray.origin, ray.direction * 100.0f, hit, INFINITY,
                                    static_cast<std::uint32_t>(layer));
  };
  // A press that a control takes (the finish button, the colour trays) puts no ink under it.
  if (engine::Input::GetPointerDown() && !engine::EventRouter::TakesPress(engine::Input::PointerPosition()) &&
      cast()) {
    CreateLine();
    insideArea = true;
    if (hit.collider) KVX::Log(hit.collider->GetObject()->name);
  }
  if (engine::Input::GetPointerUp()) {
    insideArea = false;
    return;
  }
  if (!insideArea || !engine::Input::GetPointer()) return;
  // Sliding off the area ends the stroke; sliding back with the pointer still down draws nothing.
  if (!cast()) {
    insideArea = false;
    return;
  }
  if (gm->TutorialDrawing()) {
    if (UIGameplay* hud = HUD(); hud && hud->tutorialDraw) hud->tutorialDraw->SetActive(false);
    gm->TutorialDrawing(false);
  }
  glm::vec3 point = PointerWorld();
  point.z = 0.0f;
  // Measured from the last stored point, not the last frame, so slow movement adds up: 0.06 stores
  // nothing, 0.12 stores a point.
  if (fingerPositions.empty() || glm::distance(point, fingerPositions.back()) > 0.1f)
    UpdateLine({point.x, point.y});
}

void DrawLine::CreateLine() {
  if (!linePrefab) return;
  currentLine = engine::Instantiate(*linePrefab);
  if (!currentLine) return;
  currentLine->transform.localPosition = glm::vec3(0.0f);
  currentLine->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Listed before the renderer check, so DeleteAllLine also removes an object that has no
  // LineRenderer.
  listLine.push_back(currentLine);
  lineRenderer = currentLine->GetComponent<engine::LineRenderer>();
  if (!lineRenderer) return;
  UIGameplay* hud = HUD();
  if (hud) {
    lineRenderer->material = hud->chooseColor;
    lineRenderer->startWidth = hud->isPencil ? 0.15f : 0.3f;
  }
  glm::vec3 start = PointerWorld();
  fingerPositions.clear();
  // Both ends start at the press point. The position count stays as the prefab set it, and
  // UpdateLine grows it from there.
  fingerPositions.push_back(start);
  fingerPositions.push_back(start);
  lineRenderer->SetPosition(0, fingerPositions[0]);
  lineRenderer->SetPosition(1, fingerPositions[1]);
}

void DrawLine::UpdateLine(glm::vec2 newFingerPos) {
  glm::vec3 point(newFingerPos.x, newFingerPos.y, 0.0f);
  fingerPositions.push_back(point);
  if (!lineRenderer) return;
  // The count grows before the write to make room for the new index: from 2 to 3, then the point
  // goes to index 2.
  lineRenderer->PositionCount(lineRenderer->PositionCount() + 1);
  lineRenderer->SetPosition(lineRenderer->PositionCount() - 1, point);
}

void DrawLine::DeleteAllLine() {
  for (auto& line : listLine)
    if (line) engine::Destroy(line.Get());
  listLine.clear();
}

}  // namespace game
