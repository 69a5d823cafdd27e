/*
 * Describes a task record's two fields to the engine by name.
 */
#include "game/levels/Task.h"

namespace game {

SKEETER_DESCRIBE_RECORD(Task) {
  r.Field("TaskDescription", &Task::TaskDescription);
  r.Field("ObjectForTask", &Task::ObjectForTask);
}

}  // namespace game
