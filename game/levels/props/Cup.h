#pragma once

#include "engine/core/Component.h"
#include "game/levels/props/IThrowable.h"

namespace game {

// A cup that breaks when knocked to the floor: a crack, a noise, and the humans come to look.
// It breaks once; later contacts with the floor are ignored.
class Cup : public engine::Component, public IThrowable {
  SKEETER_TYPE(Cup, engine::Component)

 public:
  static constexpr float kEffectHeight = 1.5f;

  bool _thrown = false;

  bool CanThrow() const override { return !_thrown; }
  void CollidedWithGround(engine::Vec3 position) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
