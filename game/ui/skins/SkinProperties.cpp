/*
 * Describes a skin card's fields to the engine, pairing each name with its member: the saved name,
 * icon and price, then the pictures and text on the card that show its price and whether it is
 * locked, owned or worn.
 */
#include "game/ui/skins/SkinProperties.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

SKEETER_DESCRIBE_RECORD(SkinProperties) {
  r.Field("Name", &SkinProperties::Name)
      .Field("Icon", &SkinProperties::Icon)
      .Field("Price", &SkinProperties::Price)
      .Field("IconImage", &SkinProperties::IconImage)
      .Field("dummyCoinImage", &SkinProperties::dummyCoinImage)
      .Field("LockImage", &SkinProperties::LockImage)
      .Field("CoinsImage", &SkinProperties::CoinsImage)
      .Field("SelectedImage", &SkinProperties::SelectedImage)
      .Field("CoinsText", &SkinProperties::CoinsText)
      .Field("OwnedImage", &SkinProperties::OwnedImage)
      .Field("EquippedImage", &SkinProperties::EquippedImage);
}

}  // namespace game
