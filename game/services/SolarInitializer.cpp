/*
 * Starts the process-wide attribution tracker and turns ad revenue into impression records for it.
 * InitSolarSDK only asks for the start; OnSolarInitCallback sets isSolarEngineInitialized on
 * success, and that flag opens the way for impressions. Each step is also reported as a design
 * event through EventManager.
 */
#include "game/services/SolarInitializer.h"

#include "engine/core/World.h"
#include "game/core/RunLog.h"
#include "game/services/EventManager.h"

namespace game {

SKEETER_REGISTER(SolarInitializer) {
  GenericSingleton<SolarInitializer>::Describe(t);
  t.Field("settings", &SolarInitializer::settings);
  t.Field("appKey", &SolarInitializer::appKey);
  t.Method("InitSolarSDK", &SolarInitializer::InitSolarSDK);
}

kit::AttributionTracker& SolarInitializer::Tracker() {
  static kit::AttributionTracker service;
  return service;
}

void SolarInitializer::Awake() {
  GenericSingleton<SolarInitializer>::Awake();
  // A key set on the component wins over the one in the settings.
  if (appKey.empty() && settings) appKey = settings->attributionAppKey;
}

void SolarInitializer::InitSolarSDK() {
  // The flag is set only by a callback with code 0, so after a failure a later call tries again.
  if (isSolarEngineInitialized) return;
  GetWorld().GetLog().Info("ZR >> InitSolarSDK");
  EventManager::SendDesignEvent("Mediation:Solar:", "InitCalled");
  Tracker().UseLog(&GetWorld().GetLog());
  Tracker().PreInitialize(appKey);
  kit::AttributionConfig config;
  config.logEnabled = true;
  config.isGDPRArea = true;
  // The tracker can outlive this component, hence the checked Ref in the callback.
  Tracker().Initialize(appKey, config, [self = engine::Ref<SolarInitializer>(this)](int code) {
    if (self) self->OnSolarInitCallback(code);
  });
}

void SolarInitializer::OnSolarInitCallback(int code) {
  GetWorld().GetLog().Info("ZR >> OnSolarInitCallback  code : {}", code);
  if (code != 0) {
    EventManager::SendDesignEvent("Mediation:Solar:", "InitFailed");
    RunLog(*this, "services", "failed", {{"service", "Attribution"}, {"code", code}});
    return;
  }
  EventManager::SendDesignEvent("Mediation:Solar:", "Initialized");
  isSolarEngineInitialized = true;
  RunLog(*this, "services", "started", {{"service", "Attribution"}});
}

// Gives revenue per thousand impressions: 2500 micros is 0.0025, which becomes about 2.5. The
// division is done in float, so the last digits can differ from a calculation in double.
double SolarInitializer::EcpmOf(int64_t micros) {
  float revenue = static_cast<float>(micros) / 1000000.0f;
  return static_cast<double>(revenue) * 1000.0;
}

void SolarInitializer::TrackSolarEngineAdImpression(const std::string& adType,
                                                    const AdValue& adValue,
                                                    const std::string& className,
                                                    const std::string& iAdKey) {
  // Impressions that arrive before a successful start are dropped, not queued.
  if (!isSolarEngineInitialized) return;
  GetWorld().GetLog().Info("ZR >> TrackSolarEngineAdImpression");
  kit::ImpressionRecord record;
  record.adNetwork = className;
  record.mediationPlatform = "admob";
  record.adUnitId = iAdKey;
  // The same text serves as format and type, so either set of spellings is recognised: "iAd"
  // matches through the second argument and gives 3.
  record.adType = GetMaxAdFormat(adType, adType);
  record.ecpm = EcpmOf(adValue.Value);
  record.currency = "USD";
  record.rendered = true;
  Tracker().TrackAdImpression(record);
  RunLog(*this, "attribution", "impression",
         {{"adType", record.adType}, {"ecpm", record.ecpm}, {"adUnit", iAdKey}});
  GetWorld().GetLog().Info("ZR >> TrackSolarEngineAdImpression Sent");
}

// Matching is case-sensitive and the first hit wins, so the order matters: a format containing
// both "rewarded" and "interstitial" gives 1, not 3. "AppOpenAd" has no lower-case "open" and
// matches only as the type. Unknown text gives -1.
int SolarInitializer::GetMaxAdFormat(const std::string& f, const std::string& t) {
  GetWorld().GetLog().Info("ZR >> GetMaxAdFormat : _maxAdFormat: {}", f);
  auto has = [&f](const char* part) { return f.find(part) != std::string::npos; };
  if (f == "BANNER" || has("bann") || t == "banner") return 8;
  if (f == "REWARDED" || has("rewarded") || t == "rAd") return 1;
  if (f == "INTER" || has("interstitial") || t == "iAd") return 3;
  if (f == "APPOPEN" || has("open") || t == "AppOpenAd") return 2;
  return -1;
}

// The service outlives this world: it must not keep writing to its log.
void SolarInitializer::OnDestroy() {
  // A duplicate destroyed beside a live instance leaves the log attached for that instance.
  if (Instance() == this || !Instance()) Tracker().UseLog(nullptr);
}

}  // namespace game
