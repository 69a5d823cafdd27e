/*
 * Translates button presses, area changes and view switches into calls on other components,
 * skipping those that are absent. A suck or fill press goes to the sucking controller and then
 * through StartHold, which uses the Sucking or Filling flag to start the sound once; the matching
 * release clears the flag and stops the sound. Area changes run through EnterArea to SpeedChange,
 * which writes speeds straight into the locomotion controller cached by Start. That same
 * controller is stopped and locked when a frog catches the mosquito.
 */
#include "game/mosquito/MosquitoInputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/mosquito/SprintController.h"
#include "game/sound/SoundManager.h"
#include "kit/camera/CameraBrain.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

namespace {
constexpr int kMediumHaptic = 1;

// The three speeds an area sets: {set, speed, outside, safe area}.
struct AreaSpeed {
  size_t set, speed;
  float outside, safe;
};
// Set 1, speed 1, for example, runs at 10 outside and 2.25 in a safe area; SpeedChange doubles
// these to 20 and 4.5 with the booster.
constexpr AreaSpeed kAreaSpeeds[] = {{0, 0, 3, 0.75f}, {1, 0, 6, 1}, {1, 1, 10, 2.25f}};

SoundsSO* SoundSet() {
  SoundManager* sound = SoundManager::instance.Get();
  return sound ? sound->Sounds.Get() : nullptr;
}

engine::AudioClip* SuckingClip(size_t index) {
  SoundsSO* set = SoundSet();
  return set ? SoundsSO::At(set->SFX_BloodSucking, index) : nullptr;
}
}  // namespace

SKEETER_REGISTER(MosquitoInputController) {
  t.Field("_bloodSuckingController", &MosquitoInputController::_bloodSuckingController);
  t.Field("_sprintController", &MosquitoInputController::_sprintController);
  t.Field("MainCamera", &MosquitoInputController::MainCamera);
  t.Field("SecondaryCamera", &MosquitoInputController::SecondaryCamera);
  t.Method("OnSprintButtonDown", &MosquitoInputController::OnSprintButtonDown);
  t.Method("OnSprintButtonUp", &MosquitoInputController::OnSprintButtonUp);
  t.Method("OnBloodSuckButtonDown", &MosquitoInputController::OnBloodSuckButtonDown);
  t.Method("OnBloodSuckButtonUp", &MosquitoInputController::OnBloodSuckButtonUp);
  t.Method("OnBloodFillButtonDown", &MosquitoInputController::OnBloodFillButtonDown);
  t.Method("OnBloodFillButtonUp", &MosquitoInputController::OnBloodFillButtonUp);
  t.Method("OnFlyingStart", &MosquitoInputController::OnFlyingStart);
  t.Method("OnEnteredSafeArea", &MosquitoInputController::OnEnteredSafeArea);
  t.Method("OnExitedSafeArea", &MosquitoInputController::OnExitedSafeArea);
  t.Method("HandleAnimalLayer", &MosquitoInputController::HandleAnimalLayer);
  t.Method("DisableControls", &MosquitoInputController::DisableControls);
}

void MosquitoInputController::Start() {
  // Needed by SpeedChange and DisableControls; both do nothing while it is null.
  _currentAnimal = GetComponent<kit::CreatureController>();
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnFrogCaughtMosquito.Add(this, &MosquitoInputController::DisableControls);
  }
}

void MosquitoInputController::OnSprintButtonDown() {
  if (_sprintController) _sprintController->HandleSprintButton(true);
}

void MosquitoInputController::OnSprintButtonUp() {
  if (_sprintController) _sprintController->HandleSprintButton(false);
}

void MosquitoInputController::OnBloodSuckButtonDown() {
  if (_bloodSuckingController) _bloodSuckingController->TogglePressingSuckBloodButton(true);
  StartHold(Sucking, 0);
}

void MosquitoInputController::OnBloodSuckButtonUp() {
  Sucking = false;
  if (_bloodSuckingController) _bloodSuckingController->TogglePressingSuckBloodButton(false);
  if (SoundManager* sound = SoundManager::instance.Get()) sound->StopEffect_2(SuckingClip(0));
}

void MosquitoInputController::OnBloodFillButtonDown() {
  if (_bloodSuckingController) _bloodSuckingController->TogglePressingFillButton(true);
  StartHold(Filling, 1);
}

