#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class IPickables;
class MosquitoUIController;

// Picks up and drops the level's pickable objects through the pick-up button: a pickable in
// reach becomes the current one, and the button picks it up or, while carried, drops it.
class MosquitoPickupHandler : public engine::Component {
  SKEETER_TYPE(MosquitoPickupHandler, engine::Component)

 public:
  // The pickable in reach or being carried (a component that is an IPickables).
  engine::Ref<engine::Component> CurrentPickable;
  engine::Ref<engine::Transform> pickableHolder;
  engine::Ref<MosquitoUIController> UI;

  IPickables* Current() const;
  void PickUpPickable();
  void AutomaticPickup(IPickables& currentPickable);

  // The scene's handler (on the mosquito), if any.
  static MosquitoPickupHandler* Find(engine::World& world);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 private:
  void TogglePickupButton(bool status);
};

}  // namespace game
