#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "game/ui/skins/MosquitoSkinPropeties.h"

namespace game {

// The designers' catalogue of skins with their textures and prices. Kept as data for them;
// the panel and the model take their skins from their own lists.
class MosquitoSkinData : public engine::Asset {
  SKEETER_TYPE(MosquitoSkinData, engine::Asset)

 public:
  std::vector<MosquitoSkinPropeties> skinProperties;
};

}  // namespace game
