#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace kit {

class VirtualCamera;

// The enabled virtual cameras of a world, in the order they were enabled.
class VirtualCameraRegistry : public engine::WorldSystem {
 public:
  using WorldSystem::WorldSystem;

  // Highest priority; among equals the most recently enabled. Null when there is none.
  VirtualCamera* Live() const;

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);

 private:
  std::vector<engine::Ref<VirtualCamera>> _cameras;
};

}  // namespace kit
