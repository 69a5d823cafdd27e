#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

namespace game {

// One skin on the mosquito's model: the body texture it paints and the objects (hat,
// glasses, stripes) it shows. A skin without a texture keeps the plain body.
struct MSkins {
  SKEETER_RECORD(MSkins)

  std::string Name;
  engine::Ref<engine::Sprite> Icon;
  engine::Ref<engine::Texture> Bodytexture;
  std::vector<engine::Ref<engine::GameObject>> skinObjects;
};

}  // namespace game
