/*
 * Turns the end of a level into coins, skin progress and panels, then leads on to the next scene
 * load. Completion and failure can both be requested with a delay; where a GameManager exists, the
 * first to pass EndLevelOnce decides the outcome. Completion continues in a routine that opens its
 * panel, counts the coins and advances the reward skin, whose index and progress are kept in
 * PreferenceManager. A time-out leaves the level undecided, so a revive can resume it. Failure,
 * time-out and pause share one time scale, so the tweens here use SetUpdate(true) to run while it
 * is 0.
 */
#include "game/ui/panels/UiManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/levels/LevelManager.h"
#include "game/levels/guidance/DestinationArrow.h"
#include "game/services/EventManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/panels/PanelAds.h"

namespace game {

namespace {
// At this scale the 0.5 s delay used after a time-out lasts 0.5 / 0.2 = 2.5 real seconds.
constexpr float kFailingTimeScale = 0.2f;
constexpr float kCompletePanelWait = 2;
// A new skin goes 0, 0.35, 0.70, 1.05, so the third completion passes 1 and makes it claimable.
constexpr float kSkinStep = 0.35f;
constexpr float kSkinDelay = 1;
constexpr float kSkinTime = 1;
constexpr float kCoinCountTime = 0.8f;
constexpr float kCoinPopTime = 0.7f;
constexpr float kPanelPopTime = 0.3f;
constexpr float kPanelPopFrom = 0.8f;
constexpr float kMenuMusicVolume = 0.2f;
// With two optional objectives done the level pays 100 + 50 * 2 = 200, and the double reward is
// 400.
constexpr int kBaseCoins = 100;
constexpr int kCoinsPerOptional = 50;
constexpr size_t kTaskLinesBeforeFirstHides = 4;
const char* const kLevelPrefix = "Gameplay:Level";

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Whole percent of a progress fraction. Progress moves in steps of 0.35, which floats hold
// a hair below the true value, so a tiny allowance keeps 0.35 reading as 35.
int WholePercent(float progress) {
  return static_cast<int>(std::floor(progress * 100 + 0.001f));
}

// Percent at which a display starts. A finished skin is stored as 1.05, which gives 105 and so
// reads as 0, because the next completion starts a new skin. A stored 0.70 reads as 70.
int ShownPercent(float progress) {
  int percent = WholePercent(progress);
  return percent > 100 ? 0 : percent;
}

SoundsSO* Sounds() {
  SoundManager* sounds = SoundManager::instance.Get();
  return sounds ? sounds->Sounds.Get() : nullptr;
}

// The pointer to member selects which clip list of the sound set to read, so one helper serves the
// win, fail and click lists. Gives null when there is no sound manager or no set.
engine::AudioClip* ClipAt(SoundsSO::Clips SoundsSO::*clips, size_t index) {
  SoundsSO* set = Sounds();
  return set ? SoundsSO::At(set->*clips, index) : nullptr;
}

// Without a GameManager this is false, so the level counts as still running.
bool LevelOver() {
  GameManager* game = GameManager::Instance.Get();
  return game && game->IsLvlCompleteOrFail;
}

// Marks the level over; false when it already was (completion and failure are once-only).
bool EndLevelOnce() {
  GameManager* game = GameManager::Instance.Get();
  // With no GameManager there is nowhere to keep the flag, so each call counts as the first and
  // the level can still end.
  if (!game) return true;
  if (game->IsLvlCompleteOrFail) return false;
  game->IsLvlCompleteOrFail = true;
  return true;
}

// Zero-based index from GameManager, used to choose which parts of the UI show. It is separate
// from the currentLevel member, which only goes into event names. Without a GameManager the first
// level is assumed.
int CurrentLevelIndex() {
  GameManager* game = GameManager::Instance.Get();
  return game ? game->CurrentLevel : 0;
}
}  // namespace

engine::Ref<UiManager> UiManager::instance;

SKEETER_REGISTER(UiManager) {
// The field name is made from the member's own spelling, so renaming a member also renames the
// field it is registered under.
#define SKEETER_UI(name) t.Field(#name, &UiManager::name)
  SKEETER_UI(CompletePanel);
  SKEETER_UI(FailPanel);
  SKEETER_UI(PausePanel);
  SKEETER_UI(TimeOutPanel);
  SKEETER_UI(DamagePanel);
  SKEETER_UI(FakeLoadingPanel);
  SKEETER_UI(TaskPanel);
  SKEETER_UI(MainObjectiveContainer);
  SKEETER_UI(PateinceBar);
  SKEETER_UI(SkinOutline);
  SKEETER_UI(SkinFill);
  SKEETER_UI(TaskProgressBar);
  SKEETER_UI(TaskProgressBarContainer);
  SKEETER_UI(WinObjPanel);
  SKEETER_UI(BloodBar);
  SKEETER_UI(ClaimSkin_Button);
  SKEETER_UI(DoubleReward_Button);
  SKEETER_UI(SkinSprites);
  SKEETER_UI(MainObjective);
  SKEETER_UI(WinCoinsText);
  SKEETER_UI(DoubleRewardCoinsText);
  SKEETER_UI(SKinFillPercentage);
  SKEETER_UI(CompleteText);
  SKEETER_UI(TaskButton);
  SKEETER_UI(TaskImages);
  SKEETER_UI(TikImages);
  SKEETER_UI(TaskText);
  SKEETER_UI(TaskUnCompleteSprite);
  SKEETER_UI(TaskCompleteSprite);
  SKEETER_UI(AlertMeterContainer);
  SKEETER_UI(MosquitoSource);
#undef SKEETER_UI
  // LevelComplete and LevelFail are overloaded, so the cast is needed to pick the version without
  // a delay.
  t.Method("LevelComplete", static_cast<void (UiManager::*)()>(&UiManager::LevelComplete));
  t.Method("LevelFail", static_cast<void (UiManager::*)()>(&UiManager::LevelFail));
  t.Method("OnTaskComplete", &UiManager::OnTaskComplete);
  t.Method("RestartLevel", &UiManager::RestartLevel);
  t.Method("NextLevel", &UiManager::NextLevel);
  t.Method("HomeBtnClick", &UiManager::HomeBtnClick);
  t.Method("OpenPausePanel", &UiManager::OpenPausePanel);
  t.Method("TogglePausePanel", &UiManager::TogglePausePanel);
  t.Method("Revive", &UiManager::Revive);
  t.Method("CloseTimeOutPanel", &UiManager::CloseTimeOutPanel);
  t.Method("DoubleRewardBtnClick", &UiManager::DoubleRewardBtnClick);
  t.Method("ClaimSkin", &UiManager::ClaimSkin);
  t.Method("OpenTaskPanel", &UiManager::OpenTaskPanel);
  t.Method("DelayActive", &UiManager::DelayActive);
  t.Method("OnWinBloodBagFilled", &UiManager::OnWinBloodBagFilled);
}

// The base call sets ResultPanels::Current, through which the level manager reaches these panels.
// Dropping it would leave only the UiManager pointer set.
void UiManager::Awake() {
  ResultPanels::Awake();
  instance = this;
}

void UiManager::Start() {
  // Read once, so that all events sent later by this instance carry the same level number, even if
  // the saved value changes when the next level is unlocked.
  currentLevel = PreferenceManager::CurrentLeveldummy();
  if (auto* hub = GameEventHandler::Instance.Get()) {
    hub->EOnTimerEnded.Add(this, &UiManager::OnTimerEnded);
  }
  // Indices 0, 1 and 2 play without the alert meter.
  if (CurrentLevelIndex() < 3) SetActive(AlertMeterContainer, false);
}

void UiManager::LateUpdate() {
  LogFocus();
}

// Compares by address, so only these four panels count. Focus in any other group, such as one on
// the task panel, is treated as no focus by LogFocus.
bool UiManager::IsResultPanel(const engine::GameObject& object) const {
  for (const auto* panel : {&CompletePanel, &FailPanel, &PausePanel, &TimeOutPanel}) {
    if (panel->Get() == &object) return true;
  }
  return false;
}

void UiManager::LogFocus() {
  engine::FocusGroup* group = GetWorld().GetSystem<engine::FocusNavigation>().Active();
  bool ours = group && IsResultPanel(group->GetGameObject());
  engine::Button* focused = ours ? group->Focused() : nullptr;
  // Comparing with the last logged button keeps this to one log line per move, although it runs
  // each frame.
  if (focused == _loggedFocus.Get()) return;
  // Stored even when null: if focus leaves the panels and later returns to the same button, that
  // return is logged again.
  _loggedFocus = focused;
  if (!focused) return;
  RunLog(*this, "panels", "focus",
         {{"panel", group->GetGameObject().Name()}, {"button", focused->GetGameObject().Name()}});
}

// ---- Completion

void UiManager::LevelComplete(float delay) {
  RunLog(*this, "level", "completion-asked", {{"delay", delay}});
  // Only schedules the completion. The level is not marked over until the call runs, so a failure
  // that lands within the delay can still end it first.
  Invoke(&UiManager::LevelComplete, delay);
}

void UiManager::LevelComplete() {
  PanelAds::HideBanner();
  // This line and the calls around it come before the once-only check, so they run again on a
  // repeated completion. Whatever must happen once, above all paying coins, belongs after
  // EndLevelOnce.
  IsComplete = true;
  if (auto* hub = GameEventHandler::Instance.Get()) hub->LevelEnded();
  StopLevelSounds();
  if (!EndLevelOnce()) return;
  RunLog(*this, "level", "completed");
  LevelManager* levels = LevelManager::Instance.Get();
  if (levels) levels->DeactiveThingsOnWinFail();
  if (CurrentLevelIndex() <= 1) SetActive(WinObjPanel, false);
  SendLevelEvent(":Completed");

  // Without a level manager no optional objective counts, so the level pays the base 100.
  int optional = levels ? levels->OptionalObjectivesCompleted() : 0;
  // Kept in members because OpenCompletePanel and the double reward read them after this method
  // has returned.
  lvlCoins = kBaseCoins + kCoinsPerOptional * optional;
  DoublelvlCoins = 2 * lvlCoins;
  if (auto* wallet = ResourceManager::Instance.Get()) {
    wallet->ActiveCoinsUI(false);
    wallet->AddCoins(lvlCoins);
    RunLog(*this, "panels", "coins-paid",
           {{"coins", lvlCoins}, {"optionalObjectives", optional}, {"doubled", false}});
  } else {
    GetWorld().GetLog().Warning("No coin wallet in the scene: the level's {} coins are not paid",
                                lvlCoins);
  }
  SetText(DoubleRewardCoinsText, std::to_string(DoublelvlCoins));
  SetText(WinCoinsText, std::to_string(lvlCoins));

  if (auto* source = MosquitoSource.Get()) source->Stop();
  SetActive(CompleteText, true);
  // The routine waits before it opens the panel, so CompleteText has the screen to itself for that
  // time.
  StartRoutine(&UiManager::OpenCompletePanel);
  PlayClip(ClipAt(&SoundsSO::SFX_Win, 1));
  if (levels) levels->UnlockNextLevel();
}

engine::Routine UiManager::OpenCompletePanel() {
  co_await engine::WaitSeconds{kCompletePanelWait};
  SetActive(CompleteText, false);
  // Filled in before the panel shows, so it does not open on stale text. When all skins are owned
  // GetSkinInfo returns early and this value stays.
  SetText(SKinFillPercentage,
          std::to_string(ShownPercent(PreferenceManager::CurrentSkinProgress())));
  ShowPanel(CompletePanel.Get(), true);
  // Restarts the text from 0 although LevelComplete already wrote the final sum. The delay of 0.7
  // s outlasts the panel's pop of 0.3 s, so the count begins on a panel at rest.
  CountCoins(WinCoinsText.Get(), 0, lvlCoins, kPanelPopTime);
  GetSkinInfo();
}

void UiManager::CountCoins(engine::Text* text, int from, int to, float delay) {
  if (!text) return;
  // The tween calls back over later frames, so it holds a Ref that is tested on each step instead
  // of the raw pointer.
  engine::Ref<engine::Text> target = text;
  text->text = std::to_string(from);
  // Only one count may run at a time, otherwise two tweens would write different numbers into the
  // text.
  _coinCount.Kill();
  _coinCount = engine::DoInt(*this, from, to, kCoinCountTime,
                             [target](int value) {
                               if (target) target->text = std::to_string(value);
                             })
                   .SetDelay(delay)
                   .SetUpdate(true)
                   .SetEase(engine::Ease::OutQuad);
}

// An empty list also gives true, which keeps GetSkinInfo from indexing it or drawing a random skin
// from nothing.
bool UiManager::AllSkinsPurchased() const {
  return std::all_of(SkinSprites.begin(), SkinSprites.end(), [](const SkinSprite& skin) {
    return PreferenceManager::GetIsSkinPurchased(skin.skinName);
  });
}

// Advances the reward skin by one step and animates it. From a saved 0.70 the text runs from 70 to
// 100 while 1.05 is stored; the next completion finds progress of at least 1, picks another skin
// and runs from 0 to 35. Must run once per completion, since each call adds a step.
void UiManager::GetSkinInfo() {
  if (AllSkinsPurchased()) {
    if (SkinOutline) SkinOutline->GetGameObject().SetActive(false);
    return;
  }
  _currentSkinOnComplete = PreferenceManager::CurrentSkinOnComplete();
  _currentSkinProgress = PreferenceManager::CurrentSkinProgress();
  // A saved index outside the list (the list shrank) starts a new skin like a finished one.
  bool known =
      _currentSkinOnComplete >= 0 && _currentSkinOnComplete < static_cast<int>(SkinSprites.size());
  if (!known || _currentSkinProgress >= 1) {
    _currentSkinOnComplete = GetRandomSkinSprite();
    _currentSkinProgress = 0;
  }
  // Saved at once, so a newly drawn skin stays the same over the following levels until its
  // progress is full.
  PreferenceManager::SetCurrentSkinOnComplete(_currentSkinOnComplete);

  const SkinSprite& skin = SkinSprites[_currentSkinOnComplete];
  if (SkinOutline) SkinOutline->sprite = skin.skinOutline;
  if (SkinFill) {
    SkinFill->sprite = skin.skinFill;
    SkinFill->SetFillAmount(_currentSkinProgress);
  }
  // Taken before the step is added, since the text and the fill animate from the old progress to
  // the new one.
  int shownFrom = ShownPercent(_currentSkinProgress);
  _currentSkinProgress += kSkinStep;
  // Saved before the animation starts, so leaving the panel early does not lose the step.
  PreferenceManager::SetCurrentSkinProgress(_currentSkinProgress);
  // Capped because the third step reaches 105.
  int shownTo = std::min(WholePercent(_currentSkinProgress), 100);
  RunLog(*this, "panels", "skin-progress",
         {{"skin", skin.skinName}, {"from", shownFrom}, {"to", shownTo}});

  // The tween's callback captures this local copy of the Ref and so does not depend on the
  // UiManager member.
  engine::Ref<engine::Text> percent = SKinFillPercentage;
  SetText(percent, std::to_string(shownFrom));
  engine::DoInt(*this, shownFrom, shownTo, kSkinTime,
                [percent](int value) {
                  if (percent) percent->text = fmt::format("{0}%", value);
                })
      .SetDelay(kSkinDelay)
      .SetUpdate(true)
      .SetEase(engine::Ease::Linear);
  if (SkinFill) {
    engine::DoFillAmount(*SkinFill, _currentSkinProgress, kSkinTime)
        .SetDelay(kSkinDelay)
        .SetUpdate(true)
        .SetEase(engine::Ease::Linear)
        .OnComplete(*this, [this] { OnSkinFillDone(); });
  } else {
    // With no fill image there is no tween to wait for, so the claim check runs directly.
    OnSkinFillDone();
  }
}

void UiManager::OnSkinFillDone() {
  // Runs after every fill, but only a full skin goes on. At 0.35 or 0.70 the double reward button
  // stays as it is.
  if (_currentSkinProgress < 1) return;
  if (SKinFillPercentage) SKinFillPercentage->GetGameObject().SetActive(false);
  PlayClip(ClipAt(&SoundsSO::SFX_Win, 0));
  // The claim button takes the place of the double reward button; OnClaimSuccess swaps them back.
  SetActive(DoubleReward_Button, false);
  SetActive(ClaimSkin_Button, true);
  RunLog(*this, "panels", "skin-claimable",
         {{"skin", SkinSprites[_currentSkinOnComplete].skinName}});
}

// Draws until it hits a skin that is not owned. The caller must know that one exists, as
// GetSkinInfo does by checking AllSkinsPurchased first; with every skin owned the loop would not
// end.
int UiManager::GetRandomSkinSprite() {
  int count = static_cast<int>(SkinSprites.size());
  engine::Random& random = GetWorld().GetRandom();
  while (true) {
    int index = random.Range(0, count);
    if (!PreferenceManager::GetIsSkinPurchased(SkinSprites[index].skinName)) return index;
  }
}

// The reward may run much later, after an ad, or before this call returns when the scene has no ad
// manager. The callback therefore holds a Ref and tests it before use.
void UiManager::DoubleRewardBtnClick() {
  engine::Ref<UiManager> self(this);
  PanelAds::ShowRewardedAd(*this, RewardedTypes::DoubleReward, [self] {
    if (self) self->DoubleRewardSuccess();
  });
}

void UiManager::DoubleRewardSuccess() {
  if (auto* wallet = ResourceManager::Instance.Get()) {
    wallet->AddCoins(DoublelvlCoins);
    RunLog(*this, "panels", "coins-paid", {{"coins", DoublelvlCoins}, {"doubled", true}});
  }
  if (auto* text = WinCoinsText.Get()) {
    // A count still running would overwrite the doubled number on its next step.
    _coinCount.Kill();
    text->text = std::to_string(DoublelvlCoins);
    auto& t = text->GetTransform();
    // Starts from nothing so the new sum pops in; the tween brings the scale back to 1.
    t.SetLocalScale(engine::Vec3(0));
    engine::DoScale(t, 1, kCoinPopTime).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
  PlayClip(ClipAt(&SoundsSO::SFX_Win, 2));
  SetActive(DoubleReward_Button, false);
}

void UiManager::ClaimSkin() {
  engine::Ref<UiManager> self(this);
  PanelAds::ShowRewardedAd(*this, RewardedTypes::ClaimSkin, [self] {
    if (self) self->OnClaimSuccess();
  });
}

void UiManager::OnClaimSuccess() {
  SetActive(ClaimSkin_Button, false);
  SetActive(DoubleReward_Button, true);
  // The index is -1 until GetSkinInfo has chosen a skin, so a claim before that only swaps the
  // buttons.
  if (_currentSkinOnComplete < 0 ||
      _currentSkinOnComplete >= static_cast<int>(SkinSprites.size())) {
    return;
  }
  const std::string& name = SkinSprites[_currentSkinOnComplete].skinName;
  PreferenceManager::SetIsSkinPurchased(name);
  // Clears the equipped mark on every skin before setting it on the claimed one, so that just one
  // in the list ends up equipped. In the reverse order the claimed skin would lose its mark too.
  for (const SkinSprite& skin : SkinSprites)
    PreferenceManager::SetIsSkinEquipped(skin.skinName, false);
  PreferenceManager::SetIsSkinEquipped(name, true);
  EventManager::SendDesignEvent("MainMenu:Skins:", name + ":Skin:Equipped");
  // Stores the position in SkinSprites, not the name, so the saved number depends on the order of
  // that list.
  PreferenceManager::SetCurrentSkinNo(_currentSkinOnComplete);
  RunLog(*this, "panels", "skin-claimed", {{"skin", name}});
  PlayClip(ClipAt(&SoundsSO::SFX_Win, 1));
}

// ---- Failure and time-out

void UiManager::LevelFail(float delay) {
  // Once the level is over a late failure changes nothing, so it must not slow time either.
  if (LevelOver()) return;
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(false);
  PanelAds::HideBanner();
  PlayClip(ClipAt(&SoundsSO::SFX_Fail, 0));
  // Slow motion covers the wait. It also restarts a clock stopped by the time-out panel; at scale
  // 0 the delayed call below, which counts game time, would never come due.
  SetTimeScale(kFailingTimeScale);
  PlayClip(ClipAt(&SoundsSO::SFX_Fail, 1));
  RunLog(*this, "level", "failing", {{"delay", delay}});
  Invoke(&UiManager::LevelFail, delay);
}

void UiManager::LevelFail() {
  IsFail = true;
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(false);
  if (auto* hub = GameEventHandler::Instance.Get()) hub->LevelEnded();
  StopLevelSounds();
  // A failure that arrives after the level has ended stops here, before the panel and the time
  // stop.
  if (!EndLevelOnce()) return;
  RunLog(*this, "level", "failed");
  if (SoundsSO* set = Sounds()) PlayClip(set->SFX_Lose.Get());
  SendLevelEvent(":Failed");
  if (auto* source = MosquitoSource.Get()) source->Stop();
  ShowPanel(FailPanel.Get(), true);
  // Stops the game behind the panel. RestartLevel and HomeBtnClick set the scale back to 1 before
  // they load a scene.
  SetTimeScale(0);
}

// The first time-out offers a revive. OpenTimeOutPanel sets oneTimefail, and a revive does not
// clear it, so the next time-out fails the level directly.
void UiManager::OnTimerEnded() {
  if (oneTimefail) {
    LevelFail(0.5f);
  } else {
    OpenTimeOutPanel();
  }
}

void UiManager::OpenTimeOutPanel() {
  // A timer that runs out after the level is decided must not raise the offer or stop time.
  if (LevelOver()) return;
  oneTimefail = true;
  PlayClip(ClipAt(&SoundsSO::SFX_Fail, 1));
  if (auto* source = MosquitoSource.Get()) source->Stop();
  SendLevelEvent(":TimeOut");
  ShowPanel(TimeOutPanel.Get(), true);
  SetTimeScale(0);
}

void UiManager::Revive() {
  engine::Ref<UiManager> self(this);
  PanelAds::ShowRewardedAd(*this, RewardedTypes::Revive, [self] {
    if (self) self->OnReviveSuccess();
  });
}

// Undoes what OpenTimeOutPanel did: the panel goes down and time runs again. The level was never
// marked over, so it can still be completed or failed afterwards.
void UiManager::OnReviveSuccess() {
  IsFail = false;
  RunLog(*this, "panels", "revived");
  if (auto* hub = GameEventHandler::Instance.Get()) hub->Revive();
  ShowPanel(TimeOutPanel.Get(), false);
  SetTimeScale(1);
  if (auto* sounds = SoundManager::instance.Get()) sounds->PlayMainMenuMusic(kMenuMusicVolume);
}

// Declining the revive: the level fails as a second time-out would.
void UiManager::CloseTimeOutPanel() {
  // The panel must be up, so a second click after it has closed does not schedule another failure.
  if (!TimeOutPanel || !TimeOutPanel->ActiveSelf()) return;
  ShowPanel(TimeOutPanel.Get(), false);
  PlayClick();
  LevelFail(0.5f);
}

// ---- Pause

void UiManager::OpenPausePanel(bool status) {
  // GaLogForBtns reads this flag to tell which panel a button was pressed on, so it must follow
  // the panel's state.
  IsPaused = status;
  ShowPanel(PausePanel.Get(), status);
  PlayClick();
  if (status) {
    SendLevelEvent(":PausePanel:Open");
    SetTimeScale(0);
  } else {
    SetTimeScale(1);
    ShowInterstitialAd("GameResume");
    SendLevelEvent(":PausePanel:Close");
  }
}

// True when the level is decided or another panel is up. The time-out panel needs its own check
// because it does not mark the level over. Pausing on top of one would let the resume set time
// back to 1 beneath it.
bool UiManager::AnyPanelHoldsTheGame() const {
  auto up = [](const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->ActiveSelf();
  };
  return LevelOver() || up(TimeOutPanel) || up(FailPanel) || up(CompletePanel);
}

void UiManager::TogglePausePanel() {
  // Tests the panel itself: an open pause panel can be closed whatever else holds the game.
  bool open = PausePanel && PausePanel->ActiveSelf();
  if (open) {
    OpenPausePanel(false);
  } else if (!AnyPanelHoldsTheGame()) {
    OpenPausePanel(true);
  }
}

void UiManager::PauseOnFocusLoss() {
  // Already paused means nothing to do; going on would play the click and send the open event a
  // second time.
  if (IsPaused || AnyPanelHoldsTheGame()) return;
  OpenPausePanel(true);
}

void UiManager::DelayActive() {
  SetTimeScale(0);
}

// ---- Scene changes

void UiManager::RestartLevel() {
  SetActive(FakeLoadingPanel, true);
  // Time may be stopped by the panel this was pressed on, so it is restored before the scene
  // loads.
  SetTimeScale(1);
  ShowInterstitialAd("RestartLevel");
  GaLogForBtns("Restart");
  if (auto* levels = LevelManager::Instance.Get()) levels->ClearAllObjectives();
  auto& scenes = GetWorld().GetSystem<engine::SceneManager>();
  RunLog(*this, "panels", "restart", {{"scene", scenes.ActiveSceneName()}});
  scenes.LoadScene(scenes.ActiveSceneName());
  PlayClick();
}

void UiManager::NextLevel() {
  // Lets only the first press through, so repeated clicks cannot ask for more ads and scene loads.
  if (OneTime) return;
  SetActive(FakeLoadingPanel, true);
  OneTime = true;
  SetTimeScale(1);
  if (auto* levels = LevelManager::Instance.Get()) levels->ClearAllObjectives();
  SendLevelEvent(":Next");
  ShowInterstitialAd("LevelComplete");
  auto& scenes = GetWorld().GetSystem<engine::SceneManager>();
  RunLog(*this, "panels", "next-level", {{"scene", scenes.ActiveSceneName()}});
  // Loads the active scene again, just as a restart does. The step to the next level is not made
  // here; LevelComplete asked the level manager for it through UnlockNextLevel.
  scenes.LoadScene(scenes.ActiveSceneName());
  PlayClick();
}

void UiManager::HomeBtnClick() {
  GaLogForBtns("home");
  SetActive(FakeLoadingPanel, true);
  SetTimeScale(1);
  ShowInterstitialAd("GoToHome");
  RunLog(*this, "panels", "home");
  if (auto* game = GameManager::Instance.Get()) {
    game->LoadScene(SceneNames::MainMenu);
  } else {
    // Without a GameManager the scene system is asked directly, so the button still leads to the
    // menu.
    GetWorld().GetSystem<engine::SceneManager>().LoadScene(
        GameManager::GetSceneName(SceneNames::MainMenu));
  }
  PlayClick();
}

void UiManager::ShowInterstitialAd(const std::string& adPlacement) {
  // The value -1 stands for automatic interstitials being off; any other value skips the button's
  // own request.
  if (Constants::AutoIadDuration == -1) {
    PanelAds::ShowInterstitialAd(*this, adPlacement);
  } else {
    GetWorld().GetLog().Info("Iad on button Skip due to Auto iads");
  }
}

void UiManager::GaLogForBtns(const std::string& BtnName) {
  // Order matters, since more than one flag can be set: pause wins over completion, and completion
  // over failure. Restarting level 4 from the pause panel sends 4:PausePanel:Restart. With no flag
  // set nothing is sent.
  const char* panel = IsPaused     ? ":PausePanel:"
                      : IsComplete ? ":Completed:"
                      : IsFail     ? ":Failed:"
                                   : nullptr;
  if (panel) SendLevelEvent(panel + BtnName);
}

// ---- Tasks and level type

void UiManager::OpenTaskPanel() {
  // The flag holds what the next press will do, not the present state. It starts true, so the
  // first press opens the panel and the second closes it.
  bool open = TaskPanelstatus;
  SetActive(TaskPanel, open);
  PlayClick();
  SendLevelEvent(open ? ":TaskPanel:Open" : ":TaskPanel:Close");
  TaskPanelstatus = !TaskPanelstatus;
}

void UiManager::SetTaskInfo(const std::vector<Task>& tasks) {
  LevelManager* levels = LevelManager::Instance.Get();
  Level* level = levels ? levels->GetCurrentLevel() : nullptr;
  // With no current level the type is inferred from the list: no tasks means a sequence, otherwise
  // a task level.
  LevelType type = level ? level->Type : (tasks.empty() ? LevelType::Sequence : LevelType::Task);
  auto openLine = [this](size_t i, const std::string& text) {
    // A line needs an image, a tick and a text, so the shortest of the three lists sets how many
    // can show. Lines beyond that are logged and skipped.
    if (i >= TaskImages.size() || i >= TikImages.size() || i >= TaskText.size()) {
      GetWorld().GetLog().Warning("Task line {} has no place on the task panel; not shown", i);
      return;
    }
    SetActive(TaskImages[i], true);
    // The tick starts hidden; OnTaskComplete shows it.
    SetActive(TikImages[i], false);
    if (auto* image = TaskImages[i] ? TaskImages[i]->GetComponent<engine::Image>() : nullptr) {
      image->sprite = TaskUnCompleteSprite;
    }
    SetText(TaskText[i], text);
  };
  auto& log = GetWorld().GetLog();
  if (type == LevelType::Sequence) {
    openLine(0, fmt::format("Collect {0} ml Blood", level ? level->BloodNeeded : 0));
  } else if (type == LevelType::Task && !tasks.empty()) {
    for (size_t i = 0; i < tasks.size(); ++i) openLine(i, tasks[i].TaskDescription);
    if (tasks.size() >= kTaskLinesBeforeFirstHides && !TaskImages.empty())
      SetActive(TaskImages[0], false);
    // The first task doubles as the main objective, so it stays readable when its line on the
    // panel is hidden.
    UpdateMainObjective(tasks.front().TaskDescription);
    log.Info("SetTaskInfo2");
  } else if (type == LevelType::Tutorial) {
    log.Info("SetTaskInfo1");
  }
  log.Info("SetTaskInfo");
  nlohmann::json lines = nlohmann::json::array();
  for (auto& task : tasks) lines.push_back(task.TaskDescription);
  RunLog(*this, "panels", "tasks", {{"lines", lines}});
}

void UiManager::OnTaskComplete(int taskNo) {
  // Only the image and the tick are touched, so only those two lists are checked. A number outside
  // them is ignored.
  if (taskNo < 0 || taskNo >= static_cast<int>(TaskImages.size()) ||
      taskNo >= static_cast<int>(TikImages.size())) {
    return;
  }
  if (auto* image =
          TaskImages[taskNo] ? TaskImages[taskNo]->GetComponent<engine::Image>() : nullptr) {
    image->sprite = TaskCompleteSprite;
  }
  SetActive(TikImages[taskNo], true);
  RunLog(*this, "panels", "taskTicked", {{"task", taskNo}});
}

void UiManager::UpdateMainObjective(const std::string& obj) {
  SetText(MainObjective, obj);
}

void UiManager::AdjustUiAccordingToLevel(LevelType type) {
  LevelManager* levels = LevelManager::Instance.Get();
  DestinationArrow* arrow = levels ? levels->arrow.Get() : nullptr;
  // Everything that depends on the type is switched off first, so each case below only turns on
  // what it needs and nothing is left over from an earlier call.
  if (arrow) arrow->ToggleArrow(false);
  SetActive(BloodBar, false);
  SetActive(TaskButton, false);
  SetActive(MainObjectiveContainer, false);
  int index = CurrentLevelIndex();
  switch (type) {
    case LevelType::Task:
      SetActive(MainObjectiveContainer, true);
      if (arrow) arrow->ToggleArrow(true);
      // Task levels show the button except at indices 2 and 3.
      SetActive(TaskButton, index != 2 && index != 3);
      break;
    case LevelType::Sequence:
      SetActive(BloodBar, true);
      // Sequence levels offer the task list only from index 6 on; before that just the blood bar
      // shows.
      if (index >= 6) {
        SetActive(TaskButton, true);
        SetActive(MainObjectiveContainer, false);
      }
      break;
    case LevelType::Tutorial:
      // At index 0 a tutorial shows none of the three elements hidden above.
      if (index != 0) {
        SetActive(BloodBar, true);
        SetActive(MainObjectiveContainer, false);
      }
      break;
  }
  RunLog(*this, "panels", "adjust", {{"levelType", EnumName(type)}});
}

void UiManager::OnWinBloodBagFilled(engine::Object* particle) {
  // The cast gives null for an object of another kind or for null itself, so only the sound plays
  // then.
  if (auto* effect = dynamic_cast<engine::GameObject*>(particle)) effect->SetActive(true);
  PlayClip(ClipAt(&SoundsSO::SFX_Win, 2));
}

// ---- Helpers

void UiManager::ShowPanel(engine::GameObject* panel, bool show) {
  // Asking for the state a panel is already in does nothing, so it neither pops again nor logs a
  // second line.
  if (!panel || panel->ActiveSelf() == show) return;
  panel->SetActive(show);
  RunLog(*this, "panels", show ? "shown" : "hidden", {{"panel", panel->Name()}});
  if (show) PopIn(*panel);
}

// Panels pop in on real time: most of them come up with the game stopped. A panel that dims
// the screen behind a card pops only its card.
void UiManager::PopIn(engine::GameObject& panel) {
  engine::Transform* card = panel.GetTransform().Find("Card");
  auto& t = card ? *card : panel.GetTransform();
  // Ends a pop still running on this transform, which would otherwise fight with the new one over
  // the scale.
  engine::KillTweens(t);
  t.SetLocalScale(engine::Vec3(kPanelPopFrom));
  engine::DoScale(t, 1, kPanelPopTime).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

// The level number leads the second part of the event: on level 4 a suffix of :Completed gives
// 4:Completed.
void UiManager::SendLevelEvent(const std::string& suffix) const {
  EventManager::SendDesignEvent(kLevelPrefix, std::to_string(currentLevel) + suffix);
}

void UiManager::SetTimeScale(float scale) {
  GetWorld().GetTime().SetTimeScale(scale);
}

// Ends the countdown effect, which could otherwise play on after the level is over.
void UiManager::StopLevelSounds() {
  SoundManager* sounds = SoundManager::instance.Get();
  SoundsSO* set = Sounds();
  if (sounds && set) sounds->StopEffect(set->SFX_Countdown.Get());
}

void UiManager::PlayClip(engine::AudioClip* clip) {
  if (auto* sounds = SoundManager::instance.Get()) sounds->PlayEffect(clip);
}

void UiManager::PlayClick() {
  PlayClip(ClipAt(&SoundsSO::SFX_Click, 0));
}

}  // namespace game
