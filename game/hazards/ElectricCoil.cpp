/*
 * Logs every contact change, but passes it to the event hub only while the mosquito's state is
 * DoingOtherStuff.
 */
#include "game/hazards/ElectricCoil.h"

#include "game/core/GameEventHandler.h"

namespace game {

SKEETER_REGISTER(ElectricCoil) {}

void ElectricCoil::HazardTriggered(bool status) {
  bool sucking = GetMosquitoState() != MosquitoState::DoingOtherStuff;
  LogContact(status, !sucking);
  if (sucking) return;
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->ElectricCoilTriggered(status);
}

}  // namespace game
