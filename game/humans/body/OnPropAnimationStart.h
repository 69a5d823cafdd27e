#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A prop cut-scene: while its object is on, the player's interface and the arrow are hidden,
// the level's humans stand still, ObjectsToEnable are hidden and ObjectsToDisable shown; it
// switches itself off after DisableTime seconds, which puts all of it back.
class Level;

class OnPropAnimationStart : public engine::Component {
  SKEETER_TYPE(OnPropAnimationStart, engine::Component)

 public:
  std::vector<engine::Ref<engine::GameObject>> ObjectsToEnable;
  std::vector<engine::Ref<engine::GameObject>> ObjectsToDisable;
  float DisableTime = 0;

  void DisableMe();
  void DisableThings(bool status);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void StopHumans(const Level* level, bool status);
  static void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on);
};

}  // namespace game
