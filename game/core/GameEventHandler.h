#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/AIType.h"
#include "game/core/HubEvent.h"

namespace engine {
class Transform;
}

namespace game {

class BloodSuckingPoint;
class LineOfSight;

// The gameplay scene's event hub: gameplay objects tell each other what happened through it
// without holding references to each other. Subscribe with `Instance->EOnX.Add(this,
// &T::Handler)`, unsubscribe with `Remove`; a raise calls the handlers of the list as it was
// when the raise began. Every raise, through the methods below or straight on an event, goes
// to the world's recorder (kind "hub"). The first live hub registers itself, so the hub of a
// freshly loaded gameplay scene takes over from the one of the scene before.
class GameEventHandler : public engine::Component {
  SKEETER_TYPE(GameEventHandler, engine::Component)

 public:
  static engine::Ref<GameEventHandler> Instance;

  HubEvent<float, std::string> EOnBloodDraiedFromHuman{this, "EOnBloodDraiedFromHuman"};
  HubEvent<std::string> EOnHumanDistracted{this, "EOnHumanDistracted"};
  HubEvent<> EOnFrogCaughtMosquito{this, "EOnFrogCaughtMosquito"};
  HubEvent<> EOnMosquitoStartedBloodSucking{this, "EOnMosquitoStartedBloodSucking"};
  HubEvent<> EOnStrikeMissed{this, "EOnStrikeMissed"};
  HubEvent<int> EOnHumanStrike{this, "EOnHumanStrike"};
  HubEvent<engine::Transform*> EOnLookAtTransform{this, "EOnLookAtTransform"};
  HubEvent<> EOnJoystickMoved{this, "EOnJoystickMoved"};
  HubEvent<> EOnFanPushed{this, "EOnFanPushed"};
  HubEvent<bool> EOnCoilTriggered{this, "EOnCoilTriggered"};
  HubEvent<bool> EOnElectricCoilTriggered{this, "EOnElectricCoilTriggered"};
  HubEvent<> EOnHumanDetectedMosquito{this, "EOnHumanDetectedMosquito"};
  HubEvent<> EOnBloodCollectedFinished{this, "EOnBloodCollectedFinished"};
  HubEvent<> EOnBloodSuckingFinished{this, "EOnBloodSuckingFinished"};
  HubEvent<engine::Vec3> EOnThrowableCollided{this, "EOnThrowableCollided"};
  HubEvent<> EOnHumanInvestigationStarted{this, "EOnHumanInvestigationStarted"};
  HubEvent<> EOnLevelInitialized{this, "EOnLevelInitialized"};
  HubEvent<bool, LineOfSight*> EOnPatienceChanged{this, "EOnPatienceChanged"};
  HubEvent<AIType> EOnSitOnHuman{this, "EOnSitOnHuman"};
  HubEvent<> EOnTimerEnded{this, "EOnTimerEnded"};
  HubEvent<> EOnRevive{this, "EOnRevive"};
  HubEvent<BloodSuckingPoint*, engine::Transform*> EOnBloodSuckingPointReached{
      this, "EOnBloodSuckingPointReached"};
  HubEvent<> EOnSuckedNeededBlood{this, "EOnSuckedNeededBlood"};
  HubEvent<> EOnLevelEnded{this, "EOnLevelEnded"};
  HubEvent<engine::Transform*> EOnTaskInitialized{this, "EOnTaskInitialized"};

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

 protected:
  void Awake() override;
};

}  // namespace game
