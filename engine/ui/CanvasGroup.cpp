/*
 * Registers the fields and decides whether an object's buttons may react by walking from it
 * towards the root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Transform.h"

namespace engine {

SKEETER_REGISTER(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
    if (!group || !group->Enabled()) continue;
    if (!group->interactable) return false;
    // Tested after `interactable`, so a group that ignores its parents still applies its own
    // setting before ending the walk.
    if (group->ignoreParentGroups) return true;
  }
  return true;
}

}  // namespace engine
