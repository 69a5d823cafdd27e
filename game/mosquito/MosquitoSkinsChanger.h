#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Holds the mosquito's skin objects (hats, stripes, glasses) for the skins handler, which
// shows the equipped one; changing skins here does nothing on purpose.
class MosquitoSkinsChanger : public engine::Component {
  SKEETER_TYPE(MosquitoSkinsChanger, engine::Component)

 public:
  std::vector<engine::Ref<engine::GameObject>> Skins;

  void ChangeSkin() {}
};

}  // namespace game
