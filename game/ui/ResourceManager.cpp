/*
 * Holds the player's coins and shows them, along with coin effects and a challenge toast. Awake
 * settles which copy is the live one, and Start loads the saved balance. Each change of the
 * balance first finishes a running count-up, because that tween writes totalCoins itself. Scene
 * objects are optional: a missing display, panel or sound manager just leaves out its part.
 */
#include "game/ui/ResourceManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"
#include "game/sound/SoundManager.h"

namespace game {

engine::Ref<ResourceManager> ResourceManager::Instance;

SKEETER_REGISTER(ResourceManager) {
  t.Field("CoinsImage", &ResourceManager::CoinsImage);
  t.Field("CoinsImageGameplay", &ResourceManager::CoinsImageGameplay);
  t.Field("CoinsText", &ResourceManager::CoinsText);
  t.Field("StartingCoins", &ResourceManager::StartingCoins);
  t.Field("testCoins", &ResourceManager::testCoins);
  t.Field("CoinEffects", &ResourceManager::CoinEffects);
  t.Field("ChalangeToastPanel", &ResourceManager::ChalangeToastPanel);
  t.Field("ChalangeToastInfoText", &ResourceManager::ChalangeToastInfoText);
  t.Field("ChallengeIconImage", &ResourceManager::ChallengeIconImage);
  t.Method("AddCoins", &ResourceManager::AddCoins);
  t.Method("AddCoinsWithEffect", &ResourceManager::AddCoinsWithEffect);
  t.Method("DeductCoins", &ResourceManager::DeductCoins);
  t.Method("ActiveCoinsUI", &ResourceManager::ActiveCoinsUI);
  t.Method("OnEnterGameplay", &ResourceManager::OnEnterGameplay);
  t.Method("ActiveCoinEffect", &ResourceManager::ActiveCoinEffect);
}

void ResourceManager::Awake() {
  // The test lets the copy that Instance already points to pass; another copy removes its whole
  // object and leaves Instance alone.
  if (Instance && Instance.Get() != this) {
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  GetWorld().MarkPersistent(&GetGameObject());
}

void ResourceManager::Start() {
  totalCoins = PreferenceManager::CurrentCoins();
  // Adds the test coins on top of the saved balance and saves the sum, so they add up with each
  // Start that has testCoins on.
  if (testCoins) {
    totalCoins += StartingCoins;
    PreferenceManager::SetCurrentCoins(totalCoins);
  }
  UpdateCoins();
}

void ResourceManager::AddCoins(int amount) {
  // During a count-up totalCoins is a value in between, and the next frame would overwrite a sum
  // made now. In a count from 100 to 150 that stands at 120, AddCoins(10) first jumps to 150 and
  // then makes 160.
  FinishCoinTween();
  totalCoins += amount;
  UpdateCoins();
  PreferenceManager::SetCurrentCoins(PreferenceManager::CurrentCoins() + amount);
}

void ResourceManager::AddCoinsWithEffect(int amount) {
  FinishCoinTween();
  // The callback goes through a Ref tested at each value, so it does nothing once the wallet is
  // gone.
  engine::Ref<ResourceManager> self(this);
  // Both ends are fixed here, which is why the old count-up had to finish first. The callback
  // writes the text directly and does not raise OnUpdateCoins.
  _coinTween = engine::DoInt(GetWorld(), totalCoins, totalCoins + amount, 1.0f,
                             [self](int value) {
                               if (auto* wallet = self.Get()) {
                                 wallet->totalCoins = value;
                                 if (auto* text = wallet->CoinsText.Get()) {
                                   text->text = std::to_string(value);
                                 }
                               }
                             })
                   .SetUpdate(true)
                   .SetTarget(*this);
  PreferenceManager::SetCurrentCoins(PreferenceManager::CurrentCoins() + amount);
}

void ResourceManager::DeductCoins(int amount) {
  FinishCoinTween();
  totalCoins -= amount;
  // A cost above the balance empties the wallet: 30 less 50 gives -20, which is logged, set to 0
  // and stored as 0.
  if (totalCoins < 0) {
    totalCoins = 0;
    GetWorld().GetLog().Error("Cash Amount cannot be less than 0");
  }
  PreferenceManager::SetCurrentCoins(totalCoins);
  UpdateCoins();
}

void ResourceManager::FinishCoinTween() {
  if (_coinTween.IsActive()) _coinTween.Complete();
}

void ResourceManager::UpdateCoins() {
  if (auto* text = CoinsText.Get()) text->text = std::to_string(totalCoins);
  // Raised whether or not the total changed, so Start raises it as well.
  OnUpdateCoins.Raise();
}

void ResourceManager::ActiveCoinsUI(bool status) {
  if (auto* image = CoinsImage.Get()) image->SetActive(status);
}

void ResourceManager::OnEnterGameplay(bool status) {
  // Inverted: true, on entering gameplay, hides CoinsImage, and false shows it.
  ActiveCoinsUI(!status);
}

engine::GameObject* ResourceManager::CoinEffect(int index) {
  // A negative index, one past the end and an empty slot all log the same error and give null,
  // which both callers take as nothing to show.
  if (index < 0 || index >= static_cast<int>(CoinEffects.size()) || !CoinEffects[index]) {
    GetWorld().GetLog().Error("ResourceManager: no coin effect {} (CoinEffects holds {})", index,
                              CoinEffects.size());
    return nullptr;
  }
  return CoinEffects[index].Get();
}

void ResourceManager::ActiveCoinEffect(int index) {
  if (auto* effect = CoinEffect(index)) effect->SetActive(true);
  // Plays even when the index found no effect.
  if (auto* sound = SoundManager::instance.Get()) sound->PlaySFX(SFX::SFX_Money);
}

void ResourceManager::ActiveCoinCollectedEffect(engine::Vec3 position) {
  auto* effect = CoinEffect(3);
  if (!effect) return;
  // Moved before the effect is switched on, so it starts at the new place and not at the last one.
  // The first child moves; the effect's root stays put.
  if (auto* first = effect->GetTransform().GetChild(0)) first->SetPosition(position);
  effect->SetActive(true);
}

void ResourceManager::ShowChalangeToast(const std::string& info, engine::Ref<engine::Sprite> icon) {
  if (auto* text = ChalangeToastInfoText.Get()) text->text = info;
  if (auto* image = ChallengeIconImage.Get()) {
    image->sprite = icon;
    // Must follow the sprite's assignment, since the native size comes from the sprite.
    image->SetNativeSize();
  }
  if (auto* panel = ChalangeToastPanel.Get()) panel->SetActive(true);
  if (auto* sound = SoundManager::instance.Get()) sound->PlayHaptic(1);
}

}  // namespace game
