/*
 * Registers the settings of a level template by name and holds no behaviour. The names are plain
 * text, so renaming a member does not change them.
 */
#include "game/levels/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

SKEETER_REGISTER(Level) {
  t.Field("Type", &Level::Type);
  t.Field("AreaType", &Level::AreaType);
  t.Field("PlayerPosition", &Level::PlayerPosition);
  t.Field("TimeToCompleteLevel", &Level::TimeToCompleteLevel);
  t.Field("Props", &Level::Props);
  t.Field("Humans", &Level::Humans);
  t.Field("EndCutScene", &Level::EndCutScene);
  t.Field("DelayToPlayEndScene", &Level::DelayToPlayEndScene);
  t.Field("ShowTasks", &Level::ShowTasks);
  // A list of Task, not the LevelTasks record that TasksManager indexes by level.
  t.Field("LevelTasks", &Level::LevelTasks);
  t.Field("LvlObjecive", &Level::LvlObjecive);
  t.Field("ShowObjectivesForSuequence", &Level::ShowObjectivesForSuequence);
  t.Field("BloodNeeded", &Level::BloodNeeded);
  t.Field("LevelObjectives", &Level::LevelObjectives);
  t.Field("OptionalObjectives", &Level::OptionalObjectives);
}

}  // namespace game
