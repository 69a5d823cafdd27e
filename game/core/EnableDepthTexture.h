#pragma once

#include "engine/core/Component.h"

namespace game {

// Makes the camera on its object also render a depth texture.
class EnableDepthTexture : public engine::Component {
  SKEETER_TYPE(EnableDepthTexture, engine::Component)

 protected:
  void Start() override;
};

}  // namespace game
