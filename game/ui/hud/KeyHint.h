#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
struct ControlBinding;
enum class InputDevice;
}  // namespace engine

namespace game {

// The small label by a HUD control that names what the player presses for it: the first key
// of its binding ("Left Shift"), or its first pad button ("RB") while the player plays with a
// pad. It follows the published bindings and the device as they change; a control with
// nothing to press on that device shows `withoutKey`, or no label at all when that is empty.
// Sits on the object of the Text it writes.
class KeyHint : public engine::Component {
  SKEETER_TYPE(KeyHint, engine::Component)

 public:
  std::string control;         // the InputSystem's name: "Sprint", "Machine"
  std::string format = "{0}";  // "{0}" becomes the key: "Blood machine ({0})"
  std::string withoutKey;      // shown when there is no key; "" hides the text

  // The key or pad button a small label names; "" when the control has none on `device`.
  static std::string Label(const engine::ControlBinding* binding, engine::InputDevice device);
  // What the label reads now; "" while hidden.
  const std::string& Shown() const { return _shown; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  engine::InputDevice Device() const;
  std::string TextFor(const std::string& label) const;

  unsigned _seenRevision = 0;
  int _seenDevice = -1;  // none yet: the first refresh always shows and logs
  std::string _shown;
};

}  // namespace game
