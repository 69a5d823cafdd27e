#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace game {

// Effect templates shared by the level's objects. The first one stays; a later copy destroys
// its object.
class GameAssets : public engine::Component {
  SKEETER_TYPE(GameAssets, engine::Component)

 public:
  static engine::Ref<GameAssets> Instance;

  // Shown where a knocked cup breaks.
  engine::Ref<engine::Template> CrackExplosionVFX;

 protected:
  void Awake() override;
};

}  // namespace game
