#pragma once

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/props/IPickables.h"

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

// A level object the mosquito carries at half size and drops: with a rigid body it falls,
// without one it is delivered and disappears.
class GenericPickable : public engine::Component, public IPickables {
  SKEETER_TYPE(GenericPickable, engine::Component)

 public:
  static constexpr float kCarriedScale = 0.5f;

  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::Collider> CollidableCollider;
  engine::Ref<engine::Rigidbody> RB;
  bool _isPicked = false;
  engine::CallList OnPickedEvent;
  engine::CallList OnDroppedEvent;
  bool PickAtStart = false;
  bool UseRigidbody = true;

  bool IsPicked() const override { return _isPicked; }
  void OnPicked(engine::Transform& holder) override;
  void OnDropped(engine::Vec3 position) override;
  // Lets go of it where it is carried, for designer events (a fill zone taking the object in);
  // does nothing while it is not carried.
  void Drop();

 protected:
  void OnEnable() override;

 private:
  void SetColliderEnabled(bool enabled);
};

}  // namespace game
