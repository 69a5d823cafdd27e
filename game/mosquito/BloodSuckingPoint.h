#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A place on a human's body where the mosquito can drink, with its blood reserve and its two
// markers: a glowing circle while it can be used, a rash once it cannot.
class BloodSuckingPoint : public engine::Component {
  SKEETER_TYPE(BloodSuckingPoint, engine::Component)

 public:
  engine::Ref<engine::Transform> HumanTransform;
  engine::Ref<engine::Transform> bloodSuckingPointForDummyMosquito;
  engine::Ref<engine::Transform> bloodSuckingPointForMainMosquito;
  float BloodAvailableInPoint = 0;
  engine::Ref<engine::GameObject> GlowingCircle;
  engine::Ref<engine::GameObject> Rash;

  bool PointAvailable() const { return BloodAvailableInPoint > 0 && _canSitOnPoint; }
  // Takes rate x frame time from the reserve; it may dip below zero in the last frame.
  void ReduceBloodInPoint(float rate);
  void SetBloodToZero() { BloodAvailableInPoint = 0; }
  void ToggleIsMosquitoOnPoint(bool status);
  bool IsMosquitoOnPoint() const { return _isMosquitoOnPoint; }
  void ShowGlowingCircleOrRash();
  void HideGlowingCircle();
  void ShowRash();
  void ToggleCanSitOnPoint(bool status) { _canSitOnPoint = status; }
  bool CanSitOnPoint() const { return _canSitOnPoint; }

 protected:
  void Start() override;

 private:
  static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

  bool _canSitOnPoint = true;
  bool _isMosquitoOnPoint = false;
};

}  // namespace game
