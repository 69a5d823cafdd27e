/*
 * Logs every contact change as raised and passes it to the event hub when one exists.
 */
#include "game/hazards/Coil.h"

#include "game/core/GameEventHandler.h"

namespace game {

SKEETER_REGISTER(Coil) {}

void Coil::HazardTriggered(bool status) {
  LogContact(status, true);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->CoilTriggered(status);
}

}  // namespace game
