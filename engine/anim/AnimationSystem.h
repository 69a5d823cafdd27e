#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;

// Steps every active, enabled animator once a frame, after the components' Update, and logs
// the world's animation problems (unknown names, missing receivers) once each.
class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : WorldSystem(world) {}

  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t AnimatorCount() const;

  void Update() override;
  void ComponentLeaving(Component& component) override;

  // Logs the error the first time this exact text is reported in this world.
  void ReportOnce(const std::string& text);

 private:
  std::vector<Animator*> _animators;  // removed entries are emptied during a pass
  bool _stepping = false;
  std::unordered_set<std::string> _reported;
};

}  // namespace engine
