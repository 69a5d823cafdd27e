/*
 * Describes one level's entry by field name; DoorsHandler finds entries by their index, not by
 * levelNo.
 */
#include "game/levels/props/LevelDoors.h"

namespace game {

SKEETER_DESCRIBE_RECORD(LevelDoors) {
  r.Field("levelNo", &LevelDoors::levelNo);
  r.Field("DoorsToOpen", &LevelDoors::DoorsToOpen);
}

}  // namespace game
