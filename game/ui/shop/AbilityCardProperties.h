#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One ability card offered at the blood machine. The panel writes its powerup, name and
// description from the upgrade card of the powerup it draws; the designers set the rest.
struct AbilityCardProperties {
  SKEETER_RECORD(AbilityCardProperties)

  std::string Name;
  PowerupType type = PowerupType::InvisiblityPuff;
  engine::Ref<engine::Image> iconImage;
  std::string Info;
  engine::Ref<engine::Text> NameText;
  engine::Ref<engine::Text> InfoText;
  std::vector<engine::Ref<engine::GameObject>> Stars;
};

}  // namespace game
