/*
 * Describes a catalogue skin's icon, body textures and price to the engine, name by name.
 */
#include "game/ui/skins/MosquitoSkinPropeties.h"

namespace game {

SKEETER_DESCRIBE_RECORD(MosquitoSkinPropeties) {
  r.Field("Icon", &MosquitoSkinPropeties::Icon)
      .Field("BodyTextures", &MosquitoSkinPropeties::BodyTextures)
      .Field("Price", &MosquitoSkinPropeties::Price);
}

}  // namespace game
