/*
 * Moves a level object between two states, carried and let go. OnPicked hangs it on the holder
 * with its collider off; OnDropped detaches it, turns the collider back on and either hands it to
 * physics or switches it off. Both then invoke their designer event, raise a tutorial event, play
 * a sound and write a log entry. OnDropped also empties the pickup handler's slot, which keeps the
 * handler in step when the drop starts here through Drop.
 */
#include "game/levels/props/GenericPickable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/RunLog.h"
#include "game/levels/props/PropSounds.h"
#include "game/mosquito/MosquitoPickupHandler.h"
#include "game/tutorial/TutorialEventHandler.h"

namespace game {

SKEETER_REGISTER(GenericPickable) {
  t.Field("meshRenderer", &GenericPickable::meshRenderer);
  t.Field("CollidableCollider", &GenericPickable::CollidableCollider);
  t.Field("RB", &GenericPickable::RB);
  t.Field("OnPickedEvent", &GenericPickable::OnPickedEvent);
  t.Field("OnDroppedEvent", &GenericPickable::OnDroppedEvent);
  t.Field("PickAtStart", &GenericPickable::PickAtStart);
  t.Field("UseRigidbody", &GenericPickable::UseRigidbody);
  t.Method("Drop", &GenericPickable::Drop);
}

void GenericPickable::OnEnable() {
  if (!PickAtStart) return;
  if (auto* handler = MosquitoPickupHandler::Find(GetWorld())) handler->AutomaticPickup(*this);
}

void GenericPickable::SetColliderEnabled(bool enabled) {
  if (auto* collider = CollidableCollider.Get()) collider->SetEnabled(enabled);
}

void GenericPickable::OnPicked(engine::Transform& holder) {
  PropSounds::Click();
  _isPicked = true;
  // With its collider off the object cannot bump into things while it is carried; OnDropped
  // reverses this.
  SetColliderEnabled(false);
  engine::Transform& t = GetTransform();
  t.SetParent(&holder, false);
  // Position and scale are set relative to the holder, so the object sits at the holder's origin
  // at half the holder's scale, whatever its own scale was.
  t.SetLocalPosition(engine::Vec3{0});
  t.SetLocalScale(engine::Vec3{kCarriedScale});
  OnPickedEvent.Invoke();
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnPickUpBug);
  PropSounds::Play(&SoundsSO::SFX_Pick);
  RunLog(*this, "pickable", "picked", {{"pickable", Name()}, {"holder", holder.Name()}});
}

void GenericPickable::Drop() {
  // The check makes a second Drop do nothing; OnDropped has no such check of its own.
  if (_isPicked) OnDropped(GetTransform().Position());
}

void GenericPickable::OnDropped(engine::Vec3 /*position*/) {
  // Where it was carried is where it drops; the mosquito's own guess is not needed.
  PropSounds::Click();
  _isPicked = false;
  SetColliderEnabled(true);
  // Passing true keeps the world pose, so the object stays where the holder had it instead of
  // jumping to its local offset.
  GetTransform().SetParent(nullptr, true);
  if (UseRigidbody) {
    if (auto* body = RB.Get()) {
      // Both settings are needed for a fall: a kinematic body ignores gravity.
      body->useGravity = true;
      body->isKinematic = false;
    }
  } else {
    GetGameObject().SetActive(false);
  }
  // The mesh follows the same choice: visible when the object falls, hidden when it is delivered.
  if (auto* renderer = meshRenderer.Get()) renderer->SetEnabled(UseRigidbody);
  OnDroppedEvent.Invoke();
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnDropBug);
  PropSounds::Play(&SoundsSO::SFX_Drop);
  // PickableFillZone reads this slot on entry, so once it is null the mosquito counts as
  // empty-handed there.
  if (auto* handler = MosquitoPickupHandler::Find(GetWorld())) handler->CurrentPickable = nullptr;
  RunLog(
      *this, "pickable", UseRigidbody ? "dropped" : "delivered",
      {{"pickable", Name()},
       {"position",
        {GetTransform().Position().x, GetTransform().Position().y, GetTransform().Position().z}}});
}

}  // namespace game
