#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/GenericSingleton.h"
#include "game/services/ServicesSettings.h"
#include "kit/attribution/AttributionTracker.h"

namespace game {

// What a paid ad event carries: the value in micros and its currency code.
struct AdValue {
  int64_t Value = 0;
  std::string CurrencyCode;
};

// Starts the ad-revenue attribution service once, and reports every paid ad impression to it.
class SolarInitializer : public GenericSingleton<SolarInitializer> {
  SKEETER_TYPE(SolarInitializer, GenericSingleton<SolarInitializer>)

 public:
  engine::Ref<ServicesSettings> settings;
  // The application key; taken from the settings when empty.
  std::string appKey;
  bool isSolarEngineInitialized = false;

  // The process-wide attribution service.
  static kit::AttributionTracker& Tracker();

  void InitSolarSDK();
  void OnSolarInitCallback(int code);
  void TrackSolarEngineAdImpression(const std::string& adType, const AdValue& adValue,
                                    const std::string& className, const std::string& iAdKey);
  int GetMaxAdFormat(const std::string& _maxAdFormat, const std::string& _adType);

  // revenue in micros / 1,000,000 in single precision, then x 1000.
  static double EcpmOf(int64_t micros);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
