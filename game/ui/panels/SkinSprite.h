#pragma once

#include <string>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace game {

// A skin that can be earned on the completion panel: its name as the saved skin keys use it,
// and the two pictures of its progress (the outline, and the fill that grows over it).
struct SkinSprite {
  SKEETER_RECORD(SkinSprite)
  std::string skinName;
  engine::Ref<engine::Sprite> skinOutline;
  engine::Ref<engine::Sprite> skinFill;
};

}  // namespace game
