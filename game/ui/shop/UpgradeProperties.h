#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One upgrade card of the shop: the powerup it sells, how it looks and its stars, one per
// upgrade level.
struct UpgradeProperties {
  SKEETER_RECORD(UpgradeProperties)

  std::string Name;
  PowerupType type = PowerupType::InvisiblityPuff;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Sprite> icon;
  std::string Info;
  engine::Ref<engine::Text> NameText;
  engine::Ref<engine::GameObject> ActiveStateThings;    // shown while the card is selected
  engine::Ref<engine::GameObject> DeActiveStateThings;  // not used
  std::vector<engine::Ref<engine::GameObject>> Stars;
};

}  // namespace game
