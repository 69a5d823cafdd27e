#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace app {

// Turns the model viewer's stage and walks through the model's clips: each plays
// `passes` times, then the next fades in; with one clip it simply loops. The caption names
// the model and the clip playing.
class ViewerTurntable : public engine::Component {
  SKEETER_TYPE(ViewerTurntable, engine::Component)

 public:
  float degreesPerSecond = 20;
  int passes = 2;
  float fadeSeconds = 0.25f;
  std::string title;
  std::vector<std::string> clips;  // the animator's states, in order
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> caption;

  // The clip playing now ("" when none).
  const std::string& Playing() const { return _playing; }

 protected:
  void Update() override;

 private:
  void NextClipWhenDone();
  void ShowCaption();

  size_t _index = 0;
  std::string _playing;
};

}  // namespace app
