#pragma once

#include "engine/core/Component.h"

namespace game {

// An end cut-scene's own object: the menu music stops when it plays.
class EndCinematic : public engine::Component {
  SKEETER_TYPE(EndCinematic, engine::Component)

 protected:
  void OnEnable() override;
};

}  // namespace game
