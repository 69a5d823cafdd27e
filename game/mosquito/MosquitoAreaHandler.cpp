#include "game/mosquito/MosquitoAreaHandler.h"

namespace game {

SKEETER_REGISTER(MosquitoAreaHandler) {
  t.Field("CurrentMosquitoArea", &MosquitoAreaHandler::CurrentMosquitoArea);
}

}  // namespace game
