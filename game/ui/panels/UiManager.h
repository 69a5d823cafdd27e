#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/panels/ResultPanels.h"

namespace engine {
class Text;
}

namespace game {

// The level's result panels. For now: completing a level (which runs the level progression)
// and keeping what the level manager tells the panels; the panels themselves come later.
class UiManager : public ResultPanels {
  SKEETER_TYPE(UiManager, ResultPanels)

 public:
  static engine::Ref<UiManager> Instance;

  engine::Ref<engine::Text> MainObjective;
  bool IsComplete = false;
  bool IsFail = false;

  void LevelComplete(float delay) override;
  void LevelComplete() override;
  // Slows time to 0.2 and fails the level `delay` seconds of (slowed) game time later.
  void LevelFail(float delay);
  void LevelFail();
  void SetTaskInfo(const std::vector<Task>& tasks) override;
  void AdjustUiAccordingToLevel(LevelType type) override;
  void OnTaskComplete(int taskNo) override;
  void UpdateMainObjective(const std::string& obj) override;

  // What the level manager told the panels.
  const std::vector<std::string>& TaskLines() const { return _taskLines; }
  const std::vector<int>& TickedTasks() const { return _ticked; }
  LevelType AdjustedFor() const { return _adjustedFor; }

 protected:
  void Awake() override;

 private:
  std::vector<std::string> _taskLines;
  std::vector<int> _ticked;
  LevelType _adjustedFor = LevelType::Sequence;
};

}  // namespace game
