/*
 * Looks for the player once, after a delay, then switches the first child by distance each frame.
 * Until the search succeeds Update returns early and the child keeps its state.
 */
#include "game/levels/guidance/ToggleBasedOnDistance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

SKEETER_REGISTER(ToggleBasedOnDistance) {
  t.Field("distanceToToggle", &ToggleBasedOnDistance::distanceToToggle);
  t.Routine("FindPlayer", &ToggleBasedOnDistance::FindPlayer);
}

void ToggleBasedOnDistance::Start() {
  StartRoutine(&ToggleBasedOnDistance::FindPlayer);
}

engine::Routine ToggleBasedOnDistance::FindPlayer() {
  // The level places the mosquito first.
  co_await engine::WaitSeconds{kFindDelaySeconds};
  // There is no second search: if no creature exists at this moment, the toggle stays idle.
  if (auto* mosquito = GetWorld().FindFirstObjectOfType<kit::CreatureController>()) {
    _playerTransform = &mosquito->GetTransform();
  }
}

void ToggleBasedOnDistance::Update() {
  auto* player = _playerTransform.Get();
  auto* child = GetTransform().GetChild(0);
  if (!player || !child) return;
  float distance = glm::distance(player->Position(), GetTransform().Position());
  // The comparison is strict: with a setting of 5 the child is hidden at exactly 5 units and shown
  // at 5.1.
  child->GetGameObject().SetActive(distance > distanceToToggle);
}

}  // namespace game
