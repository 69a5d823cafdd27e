/*
 * Tracks one current pickable through trigger events and lets the button act on it. Entering a
 * pickable's trigger fills the empty slot and shows the button; PickUpPickable then picks the
 * object up or drops it, depending on IsPicked. Leaving the trigger empties the slot only for an
 * uncarried object. While the slot is filled, other pickables don't replace it on entry, and a
 * drop zone brings the button back.
 */
#include "game/mosquito/MosquitoPickupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/RunLog.h"
#include "game/levels/props/IPickables.h"
#include "game/levels/props/PickableDropZone.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/ui/hud/MosquitoUIController.h"

namespace game {

namespace {
// A pickable's reach may be a trigger on a child of the object itself.
IPickables* PickableOn(const engine::GameObject& object) {
  return object.GetComponentInParent<IPickables>(true);
}
}  // namespace

SKEETER_REGISTER(MosquitoPickupHandler) {
  t.Field("pickableHolder", &MosquitoPickupHandler::pickableHolder);
  t.Field("UI", &MosquitoPickupHandler::UI);
  t.Method("PickUpPickable", &MosquitoPickupHandler::PickUpPickable);
}

MosquitoPickupHandler* MosquitoPickupHandler::Find(engine::World& world) {
  return world.FindFirstObjectOfType<MosquitoPickupHandler>();
}

IPickables* MosquitoPickupHandler::Current() const {
  // The slot is stored as a plain component, so this casts across to the interface; an empty slot
  // gives null.
  return dynamic_cast<IPickables*>(CurrentPickable.Get());
}

void MosquitoPickupHandler::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.GetGameObject();
  if (IPickables* pickable = PickableOn(object); pickable && !Current()) {
    CurrentPickable = dynamic_cast<engine::Component*>(pickable);
    RunLog(*this, "pickable", "in-reach", {{"pickable", CurrentPickable->Name()}});
    TogglePickupButton(true);
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnEnterPickableTrigger);
  } else if (object.GetComponent<PickableDropZone>() && Current()) {
    TogglePickupButton(true);
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnEnterDropableTrigger);
  }
}

void MosquitoPickupHandler::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  auto* collider = other.Get();
  // The collider may already be gone when the exit arrives.
  if (!collider) return;
  engine::GameObject& object = collider->GetGameObject();
  if (IPickables* pickable = PickableOn(object)) {
    // Only the one in reach is forgotten; a carried one keeps its place.
    if (pickable == Current() && !pickable->IsPicked()) {
      // Logged before the slot is cleared, because the name is read through it.
      RunLog(*this, "pickable", "out-of-reach", {{"pickable", CurrentPickable->Name()}});
      CurrentPickable = nullptr;
    }
    TogglePickupButton(false);
  } else if (object.GetComponent<PickableDropZone>()) {
    TogglePickupButton(false);
  }
}

void MosquitoPickupHandler::PickUpPickable() {
  IPickables* pickable = Current();
  if (!pickable) return;
  TogglePickupButton(false);
  if (!pickable->IsPicked()) {
    if (auto* holder = pickableHolder.Get()) pickable->OnPicked(*holder);
  } else {
    // The drop point is one unit below the handler: at y = 5 the object is handed y = 4. The slot
    // isn't cleared here; that is left to OnTriggerExit.
    pickable->OnDropped(GetTransform().Position() - engine::Vec3{0, 1, 0});
  }
}

void MosquitoPickupHandler::AutomaticPickup(IPickables& currentPickable) {
  // Takes the slot whatever it held, without the reach check or the button, and even if there is
  // no holder.
  CurrentPickable = dynamic_cast<engine::Component*>(&currentPickable);
  if (auto* holder = pickableHolder.Get()) currentPickable.OnPicked(*holder);
}

void MosquitoPickupHandler::TogglePickupButton(bool status) {
  if (auto* ui = UI.Get()) ui->TogglePickupButton(status);
}

}  // namespace game
