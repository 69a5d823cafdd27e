#include "game/mosquito/MosquitoBloodSuckingController.h"

namespace game {

SKEETER_REGISTER(MosquitoBloodSuckingController) {
  t.Method("ExitFromSuckingBlood", &MosquitoBloodSuckingController::ExitFromSuckingBlood);
}

void MosquitoBloodSuckingController::ExitFromSuckingBlood() {
  ++_exitRequests;
}

}  // namespace game
