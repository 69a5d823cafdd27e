#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace game {

// The deployment settings of the services layer, one data file (data/services/Services.json):
// the ad-unit identifiers, the house ads' load latency and fill rate, the attribution key,
// the consent test devices, the privacy-policy address and the hidden test-mode panel.
class ServicesSettings : public engine::Asset {
  SKEETER_TYPE(ServicesSettings, engine::Asset)

 public:
  std::string iAdUnit;
  std::string rAdUnit;
  std::string appOpenUnitId;
  std::string bannerUnitId;
  // Seconds a house ad takes to load, and the share of requests that get an ad (0..1).
  float adLoadLatency = 1;
  float adFillRate = 1;
  // The house ads' catalogue, an asset path.
  std::string houseAdCatalogue;
  std::string attributionAppKey;
  std::vector<std::string> testDeviceHashedIds;
  std::string privacyPolicyUrl;
  // Keeps the test-mode panel in the scenes; off in a release, where it would hand out
  // free coins. Its two codes, digits only.
  bool testModePanel = false;
  std::string testModeAddTimeCode;
  std::string testModeAddCoinsCode;

  void OnLoaded() override;
};

}  // namespace game
