#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The scene's controls as the tutorial hears them: moving, turning the view, the fly button
// and the sprint button raise their tutorial events (nobody hears them outside a step that
// waits for one). Reads the same named controls the keyboard, mouse, pad, touch and scripts
// feed.
class TutorialControls : public engine::Component {
  SKEETER_TYPE(TutorialControls, engine::Component)

 public:
  std::string moveAxis = "Move";
  std::string lookAxis = "Look";
  // The button that takes off from a landing.
  std::string flyButton = "Land";
  std::string sprintButton = "Sprint";

 protected:
  void Update() override;
};

}  // namespace game
