#pragma once

#include <string>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "game/levels/TaskObject.h"

namespace game {

// One task of a task level: its line in the task list and the object where it is done.
struct Task {
  SKEETER_RECORD(Task)
  std::string TaskDescription;
  engine::Ref<TaskObject> ObjectForTask;
};

}  // namespace game
