/*
 * Keeps a HUD label in step with what is bound to a control on the device in use. Start draws it
 * once; Update compares the bindings' revision and the device with the pair stored by the last
 * Refresh and draws again on a difference. Refresh stores the new pair, builds the text through
 * Label and TextFor, writes it to the Text and logs a changed label.
 */
#include "game/ui/hud/KeyHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(KeyHint) {
  t.Field("control", &KeyHint::control);
  t.Field("format", &KeyHint::format);
  t.Field("withoutKey", &KeyHint::withoutKey);
}

namespace {

const char* DeviceName(engine::InputDevice device) {
  return device == engine::InputDevice::Pad ? "pad" : "keyboard";
}

// "SprintButton/Key": every button's label is called "Key".
std::string LabelPath(const engine::GameObject& o) {
  const engine::Transform* parent = o.GetTransform().Parent();
  return parent ? parent->GetGameObject().Name() + "/" + o.Name() : o.Name();
}

}  // namespace

std::string KeyHint::Label(const engine::ControlBinding* binding, engine::InputDevice device) {
  if (!binding) return "";
  // One name fits under a button; the tutorial's texts list them all.
  const auto& names = device == engine::InputDevice::Pad ? binding->pad : binding->keys;
  return names.empty() ? "" : names.front();
}

std::string KeyHint::TextFor(const std::string& label) const {
  if (label.empty()) return withoutKey;
  std::string out = format;
  // The search goes on behind the inserted label, so a label that held "{0}" could not loop
  // forever. For "Machine ({0})" and "M" the mark is at 9 and the search resumes at 10.
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at)) {
    out.replace(at, 3, label);
    at += label.size();
  }
  return out;
}

void KeyHint::Start() {
  Refresh();
}

// Looks again only when the bindings were published anew or the player changed device.
void KeyHint::Update() {
  const auto* bindings = GetWorld().FindSystem<engine::ControlBindings>();
  // Missing bindings count as revision 0, as in Refresh; if the two fallbacks differed, the label
  // would be rebuilt each frame.
  unsigned revision = bindings ? bindings->Revision() : 0;
  if (revision != _seenRevision || static_cast<int>(Device()) != _seenDevice) Refresh();
}

engine::InputDevice KeyHint::Device() const {
  const auto* input = GetWorld().FindSystem<engine::InputSystem>();
  return input ? input->LastDevice() : engine::InputDevice::Keyboard;
}

void KeyHint::Refresh() {
  const auto* bindings = GetWorld().FindSystem<engine::ControlBindings>();
  engine::InputDevice device = Device();
  // Must be read before _seenDevice is overwritten below.
  bool first = _seenDevice < 0;
  _seenRevision = bindings ? bindings->Revision() : 0;
  _seenDevice = static_cast<int>(device);
  std::string shown = TextFor(Label(bindings ? bindings->Find(control) : nullptr, device));
  if (auto* text = GetComponent<engine::Text>()) {
    // Just the Text is disabled, not the object, so Update keeps running and can bring the label
    // back.
    text->SetEnabled(!shown.empty());
    if (!shown.empty()) text->text = shown;
  }
  // A new device or revision can leave the same label, which is not logged again.
  if (!first && shown == _shown) return;
  _shown = shown;
  RunLog(*this, "hud", "key-hint",
         {{"control", control},
          {"text", shown},
          {"device", DeviceName(device)},
          {"object", LabelPath(GetGameObject())}});
}

}  // namespace game
