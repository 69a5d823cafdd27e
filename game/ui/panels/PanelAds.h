#pragma once

#include <functional>
#include <string>

#include "game/services/RewardedTypes.h"

namespace engine {
class Component;
}

namespace game {

// What the panels ask of the ad manager: a rewarded ad whose callback runs only when the
// reward is earned, an interstitial at a placement, the banner hidden. Each request is
// logged for the runner. In a scene without the ad manager a rewarded request earns its
// reward at once, so the panels' flow stays whole.
class PanelAds {
 public:
  static void ShowRewardedAd(const engine::Component& from, RewardedTypes type,
                             std::function<void()> reward);
  static void ShowInterstitialAd(const engine::Component& from, const std::string& placement);
  static void HideBanner();
};

}  // namespace game
