#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/ads/AdTypes.h"
#include "kit/ads/HouseAdCard.h"

namespace kit {

class MobileAds;

// A banner strip at the top right of the screen. It starts hidden; Show on a view that is
// still loading displays it once the ad has loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(MobileAds& ads, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdClicked;

  void LoadAd();
  void Show();
  void Hide();
  void Destroy();

  bool IsLoaded() const { return _loaded; }
  bool IsVisible() const;
  bool IsDestroyed() const { return _destroyed; }
  const std::string& UnitId() const { return _unitId; }
  const ResponseInfo& GetResponseInfo() const { return _info; }
  engine::GameObject* Strip() const { return _strip.Get(); }

 private:
  friend class MobileAds;
  void Loaded(const HouseAdCard& card, ResponseInfo info);
  void Failed(const AdError& error);
  void Refresh();

  MobileAds& _ads;
  std::string _unitId;
  bool _wantShown = false;
  bool _loaded = false;
  bool _loading = false;
  bool _destroyed = false;
  ResponseInfo _info;
  engine::Ref<engine::GameObject> _strip;
};

}  // namespace kit
