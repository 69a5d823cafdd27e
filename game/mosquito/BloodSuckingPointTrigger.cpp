/*
 * Turns a collider entering the volume into a landing on the sucking point found in Awake. If the
 * point can be used, the event hub receives it together with its human's transform, and then the
 * tutorial event and a log line follow.
 */
#include "game/mosquito/BloodSuckingPointTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEventHandler.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "game/tutorial/TutorialEventHandler.h"

namespace game {

SKEETER_REGISTER(BloodSuckingPointTrigger) {}

void BloodSuckingPointTrigger::Awake() {
  _point = GetComponent<BloodSuckingPoint>();
  // The volume may sit on a child object, so the parents are searched when this object has no
  // point.
  if (!_point) _point = GetGameObject().GetComponentInParent<BloodSuckingPoint>();
}

void BloodSuckingPointTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Animal") || !_point) return;
  // The same condition as PointAvailable, negated: an empty or barred point lets the mosquito pass
  // without a landing.
  if (_point->BloodAvailableInPoint <= 0 || !_point->CanSitOnPoint()) return;
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->BloodSuckingPointReached(_point.Get(), _point->HumanTransform.Get());
  }
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnMosquitoSitOnHuman);
  GetWorld().GetLog().Info("MosquitoSitOnHuman");
}

}  // namespace game
