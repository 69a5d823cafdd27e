#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

// The two powerup slots' time on the HUD: over each slot's icon a fill shows how much of its
// powerup's time is left while it runs, full as it starts and empty when it is over. The
// slots themselves (icons, presses) are the ability manager's.
class PowerupSlotsView : public engine::Component {
  SKEETER_TYPE(PowerupSlotsView, engine::Component)

 public:
  // One fill image per slot, in the order of the ability manager's slots.
  std::vector<engine::Ref<engine::Image>> cooldownFills;

 protected:
  void Update() override;
};

}  // namespace game
