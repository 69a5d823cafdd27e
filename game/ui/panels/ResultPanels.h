#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/LevelType.h"
#include "game/levels/Task.h"

namespace engine {
class Text;
}

namespace game {

// What the level manager asks of the result panels. The panels (UiManager) sit above the level
// manager, since they read the level's state and run the level progression, so the manager
// reaches them through this base. Every new panel set replaces the registered one.
class ResultPanels : public engine::Component {
  SKEETER_TYPE(ResultPanels, engine::Component)

 public:
  static engine::Ref<ResultPanels> Current;

  engine::Ref<engine::Text> LevelNoText;
  engine::Ref<engine::Text> WinObjectiveText;

  // Completes the level after `delay` seconds of game time.
  virtual void LevelComplete(float delay) = 0;
  virtual void LevelComplete() = 0;
  virtual void SetTaskInfo(const std::vector<Task>& tasks) = 0;
  virtual void AdjustUiAccordingToLevel(LevelType type) = 0;
  virtual void OnTaskComplete(int taskNo) = 0;
  virtual void UpdateMainObjective(const std::string& obj) = 0;

 protected:
  void Awake() override { Current = this; }
};

}  // namespace game
