#include "game/ui/panels/UiManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/levels/LevelManager.h"

namespace {
constexpr float kFailingTimeScale = 0.2f;
}

namespace game {

engine::Ref<UiManager> UiManager::Instance;

SKEETER_REGISTER(UiManager) {
  t.Field("MainObjective", &UiManager::MainObjective);
  t.Field("PateinceBar", &UiManager::PateinceBar);
  t.Method("LevelComplete", static_cast<void (UiManager::*)()>(&UiManager::LevelComplete));
  t.Method("LevelFail", static_cast<void (UiManager::*)()>(&UiManager::LevelFail));
  t.Method("OnTaskComplete", &UiManager::OnTaskComplete);
}

void UiManager::Awake() {
  ResultPanels::Awake();
  Instance = this;
}

void UiManager::LevelComplete(float delay) {
  RunLog(*this, "level", "completion-asked", {{"delay", delay}});
  Invoke(&UiManager::LevelComplete, delay);
}

void UiManager::LevelComplete() {
  IsComplete = true;
  if (auto* hub = GameEventHandler::Instance.Get()) hub->LevelEnded();
  auto* manager = GameManager::Instance.Get();
  if (manager && manager->IsLvlCompleteOrFail) return;
  if (manager) manager->IsLvlCompleteOrFail = true;
  RunLog(*this, "level", "completed");
  if (auto* levels = LevelManager::Instance.Get()) {
    levels->DeactiveThingsOnWinFail();
    levels->UnlockNextLevel();
  }
}

void UiManager::LevelFail(float delay) {
  GetWorld().GetTime().SetTimeScale(kFailingTimeScale);
  Invoke(&UiManager::LevelFail, delay);
}

void UiManager::LevelFail() {
  IsFail = true;
  if (auto* hub = GameEventHandler::Instance.Get()) hub->LevelEnded();
  auto* manager = GameManager::Instance.Get();
  if (manager && manager->IsLvlCompleteOrFail) return;
  if (manager) manager->IsLvlCompleteOrFail = true;
  RunLog(*this, "level", "failed");
  // LATER: the failure panel with its sounds, revive offer and analytics.
  GetWorld().GetTime().SetTimeScale(0);
}

void UiManager::SetTaskInfo(const std::vector<Task>& tasks) {
  nlohmann::json lines = nlohmann::json::array();
  for (auto& task : tasks) lines.push_back(task.TaskDescription);
  _taskCount = tasks.size();
  RunLog(*this, "panels", "tasks", {{"lines", lines}});
  if (!tasks.empty()) UpdateMainObjective(tasks.front().TaskDescription);
}

void UiManager::AdjustUiAccordingToLevel(LevelType type) {
  RunLog(*this, "panels", "adjust", {{"levelType", EnumName(type)}});
}

void UiManager::OnTaskComplete(int taskNo) {
  if (taskNo >= 0 && taskNo < static_cast<int>(_taskCount)) {
    RunLog(*this, "panels", "taskTicked", {{"task", taskNo}});
  }
}

void UiManager::UpdateMainObjective(const std::string& obj) {
  if (auto* text = MainObjective.Get()) text->text = obj;
}

}  // namespace game
