#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "game/humans/tasks/EnemyAiTask.h"

namespace game {

// One level's task spots for each member of the family, in the order they are handed out.
struct LevelTasks {
  SKEETER_RECORD(LevelTasks)
  std::string levelNo;  // a label for the designers
  std::vector<engine::Ref<EnemyAiTask>> Husband_Tasks;
  std::vector<engine::Ref<EnemyAiTask>> Wife_Tasks;
  std::vector<engine::Ref<EnemyAiTask>> Child_Tasks;
};

}  // namespace game
