#include "game/ui/panels/PanelAds.h"

#include "game/core/RunLog.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {

// The ad manager grows its full-screen formats on its own; these pick them up once it has
// them and stand in until then.
template <class Ads>
bool AskRewarded(Ads* ads, RewardedTypes type, std::function<void()>& reward) {
  if constexpr (requires { ads->ShowRewardedAd(type, reward); }) {
    if (!ads) return false;
    ads->ShowRewardedAd(type, std::move(reward));
    return true;
  } else {
    return false;
  }
}

template <class Ads>
void AskInterstitial(Ads* ads, const std::string& placement) {
  if constexpr (requires { ads->ShowInterstitialAd(placement); }) {
    if (ads) ads->ShowInterstitialAd(placement);
  }
}

template <class Ads>
void AskHideBanner(Ads* ads) {
  if constexpr (requires { ads->HideBanner(); }) {
    if (ads) ads->HideBanner();
  }
}

}  // namespace

void PanelAds::ShowRewardedAd(const engine::Component& from, RewardedTypes type,
                              std::function<void()> reward) {
  RunLog(from, "ads", "rewarded-asked", {{"type", EnumName(type)}});
  if (AskRewarded(AdsManager::Instance(), type, reward)) return;
  RunLog(from, "ads", "rewarded-earned", {{"type", EnumName(type)}, {"standIn", true}});
  if (reward) reward();
}

void PanelAds::ShowInterstitialAd(const engine::Component& from, const std::string& placement) {
  RunLog(from, "ads", "interstitial-asked", {{"placement", placement}});
  AskInterstitial(AdsManager::Instance(), placement);
}

void PanelAds::HideBanner() {
  AskHideBanner(AdsManager::Instance());
}

}  // namespace game
