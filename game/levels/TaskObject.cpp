#include "game/levels/TaskObject.h"

#include "engine/core/GameObject.h"
#include "game/levels/LevelManager.h"

namespace game {

SKEETER_REGISTER(TaskObject) {
  t.Field("ParticleVFX", &TaskObject::ParticleVFX);
  t.Field("Trigger", &TaskObject::Trigger);
  t.Method("ToggleParticleVFX", &TaskObject::ToggleParticleVFX);
  t.Method("ToggleTrigger", &TaskObject::ToggleTrigger);
  t.Method("CompleteTask", &TaskObject::CompleteTask);
}

void TaskObject::ToggleParticleVFX(bool status) {
  if (auto* vfx = ParticleVFX.Get()) vfx->SetActive(status);
}

void TaskObject::ToggleTrigger(bool status) {
  if (auto* trigger = Trigger.Get()) trigger->SetEnabled(status);
}

void TaskObject::CompleteTask() {
  if (auto* manager = LevelManager::Instance.Get()) manager->CompleteTask();
}

}  // namespace game
