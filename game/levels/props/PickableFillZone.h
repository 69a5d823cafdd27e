#pragma once

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace game {

// A volume where the mosquito, carrying an object, must stay `timeToFillProgress` seconds to
// complete the current task. Time spent counts over several visits.
class PickableFillZone : public engine::Component {
  SKEETER_TYPE(PickableFillZone, engine::Component)

 public:
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseSeconds = 0.2f;
  static constexpr float kRestScale = 1.3f;

  float timeToFillProgress = 3;
  engine::CallList OnZoneEnter;
  engine::CallList OnZoneExit;
  engine::CallList OnFillCompleted;
  engine::Ref<engine::Image> _progressBarImage;
  engine::Ref<engine::Image> TaskProgressBarContainer;
  bool _inZone = false;
  float _fillProgress = 0;
  engine::Tween _scaleTween;
  float hapticDelay = 0.35f;
  float hapticTimer = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void HapticStep();
  void Complete();
  void KillPulse();
};

}  // namespace game
