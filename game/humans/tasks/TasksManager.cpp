/*
 * Keeps the single instance and looks up task spots by level index, then by family member. Awake
 * has to run before Instance can be used.
 */
#include "game/humans/tasks/TasksManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"

namespace game {

engine::Ref<TasksManager> TasksManager::Instance;

SKEETER_REGISTER(TasksManager) {
  t.Field("levelTasks", &TasksManager::levelTasks);
}

void TasksManager::Awake() {
  if (Instance && Instance.Get() != this) {
    // Removes the whole game object, and the return keeps Instance on the first manager.
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  Instance = this;
}

std::vector<engine::Ref<EnemyAiTask>> TasksManager::PlugInTasks(AIType humanType) {
  int level = GameManager::Instance ? GameManager::Instance->CurrentLevel : 0;
  // A table of 3 levels accepts 0 to 2; index 3 is logged and yields an empty list. Without a
  // GameManager the index is 0.
  if (level < 0 || level >= static_cast<int>(levelTasks.size())) {
    GetWorld().GetLog().Error("TasksManager '{}': no tasks for level index {} (the table holds {})",
                              GetGameObject().Name(), level, levelTasks.size());
    return {};
  }
  const LevelTasks& tasks = levelTasks[static_cast<size_t>(level)];
  switch (humanType) {
    case AIType::Husband:
      // Returned by value, so a caller can change its list without altering the table.
      return tasks.Husband_Tasks;
    case AIType::Wife:
      return tasks.Wife_Tasks;
    case AIType::Child:
      return tasks.Child_Tasks;
  }
  return {};
}

}  // namespace game
