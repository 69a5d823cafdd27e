#include "game/services/AdsManager.h"

namespace game {

SKEETER_REGISTER(AdsManager) {
  GenericSingleton<AdsManager>::Describe(t);
  t.Method("ShowBanner", &AdsManager::ShowBanner);
}

void AdsManager::ShowBanner(int position) {
  _bannerShown = true;
  _bannerPosition = position;
}

}  // namespace game
