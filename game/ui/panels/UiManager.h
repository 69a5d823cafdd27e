#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/panels/ResultPanels.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The level's result panels: completing a level runs the level progression, and what the
// level manager tells the panels is recorded.
// LATER: the panels themselves (completion, failure, time-out, pause).
class UiManager : public ResultPanels {
  SKEETER_TYPE(UiManager, ResultPanels)

 public:
  static engine::Ref<UiManager> Instance;

  engine::Ref<engine::Text> MainObjective;
  engine::Ref<engine::Image> PateinceBar;  // filled by the humans' sight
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

 protected:
  void Awake() override;

 private:
  // Tasks of the level, so a tick for one it does not have is dropped.
  size_t _taskCount = 0;
};

}  // namespace game
