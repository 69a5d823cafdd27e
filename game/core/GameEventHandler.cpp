/*
 * Turns plain method calls into raises of the matching hub events, passing the arguments on
 * unchanged. A caller reaches the hub through Instance; the raise first reports to the recorder if
 * that has sinks, then calls the subscribed handlers. The hub remembers no past raises, so a
 * handler added later does not hear of them.
 */
#include "game/core/GameEventHandler.h"

namespace game {

engine::Ref<GameEventHandler> GameEventHandler::Instance;

SKEETER_REGISTER(GameEventHandler) {
  t.ExecutionOrder(-100);  // awake before any gameplay object subscribes to it
}

void GameEventHandler::Awake() {
  // A second hub that wakes while the first lives is left unregistered but not destroyed, and
  // handlers added to it hear nothing raised through Instance. The Ref reads empty once its hub is
  // gone, which lets the next one register.
  if (!Instance) Instance = this;
}

void GameEventHandler::BloodDrainedFromHuman(float DrainAmount, const std::string& HumanSource) {
  EOnBloodDraiedFromHuman.Raise(DrainAmount, HumanSource);
}
void GameEventHandler::HumanDistracted(const std::string& HumanSource) {
  EOnHumanDistracted.Raise(HumanSource);
}
void GameEventHandler::FrogCaughtMosquito() {
  EOnFrogCaughtMosquito.Raise();
}
void GameEventHandler::MosquitoStartedBloodSucking() {
  EOnMosquitoStartedBloodSucking.Raise();
}
void GameEventHandler::StrikeMissed() {
  EOnStrikeMissed.Raise();
}
void GameEventHandler::HumanStrike(int index) {
  EOnHumanStrike.Raise(index);
}
void GameEventHandler::LookAtTransform(engine::Transform* t) {
  EOnLookAtTransform.Raise(t);
}
void GameEventHandler::JoystickMoved() {
  EOnJoystickMoved.Raise();
}
void GameEventHandler::FanPushed() {
  EOnFanPushed.Raise();
}
void GameEventHandler::CoilTriggered(bool status) {
  EOnCoilTriggered.Raise(status);
}
void GameEventHandler::ElectricCoilTriggered(bool status) {
  EOnElectricCoilTriggered.Raise(status);
}
void GameEventHandler::HumanDetectedMosquito() {
  EOnHumanDetectedMosquito.Raise();
}
void GameEventHandler::BloodCollectedFinished() {
  EOnBloodCollectedFinished.Raise();
}
void GameEventHandler::BloodSuckingFinished() {
  EOnBloodSuckingFinished.Raise();
}
void GameEventHandler::ThrowableCollided(engine::Vec3 t) {
  EOnThrowableCollided.Raise(t);
}
void GameEventHandler::HumanInvestigationStarted() {
  EOnHumanInvestigationStarted.Raise();
}
void GameEventHandler::LevelInitialized() {
  EOnLevelInitialized.Raise();
}
void GameEventHandler::PatienceChanged(bool status, LineOfSight* enemy) {
  // The recorded text holds just the flag, since ArgText leaves out a LineOfSight pointer;
  // handlers still get both.
  EOnPatienceChanged.Raise(status, enemy);
}
void GameEventHandler::SitOnHuman(AIType name) {
  EOnSitOnHuman.Raise(name);
}
void GameEventHandler::TimerEnded() {
  EOnTimerEnded.Raise();
}
void GameEventHandler::Revive() {
  EOnRevive.Raise();
}
void GameEventHandler::BloodSuckingPointReached(BloodSuckingPoint* b, engine::Transform* t) {
  // A null transform is recorded as "null" and still passed on, so handlers have to allow for it.
  EOnBloodSuckingPointReached.Raise(b, t);
}
void GameEventHandler::SuckedNeededBlood() {
  EOnSuckedNeededBlood.Raise();
}
void GameEventHandler::LevelEnded() {
  EOnLevelEnded.Raise();
}
void GameEventHandler::TaskInitialized(engine::Transform* position) {
  EOnTaskInitialized.Raise(position);
}

}  // namespace game
