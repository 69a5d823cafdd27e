#pragma once

#include "engine/core/Component.h"

namespace game {

// The main menu's controller. For now: the menu's start and the play button, which goes to
// the loading scene.
class MainMenuHandler : public engine::Component {
  SKEETER_TYPE(MainMenuHandler, engine::Component)

 public:
  void OnPlayBtnClick();

 protected:
  void Start() override;
};

}  // namespace game
