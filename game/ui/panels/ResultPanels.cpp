/*
 * Registers the two shared text references as fields, and holds the storage for Current.
 */
#include "game/ui/panels/ResultPanels.h"

#include "engine/ui/Text.h"

namespace game {

engine::Ref<ResultPanels> ResultPanels::Current;

SKEETER_REGISTER(ResultPanels) {
  t.Field("LevelNoText", &ResultPanels::LevelNoText);
  t.Field("WinObjectiveText", &ResultPanels::WinObjectiveText);
}

}  // namespace game
