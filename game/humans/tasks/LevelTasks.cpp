/*
 * Registers a level's label and its three lists of task spots by name.
 */
#include "game/humans/tasks/LevelTasks.h"

namespace game {

SKEETER_DESCRIBE_RECORD(LevelTasks) {
  r.Field("levelNo", &LevelTasks::levelNo);
  r.Field("Husband_Tasks", &LevelTasks::Husband_Tasks);
  r.Field("Wife_Tasks", &LevelTasks::Wife_Tasks);
  r.Field("Child_Tasks", &LevelTasks::Child_Tasks);
}

}  // namespace game
