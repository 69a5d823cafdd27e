/*
 * Keeps a list of raw animator pointers and steps the active ones once per Update. Events fired by
 * a step can add or remove animators, so while _stepping is set a removal only empties its slot.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
  if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) {
    _animators.push_back(&animator);
  }
}

void AnimationSystem::Remove(Animator& animator) {
  auto it = std::find(_animators.begin(), _animators.end(), &animator);
  if (it == _animators.end()) return;
  if (_stepping) {
    *it = nullptr;  // the pass in progress skips it; the list is compacted afterwards
  } else {
    _animators.erase(it);
  }
}

size_t AnimationSystem::AnimatorCount() const {
  return static_cast<size_t>(
      std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Update() {
  const Time& time = GetWorld().GetTime();
  float scaled = time.DeltaTime();
  // Unscaled time gets the frame limit here: with a maximum of 0.1, a stall of 2 seconds steps
  // 0.1.
  float unscaled = std::min(time.UnscaledDeltaTime(), time.MaximumDeltaTime());
  _stepping = true;
  // Animators enabled by an event during this pass start next frame.
  size_t count = _animators.size();
  // Indexed rather than by iterator, since an event may add an animator and make the vector
  // reallocate; slots below count keep their places.
  for (size_t i = 0; i < count; ++i) {
    Animator* a = _animators[i];
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  _stepping = false;
  std::erase(_animators, nullptr);
}

void AnimationSystem::ComponentLeaving(Component& component) {
  if (auto* a = dynamic_cast<Animator*>(&component)) Remove(*a);
}

void AnimationSystem::ReportOnce(const std::string& text) {
  if (_reported.insert(text).second) GetWorld().GetLog().Error("{}", text);
}

}  // namespace engine
