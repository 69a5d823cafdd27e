/*
 * Keeps the arrow at the distance from the player that it had in Awake, and turns it towards the
 * destination each frame. Showing and hiding touch only the pointer child, so the arrow itself
 * goes on following while the pointer is hidden.
 */
#include "game/levels/guidance/DestinationArrow.h"

#include "engine/core/Transform.h"
#include "game/levels/LevelManager.h"

namespace game {

SKEETER_REGISTER(DestinationArrow) {
  t.Field("playerTransform", &DestinationArrow::playerTransform);
  t.Field("_offset", &DestinationArrow::_offset);
  t.Field("_destinationTransform", &DestinationArrow::_destinationTransform);
  t.Method("ToggleArrow", &DestinationArrow::ToggleArrow);
  t.Method("HideArrow", &DestinationArrow::HideArrow);
}

namespace {
// Compared with a squared length, so 1e-10 means a distance of 0.00001 units.
constexpr float kNoDirection = 1e-10f;
}

void DestinationArrow::Awake() {
  if (auto* player = playerTransform.Get()) {
    _offset = GetTransform().Position() - player->Position();
  }
}

void DestinationArrow::Update() {
  auto* player = playerTransform.Get();
  if (!player) return;
  // The move comes first because the direction below is measured from the arrow's new position.
  GetTransform().SetPosition(player->Position() + _offset);
  auto* destination = _destinationTransform.Get();
  if (!destination) return;
  engine::Vec3 direction = destination->Position() - GetTransform().Position();
  // Almost on top of the destination there is no usable direction, so the last rotation stays.
  if (glm::dot(direction, direction) < kNoDirection) return;
  GetTransform().SetRotation(engine::LookRotation(direction, engine::kUp));
}

void DestinationArrow::ToggleArrow(bool status) {
  auto* manager = LevelManager::Instance.Get();
  Level* level = manager ? manager->GetCurrentLevel() : nullptr;
  // HideArrow passes this test too: without a current task level the pointer keeps whatever state
  // it has.
  if (!level || level->Type != LevelType::Task) return;
  if (auto* pointer = GetTransform().GetChild(0)) pointer->GetGameObject().SetActive(status);
}

void DestinationArrow::ShowArrow(engine::Transform* destination) {
  _destinationTransform = destination;
  ToggleArrow(true);
}

}  // namespace game
