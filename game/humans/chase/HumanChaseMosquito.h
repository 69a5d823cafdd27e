#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/sound/SoundsSO.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A staged chase for cut-scenes: the human turns towards its target and runs forward,
// swats every 3 to 5 s, trips every `fallTimer` seconds of running, lies at least 2 s and
// gets up when the get-up clip ends. No state machine, sight or navigation. The clips call
// back through HumanChaseMosquitoEvent on the animated child.
class HumanChaseMosquito : public engine::Component {
  SKEETER_TYPE(HumanChaseMosquito, engine::Component)

 public:
  static constexpr float kMinSwatInterval = 3;
  static constexpr float kMaxSwatInterval = 5;
  static constexpr float kLyingTime = 2;

  engine::Ref<engine::Transform> mosquito;
  float movingSpeed = 3;
  float rotationSpeed = 5;
  float fallTimer = 5;
  std::vector<engine::Ref<engine::GameObject>> Emojis;
  engine::Ref<engine::Template> SmackVFX;

  void SetNextFallTime() { _timeUntilNextFall = fallTimer; }
  void MoveHuman();
  void SwatRandomly();
  void FallDown();
  // The swat clip's blow.
  void Smack();
  // The get-up clip's end.
  void GotUp();

  // One clip of the sound manager's set on the effects channel; nothing without a manager.
  static void PlaySound(SoundsSO::Clip SoundsSO::*clip);

  bool IsFallen() const { return _isFallen; }
  float TimeUntilNextFall() const { return _timeUntilNextFall; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetTrigger(const char* name);
  void ResetTrigger(const char* name);
  void LieOnTheFloor(float deltaTime);

  // Its own draws: a staged chase plays the same each time, and the rest of the scene's
  // random choices do not shift with the frames it has run.
  engine::Random _random;
  engine::Ref<engine::Animator> _animator;
  float _currentTimeForSwat = 0;
  bool _isFallen = false;
  float _fallTimer = 0;
  float _timeUntilNextFall = 5;
  bool _askedToGetUp = false;  // the log says so once per fall
};

}  // namespace game
