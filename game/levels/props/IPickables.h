#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

// An object the mosquito can carry: picked up into a holder, dropped where it flies.
class IPickables {
 public:
  virtual ~IPickables() = default;
  virtual bool IsPicked() const = 0;
  virtual void OnPicked(engine::Transform& holder) = 0;
  virtual void OnDropped(engine::Vec3 position) = 0;
};

}  // namespace game
