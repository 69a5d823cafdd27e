#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ads/AdTypes.h"
#include "kit/ads/HouseAdCard.h"

namespace kit {

class MobileAds;

// A loaded interstitial, rewarded or app-open ad. It can be shown once; its handlers (set by
// the game) hear it open, close, fail to open and pay. A rewarded ad calls the show's reward
// callback once the player has watched it long enough.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(MobileAds& ads, AdFormat format, std::string unitId, HouseAdCard card,
               ResponseInfo info)
      : _ads(ads),
        _format(format),
        _unitId(std::move(unitId)),
        _card(std::move(card)),
        _info(std::move(info)) {}

  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  bool CanShowAd() const { return !_shown && !_destroyed; }
  void Show(std::function<void(const Reward&)> onReward = {});
  void Destroy() { _destroyed = true; }

  AdFormat Format() const { return _format; }
  const std::string& UnitId() const { return _unitId; }
  const HouseAdCard& Card() const { return _card; }
  const ResponseInfo& GetResponseInfo() const { return _info; }

 private:
  friend class MobileAds;
  std::function<void(const Reward&)> _onReward;

  MobileAds& _ads;
  AdFormat _format;
  std::string _unitId;
  HouseAdCard _card;
  ResponseInfo _info;
  bool _shown = false;
  bool _destroyed = false;
};

}  // namespace kit
