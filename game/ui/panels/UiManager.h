#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/ui/panels/ResultPanels.h"
#include "game/ui/panels/SkinSprite.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// Ends levels and runs the panels around them: completion with its coins, double reward and
// reward-skin progress; failure; the time-out with its revive offer; pause; the task list.
// Panels that stop the game (failure, time-out, pause) set the time scale to 0 and animate on
// real time. Every new instance replaces the registered one.
class UiManager : public ResultPanels {
  SKEETER_TYPE(UiManager, ResultPanels)

 public:
  static engine::Ref<UiManager> instance;

  engine::Ref<engine::GameObject> CompletePanel, FailPanel, PausePanel, TimeOutPanel;
  engine::Ref<engine::GameObject> DamagePanel, FakeLoadingPanel, TaskPanel;
  engine::Ref<engine::GameObject> MainObjectiveContainer;
  engine::Ref<engine::Image> PateinceBar, SkinOutline, SkinFill;
  engine::Ref<engine::Image> TaskProgressBar, TaskProgressBarContainer;
  engine::Ref<engine::GameObject> WinObjPanel, BloodBar, ClaimSkin_Button, DoubleReward_Button;
  std::vector<SkinSprite> SkinSprites;
  engine::Ref<engine::Text> MainObjective, WinCoinsText, DoubleRewardCoinsText;
  engine::Ref<engine::Text> SKinFillPercentage;
  engine::Ref<engine::GameObject> CompleteText, TaskButton;
  std::vector<engine::Ref<engine::GameObject>> TaskImages, TikImages;
  std::vector<engine::Ref<engine::Text>> TaskText;
  engine::Ref<engine::Sprite> TaskUnCompleteSprite, TaskCompleteSprite;
  engine::Ref<engine::GameObject> AlertMeterContainer;
  engine::Ref<engine::AudioSource> MosquitoSource;

  int lvlCoins = 0;
  int DoublelvlCoins = 0;
  bool oneTimefail = false;
  bool IsPaused = false;
  bool IsFail = false;
  bool IsComplete = false;
  int currentLevel = 0;
  bool OneTime = false;
  bool TaskPanelstatus = true;

  void LevelComplete(float delay) override;
  void LevelComplete() override;
  // Slows time to 0.2 and fails the level `delay` seconds of (slowed) game time later.
  void LevelFail(float delay);
  void LevelFail();
  void SetTaskInfo(const std::vector<Task>& tasks) override;
  void AdjustUiAccordingToLevel(LevelType type) override;
  void OnTaskComplete(int taskNo) override;
  void UpdateMainObjective(const std::string& obj) override;

  // Buttons.
  void RestartLevel();
  void NextLevel();
  void HomeBtnClick();
  void OpenPausePanel(bool status);
  // The pause key: opens the pause panel in play, closes it when it is up.
  void TogglePausePanel();
  // The window lost focus: the pause panel comes up, unless another panel already holds the
  // game.
  void PauseOnFocusLoss();
  void Revive();
  void CloseTimeOutPanel();
  void DoubleRewardBtnClick();
  void ClaimSkin();
  void OpenTaskPanel();
  void DelayActive();
  // The effect object is activated (any object given from data; others are ignored).
  void OnWinBloodBagFilled(engine::Object* particle);

  // Reward callbacks.
  void DoubleRewardSuccess();
  void OnReviveSuccess();
  void OnClaimSuccess();

  // Asks for an interstitial only while the automatic ones are off.
  void ShowInterstitialAd(const std::string& adPlacement);
  void GaLogForBtns(const std::string& BtnName);

  int CurrentSkinOnComplete() const { return _currentSkinOnComplete; }
  float CurrentSkinProgress() const { return _currentSkinProgress; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void OnTimerEnded();
  void OpenTimeOutPanel();
  engine::Routine OpenCompletePanel();
  void GetSkinInfo();
  int GetRandomSkinSprite();
  bool AllSkinsPurchased() const;
  void OnSkinFillDone();
  void ShowPanel(engine::GameObject* panel, bool show);
  void PopIn(engine::GameObject& panel);
  void CountCoins(engine::Text* text, int from, int to, float delay);
  void SendLevelEvent(const std::string& suffix) const;
  void SetTimeScale(float scale);
  void StopLevelSounds();
  void PlayClip(engine::AudioClip* clip);
  void PlayClick();
  bool AnyPanelHoldsTheGame() const;
  bool IsResultPanel(const engine::GameObject& object) const;
  // Logs where the keys' focus is on an open panel, each time it moves.
  void LogFocus();

  int _currentSkinOnComplete = -1;
  float _currentSkinProgress = 0;
  engine::Tween _coinCount;
  engine::Ref<engine::Button> _loggedFocus;
};

}  // namespace game
