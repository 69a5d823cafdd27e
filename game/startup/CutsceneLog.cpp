/*
 * Builds the run log entry for a cut-scene event and copes with a missing player by naming the
 * calling component's object and giving length 0.
 */
#include "game/startup/CutsceneLog.h"

#include "engine/core/GameObject.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "game/core/RunLog.h"

namespace game {

void LogCutscene(const engine::Component& from, std::string_view what,
                 const engine::CutscenePlayer* player, std::string_view kind) {
  nlohmann::json args = {{"kind", kind}};
  args["scene"] = player ? player->GetGameObject().Name() : from.GetGameObject().Name();
  args["duration"] = player ? player->Duration() : 0.0;
  // The play head is recorded for skips only.
  if (player && what == "skipped") args["at"] = player->Time();
  RunLog(from, "cutscene", what, std::move(args));
}

}  // namespace game
