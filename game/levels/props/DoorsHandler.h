#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/props/LevelDoors.h"

namespace game {

class DoorOpenClose;

// The house's doors: all shut at the start of a level, then the level's own ones opened.
// Every new handler replaces the registered one.
class DoorsHandler : public engine::Component {
  SKEETER_TYPE(DoorsHandler, engine::Component)

 public:
  static engine::Ref<DoorsHandler> instance;

  std::vector<engine::Ref<DoorOpenClose>> AllDoors;
  // Indexed by level number.
  std::vector<LevelDoors> levelDoors;

  void OpenLvlDoors();
  void CloseAllDoors();
  void OpenAllDoors();

 protected:
  void Awake() override;

 private:
  void SetAll(bool open);
};

}  // namespace game
