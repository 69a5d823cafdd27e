#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The coin wallet. It lives through all scenes, keeps the balance in memory and in the saved
// preferences, and shows it in the coin display. The two balances are updated separately:
// additions add to each, a deduction writes the in-memory result to the store. The first live
// wallet stays; a later copy destroys its object.
class ResourceManager : public engine::Component {
  SKEETER_TYPE(ResourceManager, engine::Component)

 public:
  static engine::Ref<ResourceManager> Instance;

  engine::Ref<engine::GameObject> CoinsImage;
  engine::Ref<engine::GameObject> CoinsImageGameplay;
  engine::Ref<engine::Text> CoinsText;
  int totalCoins = 0;
  int StartingCoins = 0;
  bool testCoins = false;
  engine::Event<> OnUpdateCoins;
  // 0 and 1: the spend effects of the shop and the skins; 3: the collected-coin effect.
  std::vector<engine::Ref<engine::GameObject>> CoinEffects;
  engine::Ref<engine::GameObject> ChalangeToastPanel;
  engine::Ref<engine::Text> ChalangeToastInfoText;
  engine::Ref<engine::Image> ChallengeIconImage;

  void AddCoins(int amount);
  // Counts the display up over 1 s of real time; the saved balance grows at once.
  void AddCoinsWithEffect(int amount);
  void DeductCoins(int amount);
  void UpdateCoins();
  void ActiveCoinsUI(bool status);
  void OnEnterGameplay(bool status);
  void ActiveCoinEffect(int index);
  void ActiveCoinCollectedEffect(engine::Vec3 position);
  void ShowChalangeToast(const std::string& info, engine::Ref<engine::Sprite> icon);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // A count-up still running jumps to its end first, so no coins are lost under it.
  void FinishCoinTween();
  engine::GameObject* CoinEffect(int index);

  engine::Tween _coinTween;
};

}  // namespace game
