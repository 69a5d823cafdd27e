#include "game/tutorial/TutorialEventHandler.h"

namespace game {

engine::Ref<TutorialEventHandler> TutorialEventHandler::Instance;

SKEETER_REGISTER(TutorialEventHandler) {}

void TutorialEventHandler::Awake() {
  if (!Instance) Instance = this;
}

void TutorialEventHandler::Raise(TutorialEvent TutorialEventHandler::*event) {
  if (TutorialEventHandler* hub = Instance.Get()) (hub->*event).Raise();
}

}  // namespace game
