#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/AIType.h"

namespace engine {
class Transform;
}

namespace game {

class BloodSuckingPoint;
class LineOfSight;

// The gameplay scene's event hub: gameplay objects tell each other what happened through it
// without holding references to each other. Subscribe with `Instance->EOnX.Add(this,
// &T::Handler)`, unsubscribe with `Remove`; a raise calls the handlers of the list as it was
// when the raise began. The first live hub registers itself, so the hub of a freshly loaded
// gameplay scene takes over from the one of the scene before.
class GameEventHandler : public engine::Component {
  SKEETER_TYPE(GameEventHandler, engine::Component)

 public:
  static engine::Ref<GameEventHandler> Instance;

  engine::Event<float, std::string> EOnBloodDraiedFromHuman;
  engine::Event<std::string> EOnHumanDistracted;
  engine::Event<> EOnFrogCaughtMosquito;
  engine::Event<> EOnMosquitoStartedBloodSucking;
  engine::Event<> EOnStrikeMissed;
  engine::Event<int> EOnHumanStrike;
  engine::Event<engine::Transform*> EOnLookAtTransform;
  engine::Event<> EOnJoystickMoved;
  engine::Event<> EOnFanPushed;
  engine::Event<bool> EOnCoilTriggered;
  engine::Event<bool> EOnElectricCoilTriggered;
  engine::Event<> EOnHumanDetectedMosquito;
  engine::Event<> EOnBloodCollectedFinished;
  engine::Event<> EOnBloodSuckingFinished;
  engine::Event<engine::Vec3> EOnThrowableCollided;
  engine::Event<> EOnHumanInvestigationStarted;
  engine::Event<> EOnLevelInitialized;
  engine::Event<bool, LineOfSight*> EOnPatienceChanged;
  engine::Event<AIType> EOnSitOnHuman;
  engine::Event<> EOnTimerEnded;
  engine::Event<> EOnRevive;
  engine::Event<BloodSuckingPoint*, engine::Transform*> EOnBloodSuckingPointReached;
  engine::Event<> EOnSuckedNeededBlood;
  engine::Event<> EOnLevelEnded;
  engine::Event<engine::Transform*> EOnTaskInitialized;

  void BloodDrainedFromHuman(float DrainAmount, const std::string& HumanSource);
  void HumanDistracted(const std::string& HumanSource);
  void FrogCaughtMosquito();
  void MosquitoStartedBloodSucking();
  void StrikeMissed();
  void HumanStrike(int index);
  void LookAtTransform(engine::Transform* t);
  void JoystickMoved();
  void FanPushed();
  void CoilTriggered(bool status);
  void ElectricCoilTriggered(bool status);
  void HumanDetectedMosquito();
  void BloodCollectedFinished();
  void BloodSuckingFinished();
  void ThrowableCollided(engine::Vec3 t);
  void HumanInvestigationStarted();
  void LevelInitialized();
  void PatienceChanged(bool status, LineOfSight* enemy);
  void SitOnHuman(AIType name);
  void TimerEnded();
  void Revive();
  void BloodSuckingPointReached(BloodSuckingPoint* b, engine::Transform* t);
  void SuckedNeededBlood();
  void LevelEnded();
  void TaskInitialized(engine::Transform* position);

  // Every raise is also reported here (event name and arguments as text), for the headless
  // runner's log. Set by whoever records; null when nobody does.
  using RaiseObserver = std::function<void(const std::string& event, const std::string& args)>;
  static RaiseObserver OnAnyRaise;

 protected:
  void Awake() override;

 private:
  static void Report(const char* event, const std::string& args = {});
};

}  // namespace game
