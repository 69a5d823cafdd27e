#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AIType.h"
#include "game/humans/tasks/LevelTasks.h"

namespace game {

// Hands each human its task spots for the current level. One per gameplay scene: a second
// one removes itself while the first still lives.
class TasksManager : public engine::Component {
  SKEETER_TYPE(TasksManager, engine::Component)

 public:
  static engine::Ref<TasksManager> Instance;

  // Indexed by the level index.
  std::vector<LevelTasks> levelTasks;

  // The current level's spots for that member of the family; none for an unknown member or a
  // level the table does not cover (logged).
  std::vector<engine::Ref<EnemyAiTask>> PlugInTasks(AIType humanType);

 protected:
  void Awake() override;
};

}  // namespace game
