#pragma once

#include <string>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One card of the skins panel. `Name` is the part of the saved skin keys that names it; the
// lock and coin pictures go once the skin is bought, and in their place the card says whether
// the skin is owned or worn (`OwnedImage`, `EquippedImage`; either may be unset).
// `SelectedImage` is for designers only.
struct SkinProperties {
  SKEETER_RECORD(SkinProperties)

  std::string Name;
  engine::Ref<engine::Sprite> Icon;
  int Price = 0;
  engine::Ref<engine::Image> IconImage;
  engine::Ref<engine::GameObject> dummyCoinImage;
  engine::Ref<engine::GameObject> LockImage;
  engine::Ref<engine::GameObject> CoinsImage;
  engine::Ref<engine::GameObject> SelectedImage;
  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::GameObject> OwnedImage;
  engine::Ref<engine::GameObject> EquippedImage;
};

}  // namespace game
