#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The game's scenes; GameManager::GetSceneName gives the scene name of each.
enum class SceneNames { Splash = 0, MainMenu = 1, Loading = 2, Gameplay = 3 };
SKEETER_ENUM(SceneNames, Splash, MainMenu, Loading, Gameplay)

}  // namespace game
