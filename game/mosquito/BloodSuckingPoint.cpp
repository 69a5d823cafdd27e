/*
 * Keeps a point's blood reserve and shows its state through two marker objects. PointAvailable
 * combines the reserve with the permission to sit, and ShowGlowingCircleOrRash turns that answer
 * into the circle or the rash. Changing the reserve or the permission does not touch the markers;
 * they follow when ShowGlowingCircleOrRash next runs, as it does at the start and when the
 * mosquito leaves.
 */
#include "game/mosquito/BloodSuckingPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

SKEETER_REGISTER(BloodSuckingPoint) {
  t.Field("HumanTransform", &BloodSuckingPoint::HumanTransform);
  t.Field("bloodSuckingPointForDummyMosquito",
          &BloodSuckingPoint::bloodSuckingPointForDummyMosquito);
  t.Field("bloodSuckingPointForMainMosquito", &BloodSuckingPoint::bloodSuckingPointForMainMosquito);
  t.Field("BloodAvailableInPoint", &BloodSuckingPoint::BloodAvailableInPoint);
  t.Field("GlowingCircle", &BloodSuckingPoint::GlowingCircle);
  t.Field("Rash", &BloodSuckingPoint::Rash);
  t.Method("ToggleIsMosquitoOnPoint", &BloodSuckingPoint::ToggleIsMosquitoOnPoint);
  t.Method("ShowGlowingCircleOrRash", &BloodSuckingPoint::ShowGlowingCircleOrRash);
  t.Method("HideGlowingCircle", &BloodSuckingPoint::HideGlowingCircle);
  t.Method("ShowRash", &BloodSuckingPoint::ShowRash);
  t.Method("ToggleCanSitOnPoint", &BloodSuckingPoint::ToggleCanSitOnPoint);
}

void BloodSuckingPoint::Start() { ShowGlowingCircleOrRash(); }

void BloodSuckingPoint::ReduceBloodInPoint(float rate) {
  // The rate is per second: at 10, a frame of 0.02 takes 0.2. With 0.1 left the reserve ends at
  // -0.1, which PointAvailable treats as empty.
  BloodAvailableInPoint -= rate * GetWorld().GetTime().DeltaTime();
}

void BloodSuckingPoint::ToggleIsMosquitoOnPoint(bool status) {
  _isMosquitoOnPoint = status;
  if (status) {
    // The circle invites the mosquito to land, so it is hidden while the point is occupied, even
    // if blood remains.
    HideGlowingCircle();
  } else {
    // The reserve may have run out during the visit, so the marker is chosen afresh.
    ShowGlowingCircleOrRash();
  }
}

void BloodSuckingPoint::ShowGlowingCircleOrRash() {
  if (PointAvailable()) {
    SetActive(GlowingCircle, true);
  } else {
    HideGlowingCircle();
    ShowRash();
  }
}

void BloodSuckingPoint::HideGlowingCircle() { SetActive(GlowingCircle, false); }

void BloodSuckingPoint::ShowRash() { SetActive(Rash, true); }

void BloodSuckingPoint::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  // Either marker may be left unset; the call then does nothing.
  if (object) object->SetActive(active);
}

}  // namespace game
