#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
}

namespace game {

// The object at which a task is done: a highlight while the task is current and the volume in
// which it is done. Designers bind CompleteTask to the object's own events; it does the task
// only while it is the current one.
class TaskObject : public engine::Component {
  SKEETER_TYPE(TaskObject, engine::Component)

 public:
  engine::Ref<engine::GameObject> ParticleVFX;
  engine::Ref<engine::Collider> Trigger;

  void ToggleParticleVFX(bool status);
  void ToggleTrigger(bool status);
  void CompleteTask();

 protected:
  void OnEnable() override { ToggleTrigger(false); }
};

}  // namespace game
