#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The blood machine's side of the level: the chosen powerups and their slots. So far it only
// keeps whether the mosquito is in a safe area.
class AbilityManager : public engine::Component {
  SKEETER_TYPE(AbilityManager, engine::Component)

 public:
  static engine::Ref<AbilityManager> instance;

  bool MosquitoIsInSaveArea = true;

  // Safe-area volumes report here; a scene without the manager just has nobody to tell.
  static void SetMosquitoIsInSaveArea(bool inside);

 protected:
  void Awake() override;
};

}  // namespace game
