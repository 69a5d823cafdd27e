#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "game/levels/LevelType.h"
#include "game/levels/objectives/ObjectiveSO.h"
#include "game/levels/Task.h"
#include "game/mosquito/MosquitoArea.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The root of a level template: everything the level manager needs to build and run it.
class Level : public engine::Component {
  SKEETER_TYPE(Level, engine::Component)

 public:
  LevelType Type = LevelType::Sequence;
  MosquitoArea AreaType = MosquitoArea::SafeArea;
  engine::Ref<engine::Transform> PlayerPosition;
  // 0 or less: no countdown.
  float TimeToCompleteLevel = 0;
  std::vector<engine::Ref<engine::GameObject>> Props;
  std::vector<engine::Ref<engine::GameObject>> Humans;
  engine::Ref<engine::CutscenePlayer> EndCutScene;
  float DelayToPlayEndScene = 0;
  bool ShowTasks = false;
  std::vector<Task> LevelTasks;
  std::string LvlObjecive;
  bool ShowObjectivesForSuequence = false;
  int BloodNeeded = 0;
  std::vector<engine::Ref<ObjectiveSO>> LevelObjectives;
  std::vector<engine::Ref<ObjectiveSO>> OptionalObjectives;
};

}  // namespace game
