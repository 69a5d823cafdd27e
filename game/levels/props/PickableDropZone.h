#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks a volume where a carried object can be dropped; the mosquito's pickup handler shows
// its button there.
class PickableDropZone : public engine::Component {
  SKEETER_TYPE(PickableDropZone, engine::Component)
};

}  // namespace game
