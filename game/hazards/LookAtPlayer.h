#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// An attention marker for any object: it turns about the vertical to face the mosquito, and
// shows its indicator once the mosquito is known (1.5 s after start-up).
class LookAtPlayer : public engine::Component {
  SKEETER_TYPE(LookAtPlayer, engine::Component)

 public:
  engine::Ref<engine::GameObject> indicator;

  engine::Transform* PlayerTransform() const { return _playerTransform.Get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine FindPlayer();

  engine::Ref<engine::Transform> _playerTransform;
};

}  // namespace game
