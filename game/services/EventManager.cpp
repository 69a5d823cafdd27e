/*
 * Sends events to analytics services that live for the whole process, while the component itself
 * belongs to a world. The component lends its world's log to game analytics and takes it back on
 * destruction. Starting game analytics leads to GetRemoteConfigsValue by two routes, the service's
 * update callback and a delayed call, and that method passes the ad period on to Constants and the
 * ad manager. App analytics starts separately, once its dependency check has answered.
 */
#include "game/services/EventManager.h"

#include <cctype>
#include <charconv>

#include "engine/core/World.h"
#include "game/core/Constants.h"
#include "game/core/RunLog.h"
#include "game/services/AdsManager.h"
#include "game/services/SolarInitializer.h"
#include "kit/consent/ConsentInformation.h"

namespace game {

namespace {
std::filesystem::path g_dataDirectory;
// Delay given to Invoke, so that the remote value is read even if the update callback never comes.
constexpr float kRemoteConfigDelay = 5;
constexpr int kRemoteFallback = 49;
}  // namespace

EventManager::DesignEventObserver EventManager::OnDesignEvent;

SKEETER_REGISTER(EventManager) {
  GenericSingleton<EventManager>::Describe(t);
  t.Field("iAdTimerKey", &EventManager::iAdTimerKey);
  t.Method("GetRemoteConfigsValue", &EventManager::GetRemoteConfigsValue);
  t.Method("ManuallyInitializeGA", &EventManager::ManuallyInitializeGA);
  t.Method("InitializeFirebase", &EventManager::InitializeFirebase);
}

// Only the component that holds the singleton attaches its log; a duplicate must not redirect the
// shared service.
void EventManager::Awake() {
  GenericSingleton<EventManager>::Awake();
  if (Instance() == this) GameAnalytics().UseLog(&GetWorld().GetLog());
}

void EventManager::UseDataDirectory(std::filesystem::path directory) {
  // The argument is moved from here, so the two services below are given the stored copy.
  g_dataDirectory = std::move(directory);
  GameAnalytics().UseDirectory(g_dataDirectory);
  SolarInitializer::Tracker().UseDirectory(g_dataDirectory);
}

const std::filesystem::path& EventManager::DataDirectory() {
  return g_dataDirectory;
}

std::filesystem::path EventManager::EventLogFile() {
  return GameAnalytics().EventLog().File();
}

// Built on first use and kept until the process ends, which lets the static senders work before
// any EventManager exists.
kit::GameAnalytics& EventManager::GameAnalytics() {
  static kit::GameAnalytics service;
  return service;
}

kit::AppAnalytics& EventManager::AppAnalytics() {
  static kit::AppAnalytics service;
  return service;
}

// Being static, it has no component to pass to RunLog; the optional observer gets the joined name
// instead, after the service has had it.
void EventManager::SendDesignEvent(const std::string& eventPrefix, const std::string& eventName) {
  std::string name = eventPrefix + eventName;
  GameAnalytics().NewDesignEvent(name);
  if (OnDesignEvent) OnDesignEvent(name);
}

void EventManager::SendInterstitialAdEvent(kit::GAAdAction action, const std::string& placement) {
  SendAdEvent(action, kit::GAAdType::Interstitial, placement);
}

void EventManager::SendRewardedAdEvent(kit::GAAdAction action, const std::string& placement) {
  SendAdEvent(action, kit::GAAdType::RewardedVideo, placement);
}

void EventManager::SendAOAdEvent(kit::GAAdAction action, const std::string& placement) {
  SendAdEvent(action, kit::GAAdType::AppOpen, placement);
}

void EventManager::SendAdEvent(kit::GAAdAction action, kit::GAAdType type,
                               const std::string& placement) {
  GameAnalytics().NewAdEvent(action, type, "Admob", placement);
  RunLog(*this, "analytics", "ad",
         {{"action", kit::GAAdActionName(action)},
          {"adType", kit::GAAdTypeName(type)},
          {"placement", placement}});
}

// Not on iOS, so there is no tracking question: the service starts at once.
void EventManager::ManuallyInitializeGA() {
  GameAnalytics().UseLog(&GetWorld().GetLog());
  GameAnalytics().Initialize();
  // The service can outlive this component, so the callback holds a Ref and checks it before each
  // use instead of capturing a bare pointer.
  GameAnalytics().OnRemoteConfigsUpdated = [self = engine::Ref<EventManager>(this)] {
    if (self) self->OnRemoteConfigsUpdatedEvent();
  };
  RunLog(*this, "services", "started", {{"service", "GameAnalytics"}});
  Invoke(&EventManager::GetRemoteConfigsValue, kRemoteConfigDelay);
}

// All four answers lead to the same plain start. The update callback and the delayed read are set
// up only in ManuallyInitializeGA.
void EventManager::GameAnalyticsATTListenerNotDetermined() {
  GameAnalytics().Initialize();
}
void EventManager::GameAnalyticsATTListenerRestricted() {
  GameAnalytics().Initialize();
}
void EventManager::GameAnalyticsATTListenerDenied() {
  GameAnalytics().Initialize();
}
void EventManager::GameAnalyticsATTListenerAuthorized() {
  GameAnalytics().Initialize();
}

void EventManager::OnRemoteConfigsUpdatedEvent() {
  GetWorld().GetLog().Info("ZR >> OnRemoteConfigsUpdatedEvent");
  GetRemoteConfigsValue();
}

void EventManager::CheckRemoteConfig() {
  if (GameAnalytics().IsRemoteConfigsReady()) GetRemoteConfigsValue();
}

// Trims white space and one leading plus, then demands that the rest be a complete int: " +25 "
// gives 25, "-5" gives -5, and blank text gives nothing.
std::optional<int> EventManager::ParseWholeNumber(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // std::from_chars accepts a minus sign but not a plus, so the plus is stepped over here.
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  // Rejects a partial match as well as an error: for "49.0" parsing stops at the point, short of
  // the end, and a number too large for int sets ec.
  if (ec != std::errc{} || ptr != text.data() + end) return std::nullopt;
  return value;
}

// Can run several times; each run overwrites both copies of the period. A text of "60" stores 60
// in each. The default text "49.0" is not a whole number, so without a remote value the "not
// Parse" line is logged and kRemoteFallback supplies 49.
void EventManager::GetRemoteConfigsValue() {
  std::string text = GameAnalytics().GetRemoteConfigsValueAsString(iAdTimerKey, "49.0");
  std::optional<int> parsed = ParseWholeNumber(text);
  if (!parsed) GetWorld().GetLog().Info("Remote Config not Parse.");
  int seconds = parsed.value_or(kRemoteFallback);
  Constants::AutoIadDuration = seconds;
  // A live ad manager keeps its own float copy, so changing the constant alone would not reach it.
  if (AdsManager* ads = AdsManager::Instance()) ads->AutoIadDuration = static_cast<float>(seconds);
  GetWorld().GetLog().Info("ZR >> RemoteConfigsValue: {}: {}", iAdTimerKey, seconds);
  RunLog(*this, "analytics", "remote", {{"key", iAdTimerKey}, {"text", text}, {"value", seconds}});
}

// The answer comes through a callback, so returning from here does not mean the service has
// started; OnDependencies finishes the work.
void EventManager::InitializeFirebase() {
  AppAnalytics().CheckAndFixDependencies(
      [self = engine::Ref<EventManager>(this)](kit::DependencyStatus status) {
        if (self) self->OnDependencies(status);
      });
}

// The four consent flags follow the player's answer to the consent form: granted only where
// the player agreed (or where no consent is asked for), never regardless of it.
void EventManager::OnDependencies(kit::DependencyStatus status) {
  if (status != kit::DependencyStatus::Available) {
    GetWorld().GetLog().Error("Could not resolve all Firebase dependencies: {}",
                              kit::DependencyStatusName(status));
    // FirebaseAppInstance keeps its null value on this path, and neither consent nor collection is
    // set.
    return;
  }
  FirebaseAppInstance = &AppAnalytics();
  const kit::ConsentChoice choice = GetWorld().GetSystem<kit::ConsentInformation>().Choice();
  auto state = [](bool on) { return on ? kit::ConsentState::Granted : kit::ConsentState::Denied; };
  // One answer drives three flags and the other drives one: with personalisedAds false and
  // analytics true, only AnalyticsStorage is granted. The flags are set before collection is
  // switched on, so that collection starts under the player's choice.
  AppAnalytics().SetConsent({{kit::ConsentType::AdStorage, state(choice.personalisedAds)},
                             {kit::ConsentType::AnalyticsStorage, state(choice.analytics)},
                             {kit::ConsentType::AdUserData, state(choice.personalisedAds)},
                             {kit::ConsentType::AdPersonalization, state(choice.personalisedAds)}});
  AppAnalytics().SetAnalyticsCollectionEnabled(choice.analytics);
  RunLog(*this, "services", "started",
         {{"service", "AppAnalytics"},
          {"adConsent", choice.personalisedAds},
          {"analyticsConsent", choice.analytics}});
}

// The service outlives this world: it must not keep writing to its log.
void EventManager::OnDestroy() {
  // A duplicate that is destroyed while another instance lives must leave that instance's log
  // attached; only the singleton, or the last one out, detaches it.
  if (Instance() == this || !Instance()) GameAnalytics().UseLog(nullptr);
}

}  // namespace game
