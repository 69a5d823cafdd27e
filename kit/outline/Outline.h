#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

// An outline highlight around its object's meshes. Switched with the component's enabled
// flag; the renderer draws those that OutlineRegistry lists.
class Outline : public engine::Component {
  SKEETER_TYPE(Outline, engine::Component)

 public:
  engine::Color color{1.0f, 0.85f, 0.2f, 1.0f};
  float width = 4.0f;  // pixels

  // For scene bindings: SetEnabled under a name data can call.
  void Show(bool visible) { SetEnabled(visible); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kit
