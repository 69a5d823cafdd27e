#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class CutscenePlayer;
}  // namespace engine
namespace kit {
class Outline;
}

namespace game {

// The blood machine's volume: the mosquito flying in shows the machine button (its tutorial
// twin while a tutorial runs) and makes this machine's cut-scene the one the button plays;
// flying out hides both buttons. The machine is outlined from the second level on.
class AbilityMachine : public engine::Component {
  SKEETER_TYPE(AbilityMachine, engine::Component)

 public:
  engine::Ref<engine::CutscenePlayer> playableDirector;
  engine::Ref<kit::Outline> outline;  // not used: the outline on the machine's object is

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 protected:
  void Start() override;
};

}  // namespace game