// The slurp of a hold starts with its first press; every press gives a haptic bump.
void MosquitoInputController::StartHold(bool& held, int clip) {
  SoundManager* sound = SoundManager::instance.Get();
  // `held` refers to the Sucking or Filling member itself, so the press is remembered until the
  // matching button-up clears it; a repeated press gives only the haptic.
  if (!held) {
    held = true;
    if (sound) sound->PlayEffect_2(SuckingClip(clip));
  }
  if (sound) sound->PlayHaptic(kMediumHaptic);
}

void MosquitoInputController::OnBloodFillButtonUp() {
  Filling = false;
  if (_bloodSuckingController) _bloodSuckingController->TogglePressingFillButton(false);
  if (SoundManager* sound = SoundManager::instance.Get()) {
    // Both hold clips are stopped here, whereas the suck release stops only its own.
    sound->StopEffect_2(SuckingClip(1));
    sound->StopEffect_2(SuckingClip(0));
  }
}

void MosquitoInputController::OnFlyingStart() {
  // The whoosh marks the change to flying: while IsFlying stays true, further calls are silent. No
  // method of this class sets it back to false.
  if (!IsFlying) {
    SoundManager* sound = SoundManager::instance.Get();
    SoundsSO* set = SoundSet();
    if (sound && set) sound->PlayEffect(SoundsSO::At(set->SFX_Whoosh, 0));
  }
  IsFlying = true;
}

void MosquitoInputController::OnEnteredSafeArea() {
  EnterArea(MosquitoArea::SafeArea);
}

void MosquitoInputController::OnExitedSafeArea() {
  EnterArea(MosquitoArea::Outside);
}

void MosquitoInputController::EnterArea(MosquitoArea area) {
  if (auto* handler = GetComponent<MosquitoAreaHandler>()) handler->SetMosquitoArea(area);
  SpeedChange(area);
}

void MosquitoInputController::SpeedChange(MosquitoArea Area, float /*Speedmul*/) {
  kit::CreatureController* animal = _currentAnimal.Get();
  if (!animal) return;
  GameManager* game = GameManager::Instance.Get();
  // The booster is read at the moment of the call, so switching it later shows in the speeds only
  // after another SpeedChange.
  float boost = game && game->speedBooster ? 2.0f : 1.0f;
  for (const AreaSpeed& s : kAreaSpeeds) {
    // The set index is checked before it is used to reach the speeds. A missing entry is logged
    // and skipped, so the remaining ones still get their value.
    if (s.set >= animal->speedSets.size() || s.speed >= animal->speedSets[s.set].speeds.size()) {
      GetWorld().GetLog().Error("{}: speed set {} has no speed {}", Name(), s.set, s.speed);
      continue;
    }
    float value = Area == MosquitoArea::Outside ? s.outside : s.safe;
    // Assigned from the table rather than scaled in place, so entering the same area repeatedly
    // doesn't compound the booster.
    animal->speedSets[s.set].speeds[s.speed].position = value * boost;
  }
}

void MosquitoInputController::HandleAnimalLayer(bool status) {
  const auto& layers = GetWorld().Layers();
  int animal = layers.NameToLayer("Animal");
  int dummy = layers.NameToLayer("Dummy");
  SetCullingLayer(MainCamera.Get(), animal, status);
  SetCullingLayer(SecondaryCamera.Get(), animal, status);
  // The main camera shows the dummy exactly when it hides the animal; the secondary camera's dummy
  // bit is left untouched.
  SetCullingLayer(MainCamera.Get(), dummy, !status);
  // While sitting on a walking human the rig follows the animated body, so it moves after
  // the frame's animation instead of in the physics step.
  auto method = status ? kit::BrainUpdateMethod::FixedUpdate : kit::BrainUpdateMethod::LateUpdate;
  if (MainCamera) {
    if (auto* brain = MainCamera->GetComponent<kit::CameraBrain>()) {
      brain->SetUpdateMethod(method);
      brain->SetBlendUpdateMethod(method);
    }
  }
}

void MosquitoInputController::SetCullingLayer(engine::Camera* camera, int layer, bool visible) {
  // A negative layer would make the shift undefined, so it changes no mask.
  if (!camera || layer < 0) return;
  uint32_t bit = 1u << layer;
  // Only this layer's bit changes: layer 3 gives bit 8, which turns mask 5 into 13 when shown and
  // 13 back into 5 when hidden.
  camera->cullingMask.bits =
      visible ? (camera->cullingMask.bits | bit) : (camera->cullingMask.bits & ~bit);
}

void MosquitoInputController::DisableControls() {
  if (kit::CreatureController* animal = _currentAnimal.Get()) {
    animal->StopMoving();
    animal->LockMovement(true);
  }
}

}  // namespace game
