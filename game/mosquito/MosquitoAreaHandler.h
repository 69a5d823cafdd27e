#pragma once

#include "engine/core/Component.h"
#include "game/mosquito/MosquitoArea.h"

namespace game {

// Remembers which area the mosquito is in.
class MosquitoAreaHandler : public engine::Component {
  SKEETER_TYPE(MosquitoAreaHandler, engine::Component)

 public:
  MosquitoArea CurrentMosquitoArea = MosquitoArea::SafeArea;
};

}  // namespace game
