#pragma once

#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

// One skin of the designers' skin catalogue (MosquitoSkinData).
struct MosquitoSkinPropeties {
  SKEETER_RECORD(MosquitoSkinPropeties)

  engine::Ref<engine::Sprite> Icon;
  std::vector<engine::Ref<engine::Texture>> BodyTextures;
  int Price = 0;
};

}  // namespace game
