#pragma once

#include "engine/core/Math.h"

namespace game {

// An object that can be knocked to the floor, where it makes itself heard once.
class IThrowable {
 public:
  virtual ~IThrowable() = default;
  virtual bool CanThrow() const = 0;
  virtual void CollidedWithGround(engine::Vec3 position) = 0;
};

}  // namespace game
