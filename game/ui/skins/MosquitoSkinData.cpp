/*
 * Registers the skin catalogue asset and its single list of skins.
 */
#include "game/ui/skins/MosquitoSkinData.h"

namespace game {

SKEETER_REGISTER(MosquitoSkinData) {
  t.Field("skinProperties", &MosquitoSkinData::skinProperties);
}

}  // namespace game
