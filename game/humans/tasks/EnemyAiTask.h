#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AiTasks.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DoorOpenClose;

// A household task spot: which task is done here, where the human is put for it, how long it
// lasts, which side of the body stays open to the mosquito, and the sound, door and effects
// that go with it while somebody works here.
class EnemyAiTask : public engine::Component {
  SKEETER_TYPE(EnemyAiTask, engine::Component)

 public:
  AiTasks MyTask = AiTasks::None;
  // "Front", "Back" or anything else (every point open).
  std::string BloodSuckingDirection;
  engine::Ref<engine::Transform> EndPos;
  float MyTaskDuration = 0;
  bool Unlimited = false;
  engine::Ref<engine::AudioSource> Sound;
  bool WorldProps = false;
  // Opens while somebody works here, shuts when they leave.
  engine::Ref<DoorOpenClose> doorOpenClose;
  std::vector<engine::Ref<engine::GameObject>> VFX;

  void HandleSound(bool status);
  void PlayTaskPropAnimation(bool status);
  bool IsInUse() const { return _inUse; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void StopSound();
  void LogUse(bool status);

  bool _inUse = false;
};

}  // namespace game
