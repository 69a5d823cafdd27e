#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/core/GenericSingleton.h"
#include "kit/analytics/AppAnalytics.h"
#include "kit/analytics/GameAnalytics.h"

namespace game {

// The game's one gateway to analytics: design events (prefix + name, joined with nothing
// between: "Gameplay:Level" + "1:Started"), ad events, the game-analytics start with the
// remote setting "showiAdAuto" (the automatic-interstitial period), and the app-analytics
// start with its consent flags.
class EventManager : public GenericSingleton<EventManager> {
  SKEETER_TYPE(EventManager, GenericSingleton<EventManager>)

 public:
  std::string iAdTimerKey = "showiAdAuto";
  // Set once the app-analytics service has started.
  kit::AppAnalytics* FirebaseAppInstance = nullptr;

  // Every design event, for the headless runner's log; null when nobody records.
  using DesignEventObserver = std::function<void(const std::string& name)>;
  static DesignEventObserver OnDesignEvent;

  // The services' files (event log, remote settings, consent, attribution ledger) live in
  // this folder; empty: no files.
  static void UseDataDirectory(std::filesystem::path directory);
  static const std::filesystem::path& DataDirectory();
  static std::filesystem::path EventLogFile();
  // The process-wide analytics services (as the SDKs are).
  static kit::GameAnalytics& GameAnalytics();
  static kit::AppAnalytics& AppAnalytics();

  // Static, so an event sent before the services have started is not lost.
  static void SendDesignEvent(const std::string& eventPrefix, const std::string& eventName);
  void SendInterstitialAdEvent(kit::GAAdAction action, const std::string& adPlacement = "Default");
  void SendRewardedAdEvent(kit::GAAdAction action, const std::string& adPlacement = "Default");
  void SendAOAdEvent(kit::GAAdAction action, const std::string& adPlacement = "Default");

  void ManuallyInitializeGA();
  void InitializeFirebase();
  void GetRemoteConfigsValue();
  void CheckRemoteConfig();
  void OnRemoteConfigsUpdatedEvent();
  // The answers to the tracking-authorisation question; each starts game analytics.
  void GameAnalyticsATTListenerNotDetermined();
  void GameAnalyticsATTListenerRestricted();
  void GameAnalyticsATTListenerDenied();
  void GameAnalyticsATTListenerAuthorized();

  // The whole-number text of a remote period, or nothing ("49.0", "", "abc").
  static std::optional<int> ParseWholeNumber(const std::string& text);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SendAdEvent(kit::GAAdAction action, kit::GAAdType type, const std::string& placement);
  void OnDependencies(kit::DependencyStatus status);
};

}  // namespace game
