/*
 * Links hub events to the world's recorder, kept out of the template so its header needs no
 * recorder include.
 */
#include "game/core/HubEvent.h"

#include "engine/automation/RecorderSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game::detail {

bool HubEventBase::Recorded() const {
  return _hub && _hub->GetWorld().GetSystem<engine::RecorderSystem>().GetRecorder().HasSinks();
}

// Uses the hub unchecked, so call it only after Recorded has returned true.
void HubEventBase::Report(const std::string& args) const {
  _hub->GetWorld().GetSystem<engine::RecorderSystem>().Publish(_kind, _name, {{"args", args}});
}

std::string TransformName(const engine::Transform* t) {
  return t ? t->Name() : "null";
}

}  // namespace game::detail
