#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "kit/ads/AdTypes.h"
#include "kit/ads/BannerView.h"
#include "kit/ads/FullScreenAd.h"
#include "kit/ads/HouseAdCard.h"
#include "kit/overlay/FocusRing.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace kit {

// The advertising service, kept on this machine: house ads from a local catalogue. A load
// answers after `loadLatency` seconds of real time and gets an ad with the chance `fillRate`
// (else "No fill."), so failures and retries happen as they would online. A shown full-screen
// ad covers the screen with its card and a close button (mouse, touch, keyboard, pad); a
// rewarded ad grants its reward after `rewardSeconds` of watching. Each open pays the card's
// value in micros.
class MobileAds : public engine::WorldSystem {
 public:
  static constexpr int kSortingOrder = 30500;
  using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

  explicit MobileAds(engine::World& world);

  float loadLatency = 1;
  float fillRate = 1;
  float rewardSeconds = 5;
  std::vector<HouseAdCard> catalogue;

  void RaiseAdEventsOnUnityMainThread(bool on) { (void)on; }  // always on the game thread here
  // `done` runs on a later frame.
  void Initialize(std::function<void()> done);
  bool IsInitialized() const { return _initialized; }
  // Runs `action` at the next frame's update (the service's game-thread executor).
  void RunNextFrame(std::function<void()> action);

  void Load(AdFormat format, const std::string& unitId, LoadCallback done);
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position);

  // The full-screen ad on screen, or null.
  FullScreenAd* Showing() const { return _showing.get(); }
  float WatchedSeconds() const { return _watched; }
  // The close button.
  void CloseShowing();
  engine::GameObject* Overlay() const { return _overlay.Get(); }

  void Update() override;

 private:
  friend class FullScreenAd;
  friend class BannerView;
  struct PendingLoad {
    AdFormat format;
    std::string unitId;
    double due;
    LoadCallback done;
    std::weak_ptr<BannerView> banner;
  };

  void Open(const std::shared_ptr<FullScreenAd>& ad);
  void RequestBanner(const std::shared_ptr<BannerView>& banner);
  void Answer(PendingLoad& load);
  std::optional<HouseAdCard> PickCard(AdFormat format, const std::string& unitId, AdError& error);
  void BuildOverlay(const FullScreenAd& ad);
  void TickShowing(float seconds);
  engine::GameObject* BuildBannerStrip(const HouseAdCard& card);
  std::string NextResponseId();

  bool _initialized = false;
  std::vector<std::function<void()>> _nextFrame;
  std::vector<PendingLoad> _loads;
  std::shared_ptr<FullScreenAd> _showing;
  float _watched = 0;
  bool _rewarded = false;
  engine::Ref<engine::GameObject> _overlay;
  engine::Ref<engine::Text> _status;
  overlay::FocusRing _focus;
  engine::Random _random{0xADADu};
  int _responses = 0;
};

}  // namespace kit
