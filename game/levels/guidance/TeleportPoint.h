#pragma once

#include "engine/core/Component.h"
#include "game/mosquito/MosquitoArea.h"

namespace game {

// A teleport destination placed in the level, with the area it lies in.
class TeleportPoint : public engine::Component {
  SKEETER_TYPE(TeleportPoint, engine::Component)

 public:
  MosquitoArea MyArea = MosquitoArea::Outside;
};

}  // namespace game
