#pragma once

#include "engine/core/Component.h"
#include "game/mosquito/MosquitoArea.h"

namespace game {

// Remembers which area the mosquito is in. Every change goes to the run log (kind
// "mosquito", name "area").
class MosquitoAreaHandler : public engine::Component {
  SKEETER_TYPE(MosquitoAreaHandler, engine::Component)

 public:
  MosquitoArea CurrentMosquitoArea = MosquitoArea::SafeArea;

  void SetMosquitoArea(MosquitoArea area);
  MosquitoArea GetMosquitoArea() const { return CurrentMosquitoArea; }
};

}  // namespace game
