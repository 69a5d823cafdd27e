#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace kit {

class Outline;

// The outlines to draw: every Outline that is enabled on an active object, in the order they
// were switched on. Kept by the components themselves, so reading it costs no scene walk.
class OutlineRegistry : public engine::WorldSystem {
 public:
  using WorldSystem::WorldSystem;

  std::vector<Outline*> Enabled() const;

  void Add(Outline& outline);
  void Remove(Outline& outline);

 private:
  std::vector<engine::Ref<Outline>> _outlines;
};

}  // namespace kit
