#include "game/levels/guidance/DestinationArrow.h"

#include "engine/core/Transform.h"
#include "game/levels/LevelManager.h"

namespace game {

SKEETER_REGISTER(DestinationArrow) {
  t.Field("playerTransform", &DestinationArrow::playerTransform);
  t.Field("_offset", &DestinationArrow::_offset);
  t.Method("ToggleArrow", &DestinationArrow::ToggleArrow);
  t.Method("HideArrow", &DestinationArrow::HideArrow);
}

void DestinationArrow::ToggleArrow(bool status) {
  auto* manager = LevelManager::Instance.Get();
  Level* level = manager ? manager->GetCurrentLevel() : nullptr;
  if (!level || level->Type != LevelType::Task) return;
  if (auto* pointer = GetTransform().GetChild(0)) pointer->GetGameObject().SetActive(status);
}

void DestinationArrow::ShowArrow(engine::Transform* destination) {
  _destinationTransform = destination;
  ToggleArrow(true);
}

}  // namespace game
