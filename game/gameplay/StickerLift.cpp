#include "game/gameplay/StickerLift.hpp"

#include <algorithm>

#include "engine/anim/Tween.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/BaseDiary.hpp"
#include "game/gameplay/CollideCheck.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/PencilCase.hpp"
#include "game/gameplay/PlayerControl.hpp"

namespace game {

namespace {

// Fast at first and slow at the end: 0.5 gives 0.75. The clamp holds the result at 1 once the time
// has run out, so callers can pass an unbounded time ratio.
float EaseOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

// Colour over a page's allowed area: soft while a sticker is held, so the player sees where it may
// go before any refusal, and a brief stronger pulse when a drop is refused.
class AreaFlash : public engine::Behaviour {
 public:
  static constexpr float SECONDS = 0.6f;
  static constexpr float PEAK_ALPHA = 0.35f;
  static constexpr float HELD_ALPHA = 0.16f;
  static constexpr float HELD_FADE_SECONDS = 0.15f;
  engine::Ref<engine::SpriteRenderer> glow;
  float seconds = SECONDS;
  bool holding = false;

  // One bar per side of the area (bottom, top, left, right), lit where a refused sticker crossed it.
  engine::Ref<engine::SpriteRenderer> edges[4];
  glm::vec2 centre{0.0f}, size{0.0f};  // the area, in its object's space

  void OnLateFrame() override {
    if (!glow) return;
    const float dt = engine::Time::UnscaledDeltaTime();
    seconds += dt;
    const float t = std::min(seconds / SECONDS, 1.0f);
    const float step = HELD_ALPHA * dt / HELD_FADE_SECONDS;
    held_ = holding ? std::min(HELD_ALPHA, held_ + step) : std::max(0.0f, held_ - step);
    const float pulse = t < 1.0f ? PEAK_ALPHA * (t < 0.3f ? t / 0.3f : (1.0f - t) / 0.7f) : 0.0f;
    glow->color.a = std::max(pulse, held_);
    glow->Enabled(glow->color.a > 0.0f);
    // The crossing shows for the whole refusal pulse, then goes.
    for (auto& edge : edges)
      if (edge && edge->Enabled()) {
        edge->color.a = t < 1.0f ? EDGE_ALPHA * (1.0f - t * t) : 0.0f;
        edge->Enabled(edge->color.a > 0.0f);
      }
  }

  // Lights each side of the area that a sticker spanning [lo, hi] (in the area object's space)
  // reaches across, over the stretch of the side it covers; true when one was lit.
  bool ShowCrossing(glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 min = centre - size * 0.5f, max = centre + size * 0.5f;
    if (hi.x < min.x || lo.x > max.x || hi.y < min.y || lo.y > max.y) return false;
    const bool crossed[4] = {lo.y<min.y, hi.y> max.y, lo.x<min.x, hi.x> max.x};
    bool any = false;
    for (int side = 0; side < 4; ++side) {
      if (!crossed[side] || !edges[side]) continue;
      const bool horizontal = side < 2;
      // Along the side: the part of it the sticker covers; across: a thin bar on the edge itself.
      const float from = horizontal ? std::max(lo.x, min.x) : std::max(lo.y, min.y);
      const float to = horizontal ? std::min(hi.x, max.x) : std::min(hi.y, max.y);
      const float at = side == 0 ? min.y : side == 1 ? max.y : side == 2 ? min.x : max.x;
      engine::Transform& bar = edges[side]->GetTransform();
      const glm::vec2 middle =
          horizontal ? glm::vec2((from + to) * 0.5f, at) : glm::vec2(at, (from + to) * 0.5f);
      const glm::vec2 extent =
          horizontal ? glm::vec2(to - from, EDGE_WIDTH) : glm::vec2(EDGE_WIDTH, to - from);
      bar.localPosition = glm::vec3(middle, -0.003f);
      bar.localScale = glm::vec3(extent / square_, 1.0f);
      edges[side]->color.a = EDGE_ALPHA;
      edges[side]->Enabled(true);
      any = true;
    }
    return any;
  }

  void Build(engine::BoxCollider2D& area, int sortingOrder) {
    centre = area.offset;
    size = area.size;
    auto sprite = engine::Resources::Load<engine::SpriteAsset>("Sprites/UI/Square");
    if (sprite) square_ = glm::max(sprite->sprite.Size(), glm::vec2(1e-3f));
    engine::Object* glowObject = engine::CreateObject("AllowedAreaFlash", GetObject());
    glowObject->transform.localPosition = glm::vec3(area.offset, -0.002f);
    glowObject->transform.localScale = glm::vec3(area.size / square_, 1.0f);
    glow = glowObject->AddComponent<engine::SpriteRenderer>();
    glow->sprite = sprite;
    glow->color = glm::vec4(0.56f, 0.85f, 0.66f, 0.0f);
    // Over the page and its printing, under the stickers.
    glow->sortingOrder = sortingOrder;
    for (auto& edge : edges) {
      edge = engine::CreateObject("AllowedAreaEdge", GetObject())->AddComponent<engine::SpriteRenderer>();
      edge->sprite = sprite;
      edge->color = glm::vec4(0.9f, 0.25f, 0.22f, 0.0f);
      edge->sortingOrder = sortingOrder;
      edge->Enabled(false);
    }
  }

