#pragma once

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

class World;

enum class LightShadows { None, Soft };
SKEETER_ENUM(LightShadows, None, Soft)

// The scene's key light: a directional light shining along its transform's forward (+z),
// like sunlight through a window. Only the first enabled one in hierarchy order is used.
// Shadows are drawn within `shadowDistance` of the camera; `shadowStrength` 1 leaves only the
// ambient light in shadow, 0 hides the shadow.
class Light : public Component {
  SKEETER_TYPE(Light, Component)

 public:
  Color color{1.0f, 0.95f, 0.85f, 1};
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;
  float shadowDistance = 20;       // metres from the camera
  float shadowNormalBias = 0.02f;  // metres a receiver is pushed out along its normal

  // The first enabled light on an active object, in hierarchy order; null when none.
  static Light* Key(const World& world);
  // The way the light travels, in world space.
  Vec3 Direction() const;

 protected:
  // Out-of-range settings are named once and replaced by their defaults.
  void Awake() override;
};

}  // namespace engine
