#include "game/tutorial/TutorialEventHandler.h"

namespace game {

engine::Ref<TutorialEventHandler> TutorialEventHandler::Instance;

SKEETER_REGISTER(TutorialEventHandler) {
  // Gameplay raises its events from the first frame on.
  t.ExecutionOrder(-100);
}

void TutorialEventHandler::Awake() {
  if (!Instance) Instance = this;
}

void TutorialEventHandler::Raise(TutorialEvent TutorialEventHandler::*event) {
  // Nobody listening is the usual case (only a running step listens); skipping keeps the run
  // log free of raises nothing heard.
  TutorialEventHandler* hub = Instance.Get();
  if (hub && !(hub->*event).Empty()) (hub->*event).Raise();
}

}  // namespace game
