/*
 * Holds the completion and clean-up steps that the objective kinds share.
 */
#include "game/levels/objectives/ObjectiveSO.h"

namespace game {

SKEETER_REGISTER(ObjectiveSO) { t.Field("Title", &ObjectiveSO::Title); }

void ObjectiveSO::Complete() {
  if (IsCompleted) return;
  if (auto* text = TextInScene.Get()) text->color = {0, 1, 0, 1};
  // Set before the event is raised, so a handler that calls Complete again returns at once.
  IsCompleted = true;
  OnCompleted.Raise();
  // Has to follow Raise, because resetting through BecomeIdle clears the handlers. It also clears
  // the flag, so listeners should rely on the event, not on IsCompleted afterwards.
  ResetValues();
}

void ObjectiveSO::BecomeIdle() {
  UnSubscribe();
  OnCompleted.Clear();
  IsCompleted = false;
}

GameEventHandler* ObjectiveSO::HubToJoin() {
  _hub = GameEventHandler::Instance;
  return _hub.Get();
}

}  // namespace game
