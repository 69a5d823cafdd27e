#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace game {

// The deployment settings of the services layer, one data file (data/services/Services.json):
// the ad-unit identifiers, the house ads' load latency and fill rate, the attribution key,
// the consent test devices and the privacy-policy address.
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

  void OnLoaded() override;
};

}  // namespace game
