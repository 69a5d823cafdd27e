#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// A shared alarm an EnemyAi human could answer: whoever raises OnAlert names a place to
// come and look. Nothing in the game raises it yet.
class AlertAi : public engine::Component {
  SKEETER_TYPE(AlertAi, engine::Component)

 public:
  static inline engine::Event<engine::Transform*> OnAlert;

  engine::Ref<engine::Transform> TargetForAi;

  template <class T>
  static void Subscribe(T* target, void (T::*method)(engine::Transform*)) {
    OnAlert.Add(target, method);
  }
  template <class T>
  static void Unsubscribe(T* target, void (T::*method)(engine::Transform*)) {
    OnAlert.Remove(target, method);
  }
};

}  // namespace game
