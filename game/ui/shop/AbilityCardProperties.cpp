/*
 * Describes an ability card's fields to the engine, pairing each name with its member; ShopPanel
 * later overwrites Name, type and Info with those of the powerup drawn for the card.
 */
#include "game/ui/shop/AbilityCardProperties.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

SKEETER_DESCRIBE_RECORD(AbilityCardProperties) {
  r.Field("Name", &AbilityCardProperties::Name)
      .Field("type", &AbilityCardProperties::type)
      .Field("iconImage", &AbilityCardProperties::iconImage)
      .Field("Info", &AbilityCardProperties::Info)
      .Field("NameText", &AbilityCardProperties::NameText)
      .Field("InfoText", &AbilityCardProperties::InfoText)
      .Field("Stars", &AbilityCardProperties::Stars);
}

}  // namespace game
