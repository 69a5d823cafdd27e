#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ControlBindings;
class Text;
}  // namespace engine

namespace game {

// The tutorial's instruction box and the dark overlay that explains the patience bar.
// Texts may name controls in braces, "Hold {Suck} to drink": each is replaced by what the
// active bindings say the player presses for it ("[Space], the on-screen button or pad A").
class TutorialUIManager : public engine::Component {
  SKEETER_TYPE(TutorialUIManager, engine::Component)

 public:
  engine::Ref<engine::Text> TutorialText;
  // The box around the text: shown only while there is something to read, so levels without
  // a tutorial (and the time before the first step) show no empty box.
  engine::Ref<engine::GameObject> textBox;
  engine::Ref<engine::GameObject> blackOverlay;
  engine::Ref<engine::GameObject> blackOverlayText;

  void SetTutorialText(const std::string& text);
  void ActivateObject(engine::Object* object);
  void DeactivateObject(engine::Object* object);
  // The game stops (time scale 0) while the overlay explains the patience bar.
  void ShowBlackOverlayForPatienceBar();
  void DisableOverlay();

  // `text` with every "{Control}" replaced by its bindings; an unknown control keeps its name.
  // No bindings (a world the app did not fill): the names as they stand.
  static std::string WithControls(const std::string& text, const engine::ControlBindings* bindings);
  // "[Space], the on-screen button or pad A"; the bare name when nothing is bound.
  static std::string ControlHint(const std::string& control,
                                 const engine::ControlBindings* bindings);

 private:
  void SetOverlay(bool active);
};

}  // namespace game
