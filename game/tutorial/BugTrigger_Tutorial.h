#pragma once

#include "engine/core/Component.h"

namespace game {

// A trigger volume of the tutorial's scenery that reacts to nothing.
class BugTrigger_Tutorial : public engine::Component {
  SKEETER_TYPE(BugTrigger_Tutorial, engine::Component)
};

}  // namespace game
