#pragma once

#include "engine/core/Component.h"

namespace game {

// An empty component designers place as a marker.
class Utilities : public engine::Component {
  SKEETER_TYPE(Utilities, engine::Component)
};

}  // namespace game
