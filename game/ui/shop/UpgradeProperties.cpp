/*
 * Describes an upgrade card's fields to the engine, pairing each name with its member; ShopPanel
 * reads the filled cards for its upgrades tab and copies name, text and icon from them to the
 * ability cards.
 */
#include "game/ui/shop/UpgradeProperties.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

SKEETER_DESCRIBE_RECORD(UpgradeProperties) {
  r.Field("Name", &UpgradeProperties::Name)
      .Field("type", &UpgradeProperties::type)
      .Field("iconImage", &UpgradeProperties::iconImage)
      .Field("icon", &UpgradeProperties::icon)
      .Field("Info", &UpgradeProperties::Info)
      .Field("NameText", &UpgradeProperties::NameText)
      .Field("ActiveStateThings", &UpgradeProperties::ActiveStateThings)
      .Field("DeActiveStateThings", &UpgradeProperties::DeActiveStateThings)
      .Field("Stars", &UpgradeProperties::Stars);
}

}  // namespace game
