#pragma once

#include "engine/core/Component.h"

namespace game {

// Runs the guided steps of the first levels. The level manager switches its object on at
// every level start; the steps themselves come with the tutorial.
class TutorialManager : public engine::Component {
  SKEETER_TYPE(TutorialManager, engine::Component)
};

}  // namespace game
