/*
 * Publishes a gameplay event on the recorder system of the sending component's world; the
 * component serves only to find that world.
 */
#include "game/core/RunLog.h"

#include "engine/automation/RecorderSystem.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

void RunLog(const engine::Component& from, std::string_view kind, std::string_view name,
            nlohmann::json args) {
  from.GetWorld().GetSystem<engine::RecorderSystem>().Publish(kind, name, std::move(args));
}

}  // namespace game
