#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AdsManager;

// The visible countdown before an automatic interstitial: the ad manager tells it when the
// period is nearly over, it shows "AD in: mm:ss" ticking once per real second and then asks
// for the interstitial. The first level is spared: there the period just starts over.
class AutoAdHandler : public engine::Component {
  SKEETER_TYPE(AutoAdHandler, engine::Component)

 public:
  engine::Ref<engine::GameObject> AdCounter;
  engine::Ref<engine::Text> AdCounterText;

  void StartCountdown(int seconds);
  void StopCountdown();
  bool IsLevelOne() const;
  void OnLevelOneStarted();
  static std::string FormatTime(int totalSeconds);

  bool IsCounting() const { return countdownCoroutine.Valid(); }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine CountdownCoroutine(int startSeconds);
  // Hides the counter; the routine that calls it ends on its own.
  void HideCounter();
  void SetText(const std::string& text);

  engine::RoutineHandle countdownCoroutine;
  engine::Ref<AdsManager> _subscribedTo;
};

}  // namespace game
