#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Settings for a whole UI subtree: its alpha multiplies into every element below (down
// through nested groups, unless a group ignores its parents); a non-interactable group turns
// off the buttons below; a group that does not block raycasts lets pointers pass through
// its elements to whatever lies beneath. A disabled group has no effect.
class CanvasGroup : public Component {
  SKEETER_TYPE(CanvasGroup, Component)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups at and above `object` let its buttons react.
  static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