 private:
  static constexpr float EDGE_ALPHA = 0.9f;
  static constexpr float EDGE_WIDTH = 0.12f;
  float held_ = 0.0f;
  glm::vec2 square_{1.0f};
};

namespace {
constexpr glm::vec4 REFUSED_TINT{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void StickerLift::Attach(PlayerControl* control, engine::SpriteRenderer* sprite) {
  control_ = control;
  sprite_ = sprite;
  // Without a sprite no copies are made, and OnLateFrame returns early.
  if (!sprite) return;
  auto copy = [&](const char* name, int above) {
    engine::Object* object = engine::CreateObject(name, GetObject());
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite->sprite;
    renderer->flipX = sprite->flipX;
    renderer->flipY = sprite->flipY;
    // Over every resting sticker, so the one in hand is never hidden.
    renderer->sortingOrder = sprite->sortingOrder + above;
    renderer->Enabled(false);
    return renderer;
  };
  shadow_ = copy("LiftShadow", 19);
  held_ = copy("Lifted", 20);
  shadow_->color = glm::vec4(0.18f, 0.12f, 0.08f, 0.0f);
}

void StickerLift::PickUp() {
  // A sticker still gliding back is caught where it is.
  engine::Tween::Kill(GetObject());
  phase_ = Phase::HELD;
  seconds_ = 0.0f;
  Show(true);
  for (AreaFlash* area : AllowedAreas()) area->holding = true;
}

glm::vec3 StickerLift::Offset() const {
  if (phase_ != Phase::HELD) return glm::vec3(0.0f);
  // Halfway through the rise, at 0.06 s, the ease gives 0.75 and the lift is 0.525 units.
  return {0.0f, LIFT * EaseOut(seconds_ / RISE_SECONDS), 0.0f};
}

void StickerLift::Release() {
  phase_ = Phase::REST;
  Show(false);
  for (AreaFlash* area : AllowedAreas()) area->holding = false;
}

void StickerLift::Settle() {
  phase_ = Phase::SETTLE;
  seconds_ = 0.0f;
  Show(true);
}

void StickerLift::GlideBack(glm::vec3 to) {
  phase_ = Phase::GLIDE;
  seconds_ = 0.0f;
  Show(true);
  const auto crossing = Bounds();
  engine::Tween::Move(GetObject(), to, GLIDE_SECONDS)->RealTime(true);
  for (AreaFlash* area : AllowedAreas()) {
    area->holding = false;
    area->seconds = 0.0f;
    if (!crossing) continue;
    // The sticker's corners in the area's space, where the area is an upright box.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 corner : {crossing->first, glm::vec2(crossing->second.x, crossing->first.y),
                             crossing->second, glm::vec2(crossing->first.x, crossing->second.y)}) {
      const glm::vec2 at(area->GetObject()->transform.InverseTransformPoint(glm::vec3(corner, 0.0f)));
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
    area->ShowCrossing(lo, hi);
  }
}

std::optional<std::pair<glm::vec2, glm::vec2>> StickerLift::Bounds() const {
  // The trigger is under the sticker's sprite, on the object that carries its CollideCheck.
  CollideCheck* check = sprite_ ? sprite_->GetObject()->GetComponentInChildren<CollideCheck>() : nullptr;
  engine::Collider2D* trigger = check ? check->GetComponent<engine::Collider2D>() : nullptr;
  if (!trigger) return std::nullopt;
  std::string problem;
  const engine::Shape2D shape = trigger->LocalShape(problem);
  glm::vec2 lo(1e9f), hi(-1e9f);
  const engine::Transform& at = trigger->GetTransform();
  for (const engine::ShapePiece2D& piece : shape.pieces)
    for (glm::vec2 corner : piece.corners) {
      const glm::vec2 world(at.TransformPoint(glm::vec3(corner, 0.0f)));
      lo = glm::min(lo, world);
      hi = glm::max(hi, world);
    }
  if (lo.x > hi.x) return std::nullopt;
  return std::make_pair(lo, hi);
}

void StickerLift::Show(bool copy) {
  if (sprite_) sprite_->Enabled(!copy);
  if (held_) held_->Enabled(copy);
  if (shadow_) shadow_->Enabled(copy);
}

void StickerLift::OnLateFrame() {
  if (phase_ == Phase::REST || !sprite_ || !held_ || !shadow_) return;
  // A drag ended some other way (a pause cancels it): the sticker is simply itself again.
  if (phase_ == Phase::HELD && control_ && !control_->CanDrag()) {
    Release();
    return;
  }
  seconds_ += engine::Time::UnscaledDeltaTime();
  glm::vec2 size(HELD_SCALE);
  float shade = 1.0f;  // how much of the shadow shows
  if (phase_ == Phase::HELD) {
    size = glm::vec2(1.0f + (HELD_SCALE - 1.0f) * EaseOut(seconds_ / RISE_SECONDS));
    shade = EaseOut(seconds_ / RISE_SECONDS);
  } else if (phase_ == Phase::SETTLE) {
    // Pressed onto the page: wider and flatter for a moment, then its own shape.
    const float t = seconds_ / SETTLE_SECONDS;
    const float squash = t < 0.35f ? EaseOut(t / 0.35f) : 1.0f - EaseOut((t - 0.35f) / 0.65f);
    size = {1.0f + 0.08f * squash, 1.0f - 0.1f * squash};
    shade = 0.0f;
    if (t >= 1.0f) Release();
  } else {
    const float t = seconds_ / GLIDE_SECONDS;
    size = glm::vec2(1.0f + (HELD_SCALE - 1.0f) * (1.0f - EaseOut(t)));
    shade = 1.0f - EaseOut(t);
    if (t >= 1.0f) Release();
  }
  if (phase_ == Phase::REST) return;
  // The copies stand where the sticker's own sprite is, with its colour (a red tint shows).
  const engine::Transform& own = sprite_->GetTransform();
  const glm::vec3 scale = own.localScale * glm::vec3(size, 1.0f);
  held_->GetTransform().localPosition = own.localPosition + glm::vec3(0.0f, 0.0f, -0.02f);
  held_->GetTransform().localScale = scale;
  held_->color = HeldColor();
  shadow_->GetTransform().localPosition = own.localPosition + glm::vec3(0.1f, -0.15f, -0.01f) * shade;
  shadow_->GetTransform().localScale = scale;
  shadow_->color.a = 0.22f * shade;
}

glm::vec4 StickerLift::ShownColor() const {
  if (held_ && held_->Enabled()) return held_->color;
  return sprite_ ? sprite_->color : glm::vec4(1.0f);
}

float StickerLift::AllowedAreaShown() {
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  float shown = 0.0f;
  if (!level || !level->baseObject) return shown;
  for (AreaFlash* area : level->baseObject->GetObject()->GetComponentsInChildren<AreaFlash>())
    if (area->glow && area->glow->Enabled()) shown = std::max(shown, area->glow->color.a);
  return shown;
}

std::vector<StickerLift::LitEdge> StickerLift::LitEdges() {
  std::vector<LitEdge> out;
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  if (!level || !level->baseObject) return out;
  static constexpr const char* SIDES[4] = {"bottom", "top", "left", "right"};
  for (AreaFlash* area : level->baseObject->GetObject()->GetComponentsInChildren<AreaFlash>())
    for (int side = 0; side < 4; ++side) {
      engine::SpriteRenderer* edge = area->edges[side].Get();
      if (!edge || !edge->Enabled() || !edge->sprite) continue;
      const glm::vec2 half = edge->sprite->sprite.Size() * 0.5f;
      const glm::vec2 a(edge->GetTransform().TransformPoint(glm::vec3(-half, 0.0f))),
          b(edge->GetTransform().TransformPoint(glm::vec3(half, 0.0f)));
      out.push_back({SIDES[side], glm::min(a, b), glm::max(a, b)});
    }
  return out;
}

glm::vec4 StickerLift::HeldColor() const {
  // Red only over a place where the sticker truly cannot be dropped (touching another sticker or a
  // border, or off the allowed area), and never over the pencil case it is taken from.
  const bool refused = control_ && (control_->collide > 0 || !control_->insideArea);
  if (phase_ == Phase::HELD && refused && !OverPencilCase()) return REFUSED_TINT;
  return control_ ? control_->RestingColor() : glm::vec4(1.0f);
}

bool StickerLift::OverPencilCase() const {
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  auto* renderer = level && level->pencilCase
                       ? level->pencilCase->GetObject()->GetComponentInChildren<engine::SpriteRenderer>()
                       : nullptr;
  if (!renderer || !renderer->sprite) return false;
  const engine::Sprite& sprite = renderer->sprite->sprite;
  const glm::vec2 lo = -sprite.Pivot() * sprite.Size(), hi = (1.0f - sprite.Pivot()) * sprite.Size();
  glm::vec2 min(1e9f), max(-1e9f);
  for (glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
    const glm::vec2 at(renderer->GetTransform().TransformPoint(glm::vec3(corner, 0.0f)));
    min = glm::min(min, at);
    max = glm::max(max, at);
  }
  const glm::vec2 p(GetObject()->transform.Position());
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

std::vector<AreaFlash*> StickerLift::AllowedAreas() const {
  std::vector<AreaFlash*> out;
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  if (!level || !level->baseObject) return out;
  for (engine::BoxCollider2D* area :
       level->baseObject->GetObject()->GetComponentsInChildren<engine::BoxCollider2D>()) {
    if (area->GetObject()->tag != "InsideArea") continue;
    AreaFlash* flash = area->GetComponent<AreaFlash>();
    if (!flash) {
      flash = area->GetObject()->AddComponent<AreaFlash>();
      flash->Build(*area, sprite_ ? sprite_->sortingOrder - 1 : 0);
    }
    out.push_back(flash);
  }
  return out;
}

}  // namespace game
