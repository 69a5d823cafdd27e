#include "game/humans/tasks/EnemyAiTask.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/levels/props/DoorOpenClose.h"
#include "game/sound/SoundManager.h"

namespace game {

SKEETER_REGISTER(EnemyAiTask) {
  t.Field("MyTask", &EnemyAiTask::MyTask);
  t.Field("BloodSuckingDirection", &EnemyAiTask::BloodSuckingDirection);
  t.Field("EndPos", &EnemyAiTask::EndPos);
  t.Field("MyTaskDuration", &EnemyAiTask::MyTaskDuration);
  t.Field("Unlimited", &EnemyAiTask::Unlimited);
  t.Field("WorldProps", &EnemyAiTask::WorldProps);
  t.Field("doorOpenClose", &EnemyAiTask::doorOpenClose);
  t.Field("VFX", &EnemyAiTask::VFX);
  t.Method("HandleSound", &EnemyAiTask::HandleSound);
  t.Method("PlayTaskPropAnimation", &EnemyAiTask::PlayTaskPropAnimation);
}

void EnemyAiTask::Awake() {
  Sound = GetComponent<engine::AudioSource>();
}

void EnemyAiTask::Start() {
  if (auto* hub = GameEventHandler::Instance.Get()) {
    hub->EOnLevelEnded.Add(this, &EnemyAiTask::StopSound);
  }
}

// The level's end silences the task whatever its human is doing, and whatever the settings.
void EnemyAiTask::StopSound() {
  if (auto* sound = Sound.Get()) sound->Stop();
}

void EnemyAiTask::HandleSound(bool status) {
  auto* sound = Sound.Get();
  if (!sound) return;
  // Without a sound manager (a bare test scene) the effects count as on, their default.
  if (auto* manager = SoundManager::instance.Get(); manager && !manager->EffectsEnabled()) return;
  if (status) {
    sound->Play();
  } else {
    sound->Stop();
  }
}

void EnemyAiTask::PlayTaskPropAnimation(bool status) {
  if (auto* door = doorOpenClose.Get()) door->OpenDoor(status);
  for (const auto& effect : VFX) {
    if (effect) effect->SetActive(status);
  }
  LogUse(status);
}

// The controller ends work at every change of behaviour, so only real changes are logged.
void EnemyAiTask::LogUse(bool status) {
  if (_inUse == status) return;
  _inUse = status;
  RunLog(*this, "human", status ? "task-started" : "task-ended",
         {{"spot", GetGameObject().Name()}, {"task", EnumName(MyTask)}});
  if (auto* door = doorOpenClose.Get()) {
    RunLog(*this, "human", "task-door",
           {{"spot", GetGameObject().Name()}, {"door", door->Name()}, {"open", status}});
  }
}

}  // namespace game
