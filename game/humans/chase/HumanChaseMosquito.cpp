/*
 * Runs a staged chase on one fallen flag and three timers. While the human is up, Update moves it,
 * may start a swat and counts down to the next fall; while it is down, just the lying timer runs.
 * SwatRandomly sets a trigger and no more: the sound, effect and emoji of the blow come when Smack
 * is called. In the same way the human stays down until GotUp is called, however long it has been
 * lying.
 */
#include "game/humans/chase/HumanChaseMosquito.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "game/core/RunLog.h"
#include "game/sound/SoundManager.h"

namespace game {

SKEETER_REGISTER(HumanChaseMosquito) {
  t.Field("mosquito", &HumanChaseMosquito::mosquito);
  t.Field("movingSpeed", &HumanChaseMosquito::movingSpeed);
  t.Field("rotationSpeed", &HumanChaseMosquito::rotationSpeed);
  t.Field("fallTimer", &HumanChaseMosquito::fallTimer);
  t.Field("Emojis", &HumanChaseMosquito::Emojis);
  t.Field("SmackVFX", &HumanChaseMosquito::SmackVFX);
  t.Method("SetNextFallTime", &HumanChaseMosquito::SetNextFallTime);
  t.Method("FallDown", &HumanChaseMosquito::FallDown);
  t.Method("Smack", &HumanChaseMosquito::Smack);
  t.Method("GotUp", &HumanChaseMosquito::GotUp);
}

namespace {

// At or below this length the target is straight above or below, and dividing by the length would
// give no usable direction.
constexpr float kNoDirection = 1e-5f;

}  // namespace

// The pointer to member names which clip field of the set to play, so callers need no access to
// the manager.
void HumanChaseMosquito::PlaySound(SoundsSO::Clip SoundsSO::*clip) {
  auto* sound = SoundManager::instance.Get();
  auto* set = sound ? sound->Sounds.Get() : nullptr;
  if (set) sound->PlayEffect((set->*clip).Get());
}

void HumanChaseMosquito::Awake() {
  // Humans with the same object name get the same seed and so the same draws.
  _random.Seed(std::hash<std::string>{}(GetGameObject().Name()));
  _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
  SetNextFallTime();
}

void HumanChaseMosquito::Update() {
  float dt = GetWorld().GetTime().DeltaTime();
  if (_isFallen) {
    LieOnTheFloor(dt);
    return;
  }
  MoveHuman();
  SwatRandomly();
  _timeUntilNextFall -= dt;
  if (_timeUntilNextFall <= 0) FallDown();
}

void HumanChaseMosquito::LieOnTheFloor(float deltaTime) {
  _fallTimer += deltaTime;
  if (_fallTimer <= kLyingTime) return;
  // Asked again each frame: the trigger may be used up before the get-up clip can start.
  SetTrigger("GetUp");
  if (!_askedToGetUp) RunLog(*this, "chase", "getting-up", {{"human", GetGameObject().Name()}});
  _askedToGetUp = true;
}

void HumanChaseMosquito::MoveHuman() {
  engine::Transform* target = mosquito.Get();
  if (!target) return;
  engine::Transform& self = GetTransform();
  float dt = GetWorld().GetTime().DeltaTime();
  engine::Vec3 direction = target->Position() - self.Position();
  // Dropping the height keeps the human upright when the target flies above it.
  direction.y = 0;
  float length = glm::length(direction);
  if (length > kNoDirection) {
    engine::Quat look = engine::LookRotation(direction / length);
    // Turns by a share of the remaining angle: speed 5 and a 0.02 s frame give 0.1, a tenth of it.
    // A 0.3 s frame would give 1.5, and the clamp to 1 stops it from turning past the target.
    self.SetRotation(glm::slerp(self.Rotation(), look, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
  }
  // The step goes along the facing, not straight at the target, so the human runs in a curve while
  // it is still turning.
  self.SetPosition(self.Position() + self.Forward() * movingSpeed * dt);
}

void HumanChaseMosquito::SwatRandomly() {
  // The threshold is drawn anew each frame. No swat comes before 3 s, a timer at 4 s passes on
  // draws below 4, and past 5 s any draw passes.
  float threshold = _random.Range(kMinSwatInterval, kMaxSwatInterval);
  if (_currentTimeForSwat > threshold) {
    _currentTimeForSwat = 0;
    SetTrigger("Smack");
    RunLog(*this, "chase", "swat", {{"human", GetGameObject().Name()}});
  }
  _currentTimeForSwat += GetWorld().GetTime().DeltaTime();
}

void HumanChaseMosquito::FallDown() {
  _isFallen = true;
  _fallTimer = 0;
  _askedToGetUp = false;
  SetTrigger("Fall");
  RunLog(*this, "chase", "fell", {{"human", GetGameObject().Name()}});
}

void HumanChaseMosquito::Smack() {
  PlaySound(&SoundsSO::SFX_SmackSwoosh);
  engine::Transform* target = mosquito.Get();
  if (target && SmackVFX)
    engine::Instantiate(*SmackVFX.Get(), target->Position(), target->Rotation());
  std::string emoji;
  if (!Emojis.empty()) {
    int index = _random.Range(0, static_cast<int>(Emojis.size()));
    // An empty entry shows nothing and leaves the emoji name in the log blank.
    if (auto* shown = Emojis[static_cast<size_t>(index)].Get()) {
      shown->SetActive(true);
      emoji = shown->Name();
    }
  }
  RunLog(*this, "chase", "smack", {{"human", GetGameObject().Name()}, {"emoji", emoji}});
}

// LieOnTheFloor sets GetUp every frame, so one may still be pending here; left set, it could cut
// the next fall short.
void HumanChaseMosquito::GotUp() {
  ResetTrigger("Fall");
  ResetTrigger("GetUp");
  SetTrigger("Run");
  _fallTimer = 0;
  _isFallen = false;
  _askedToGetUp = false;
  SetNextFallTime();
  RunLog(*this, "chase", "got-up", {{"human", GetGameObject().Name()}});
}

void HumanChaseMosquito::SetTrigger(const char* name) {
  if (auto* a = _animator.Get()) a->SetTrigger(name);
}

void HumanChaseMosquito::ResetTrigger(const char* name) {
  if (auto* a = _animator.Get()) a->ResetTrigger(name);
}

}  // namespace game
