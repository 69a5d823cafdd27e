#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mosquito/MosquitoState.h"

namespace engine {
class Collider;
class Transform;
class World;
}  // namespace engine

namespace game {

// A household hazard that hurts the mosquito while it touches it (the coils). Its attention
// marker keeps turning to the mosquito once the mosquito is known (2 s after start-up). The
// hazard's own trigger volume reports the touches: true on entry, false on exit.
class Hazard : public engine::Component {
  SKEETER_TYPE(Hazard, engine::Component)

 public:
  engine::Ref<engine::Transform> attentionImage;

  virtual void HazardTriggered(bool status) = 0;
  engine::Transform* PlayerTransform() const { return _playerTransform.Get(); }

  // Turns `marker` to look along the horizontal direction to `target`; straight above or
  // below it keeps its rotation.
  static void FaceHorizontally(engine::Transform& marker, const engine::Transform& target);
  // The first creature locomotion controller's transform, or null.
  static engine::Transform* FindMosquito(const engine::World& world);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 protected:
  void Start() override;
  void Update() override;

  // DoingOtherStuff when the mosquito (or its sucking controller) is not known.
  MosquitoState GetMosquitoState() const;
  void LogContact(bool status, bool raised) const;

 private:
  engine::Routine FindPlayer();

  engine::Ref<engine::Transform> _playerTransform;
  // An entry was reported, so its exit must be too, even when the other side is gone.
  bool _touching = false;
};

}  // namespace game
