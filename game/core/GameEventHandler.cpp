#include "game/core/GameEventHandler.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"

namespace game {

engine::Ref<GameEventHandler> GameEventHandler::Instance;
GameEventHandler::RaiseObserver GameEventHandler::OnAnyRaise;

SKEETER_REGISTER(GameEventHandler) {}

void GameEventHandler::Awake() {
  if (!Instance) Instance = this;
}

void GameEventHandler::Report(const char* event, const std::string& args) {
  if (OnAnyRaise) OnAnyRaise(event, args);
}

static std::string NameOf(const engine::Transform* t) {
  return t ? t->Name() : "null";
}

void GameEventHandler::BloodDrainedFromHuman(float DrainAmount, const std::string& HumanSource) {
  Report("EOnBloodDraiedFromHuman", fmt::format("{},{}", DrainAmount, HumanSource));
  EOnBloodDraiedFromHuman.Raise(DrainAmount, HumanSource);
}
void GameEventHandler::HumanDistracted(const std::string& HumanSource) {
  Report("EOnHumanDistracted", HumanSource);
  EOnHumanDistracted.Raise(HumanSource);
}
void GameEventHandler::FrogCaughtMosquito() {
  Report("EOnFrogCaughtMosquito");
  EOnFrogCaughtMosquito.Raise();
}
void GameEventHandler::MosquitoStartedBloodSucking() {
  Report("EOnMosquitoStartedBloodSucking");
  EOnMosquitoStartedBloodSucking.Raise();
}
void GameEventHandler::StrikeMissed() {
  Report("EOnStrikeMissed");
  EOnStrikeMissed.Raise();
}
void GameEventHandler::HumanStrike(int index) {
  Report("EOnHumanStrike", std::to_string(index));
  EOnHumanStrike.Raise(index);
}
void GameEventHandler::LookAtTransform(engine::Transform* t) {
  Report("EOnLookAtTransform", NameOf(t));
  EOnLookAtTransform.Raise(t);
}
void GameEventHandler::JoystickMoved() {
  Report("EOnJoystickMoved");
  EOnJoystickMoved.Raise();
}
void GameEventHandler::FanPushed() {
  Report("EOnFanPushed");
  EOnFanPushed.Raise();
}
void GameEventHandler::CoilTriggered(bool status) {
  Report("EOnCoilTriggered", status ? "true" : "false");
  EOnCoilTriggered.Raise(status);
}
void GameEventHandler::ElectricCoilTriggered(bool status) {
  Report("EOnElectricCoilTriggered", status ? "true" : "false");
  EOnElectricCoilTriggered.Raise(status);
}
void GameEventHandler::HumanDetectedMosquito() {
  Report("EOnHumanDetectedMosquito");
  EOnHumanDetectedMosquito.Raise();
}
void GameEventHandler::BloodCollectedFinished() {
  Report("EOnBloodCollectedFinished");
  EOnBloodCollectedFinished.Raise();
}
void GameEventHandler::BloodSuckingFinished() {
  Report("EOnBloodSuckingFinished");
  EOnBloodSuckingFinished.Raise();
}
void GameEventHandler::ThrowableCollided(engine::Vec3 t) {
  Report("EOnThrowableCollided", fmt::format("{},{},{}", t.x, t.y, t.z));
  EOnThrowableCollided.Raise(t);
}
void GameEventHandler::HumanInvestigationStarted() {
  Report("EOnHumanInvestigationStarted");
  EOnHumanInvestigationStarted.Raise();
}
void GameEventHandler::LevelInitialized() {
  Report("EOnLevelInitialized");
  EOnLevelInitialized.Raise();
}
void GameEventHandler::PatienceChanged(bool status, LineOfSight* enemy) {
  Report("EOnPatienceChanged", status ? "true" : "false");
  EOnPatienceChanged.Raise(status, enemy);
}
void GameEventHandler::SitOnHuman(AIType name) {
  const std::string* member = DescribeEnum(&name).NameOf(static_cast<long long>(name));
  Report("EOnSitOnHuman", member ? *member : std::to_string(static_cast<int>(name)));
  EOnSitOnHuman.Raise(name);
}
void GameEventHandler::TimerEnded() {
  Report("EOnTimerEnded");
  EOnTimerEnded.Raise();
}
void GameEventHandler::Revive() {
  Report("EOnRevive");
  EOnRevive.Raise();
}
void GameEventHandler::BloodSuckingPointReached(BloodSuckingPoint* b, engine::Transform* t) {
  Report("EOnBloodSuckingPointReached", NameOf(t));
  EOnBloodSuckingPointReached.Raise(b, t);
}
void GameEventHandler::SuckedNeededBlood() {
  Report("EOnSuckedNeededBlood");
  EOnSuckedNeededBlood.Raise();
}
void GameEventHandler::LevelEnded() {
  Report("EOnLevelEnded");
  EOnLevelEnded.Raise();
}
void GameEventHandler::TaskInitialized(engine::Transform* position) {
  Report("EOnTaskInitialized", NameOf(position));
  EOnTaskInitialized.Raise(position);
}

}  // namespace game
