#pragma once

#include <string_view>

namespace engine {
class Component;
class CutscenePlayer;
}  // namespace engine

namespace game {

// The run log's line for a cut-scene's start, skip or end: which scene (the player's object),
// `intro` or `end`, its length and, for a skip, where its play head stood.
void LogCutscene(const engine::Component& from, std::string_view what,
                 const engine::CutscenePlayer* player, std::string_view kind);

}  // namespace game
