/*
 * Writes the tutorial's instruction text and switches the objects around it. Text passes through
 * WithControls, which finds each braced name and asks ControlHint what is bound to it; both are
 * static and get the bindings as an argument. The patience overlay is tied to the world's time
 * scale, so showing and disabling it must come in pairs for time to run again.
 */
#include "game/tutorial/TutorialUIManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ControlBindings.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& parts) {
  // Empty parts are dropped before counting, so "[Space]", "" and "pad A" read "[Space] or pad A",
  // with no stray comma.
  std::vector<std::string> kept;
  for (const auto& part : parts) {
    if (!part.empty()) kept.push_back(part);
  }
  if (kept.size() < 2) return Joined(kept, "");
  std::string last = kept.back();
  kept.pop_back();
  return Joined(kept, ", ") + " or " + last;
}

void SetObjectActive(engine::Object* object, bool active) {
  // Null, or an object that is not a GameObject, is ignored.
  if (auto* o = dynamic_cast<engine::GameObject*>(object)) o->SetActive(active);
}

}  // namespace

SKEETER_REGISTER(TutorialUIManager) {
  t.Field("TutorialText", &TutorialUIManager::TutorialText);
  t.Field("textBox", &TutorialUIManager::textBox);
  t.Field("blackOverlay", &TutorialUIManager::blackOverlay);
  t.Field("blackOverlayText", &TutorialUIManager::blackOverlayText);
  t.Method("SetTutorialText", &TutorialUIManager::SetTutorialText);
  t.Method("ActivateObject", &TutorialUIManager::ActivateObject);
  t.Method("DeactivateObject", &TutorialUIManager::DeactivateObject);
  t.Method("ShowBlackOverlayForPatienceBar", &TutorialUIManager::ShowBlackOverlayForPatienceBar);
  t.Method("DisableOverlay", &TutorialUIManager::DisableOverlay);
}

void TutorialUIManager::SetTutorialText(const std::string& text) {
  if (auto* box = TutorialText.Get()) {
    // The hints are written into the text at this moment; bindings that change later show with the
    // next call.
    box->text = WithControls(text, GetWorld().FindSystem<engine::ControlBindings>());
  }
  // Goes by the text as passed in, so an empty string is the way to hide the box.
  if (auto* box = textBox.Get()) box->SetActive(!text.empty());
}

void TutorialUIManager::ActivateObject(engine::Object* object) {
  SetObjectActive(object, true);
}

void TutorialUIManager::DeactivateObject(engine::Object* object) {
  SetObjectActive(object, false);
}

void TutorialUIManager::ShowBlackOverlayForPatienceBar() {
  GetWorld().GetTime().SetTimeScale(0);
  SetOverlay(true);
}

void TutorialUIManager::DisableOverlay() {
  // Set to 1 outright, not to the scale that held before the overlay.
  GetWorld().GetTime().SetTimeScale(1);
  SetOverlay(false);
}

void TutorialUIManager::SetOverlay(bool active) {
  if (auto* o = blackOverlay.Get()) o->SetActive(active);
  if (auto* o = blackOverlayText.Get()) o->SetActive(active);
}

std::string TutorialUIManager::ControlHint(const std::string& control,
                                           const engine::ControlBindings* bindings) {
  const engine::ControlBinding* binding = bindings ? bindings->Find(control) : nullptr;
  if (!binding) return control;
  std::string keys = Joined(binding->keys, " or ");
  std::string pad = Joined(binding->pad, " or ");
  // Keys share one pair of brackets: keys Space and E with pad button A give "[Space or E] or pad
  // A".
  std::string hint = Alternatives(
      {keys.empty() ? "" : "[" + keys + "]", binding->mouse, pad.empty() ? "" : "pad " + pad});
  return hint.empty() ? control : hint;
}

std::string TutorialUIManager::WithControls(const std::string& text,
                                            const engine::ControlBindings* bindings) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t open = text.find('{', at);
    // With no '{' left, close becomes npos too, so the one test below ends the loop both for that
    // and for a brace never closed. The tail is then copied as written.
    size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    out += ControlHint(text.substr(open + 1, close - open - 1), bindings);
    // Scanning goes on in the source text, so braces inside a hint are not expanded again. In
    // "Hold {Suck} to drink" open is 5 and close 10, the name has 4 letters and at becomes 11.
    at = close + 1;
  }
  out.append(text, at, std::string::npos);
  return out;
}

}  // namespace game
