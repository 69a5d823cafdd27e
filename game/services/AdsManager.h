#pragma once

#include "game/core/GenericSingleton.h"

namespace game {

// The advertising gateway. Until the advertising SDK is wired in it only records what the
// game asks for.
class AdsManager : public GenericSingleton<AdsManager> {
  SKEETER_TYPE(AdsManager, GenericSingleton<AdsManager>)

 public:
  void ShowBanner(int position);

  bool BannerShown() const { return _bannerShown; }
  int BannerPosition() const { return _bannerPosition; }

 private:
  bool _bannerShown = false;
  int _bannerPosition = -1;
};

}  // namespace game
