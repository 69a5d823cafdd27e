/*
 * Exposes the services' settings to the data loader by field name and brings the two house-ad
 * numbers into range after loading. The registered names are the keys that data refers to, so
 * renaming one also means changing the data.
 */
#include "game/services/ServicesSettings.h"

#include <algorithm>

namespace game {

SKEETER_REGISTER(ServicesSettings) {
  t.Field("iAdUnit", &ServicesSettings::iAdUnit);
  t.Field("rAdUnit", &ServicesSettings::rAdUnit);
  t.Field("appOpenUnitId", &ServicesSettings::appOpenUnitId);
  t.Field("bannerUnitId", &ServicesSettings::bannerUnitId);
  t.Field("adLoadLatency", &ServicesSettings::adLoadLatency);
  t.Field("adFillRate", &ServicesSettings::adFillRate);
  t.Field("houseAdCatalogue", &ServicesSettings::houseAdCatalogue);
  t.Field("attributionAppKey", &ServicesSettings::attributionAppKey);
  t.Field("testDeviceHashedIds", &ServicesSettings::testDeviceHashedIds);
  t.Field("privacyPolicyUrl", &ServicesSettings::privacyPolicyUrl);
  t.Field("testModePanel", &ServicesSettings::testModePanel);
  t.Field("testModeAddTimeCode", &ServicesSettings::testModeAddTimeCode);
  t.Field("testModeAddCoinsCode", &ServicesSettings::testModeAddCoinsCode);
}

void ServicesSettings::OnLoaded() {
  adLoadLatency = std::max(0.0f, adLoadLatency);
  adFillRate = std::clamp(adFillRate, 0.0f, 1.0f);
}

}  // namespace game
