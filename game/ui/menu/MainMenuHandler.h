#pragma once

#include "engine/core/Component.h"

namespace game {

// The main menu's controller.
// LATER: settings, skins and shop; only the menu's start and the play button (which goes to
// the loading scene) are here.
class MainMenuHandler : public engine::Component {
  SKEETER_TYPE(MainMenuHandler, engine::Component)

 public:
  void OnPlayBtnClick();

 protected:
  void Start() override;
};

}  // namespace game
