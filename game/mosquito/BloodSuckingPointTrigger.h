#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BloodSuckingPoint;

// The trigger volume of a sucking point: the mosquito flying into it lands on the point.
class BloodSuckingPointTrigger : public engine::Component {
  SKEETER_TYPE(BloodSuckingPointTrigger, engine::Component)

 public:
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<BloodSuckingPoint> _point;
};

}  // namespace game
