#include "game/ui/panels/PanelAds.h"

#include "game/core/RunLog.h"
#include "game/services/AdsManager.h"

namespace game {

void PanelAds::ShowRewardedAd(const engine::Component& from, RewardedTypes type,
                              std::function<void()> reward) {
  RunLog(from, "ads", "rewarded-asked", {{"type", EnumName(type)}});
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->ShowRewardedAd(type, std::move(reward));
    return;
  }
  // A scene without the ad manager (a level played on its own) grants the reward at once.
  RunLog(from, "ads", "rewarded-earned", {{"type", EnumName(type)}, {"standIn", true}});
  if (reward) reward();
}

void PanelAds::ShowInterstitialAd(const engine::Component& from, const std::string& placement) {
  RunLog(from, "ads", "interstitial-asked", {{"placement", placement}});
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd(placement);
}

void PanelAds::HideBanner() {
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

}  // namespace game
