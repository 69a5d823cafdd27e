/*
 * Registers the Skins list and the ChangeSkin method, whose empty body leaves the skins as they
 * are.
 */
#include "game/mosquito/MosquitoSkinsChanger.h"

#include "engine/core/GameObject.h"

namespace game {

SKEETER_REGISTER(MosquitoSkinsChanger) {
  t.Field("Skins", &MosquitoSkinsChanger::Skins);
  t.Method("ChangeSkin", &MosquitoSkinsChanger::ChangeSkin);
}

}  // namespace game
