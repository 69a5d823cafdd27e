/*
 * Turns a consent result, or a manual call, into one timed start sequence run as a coroutine. With
 * the pauses added up, game analytics is asked to start at 0.5 s, ads at 2.5 s, app analytics at
 * 3.5 s and attribution at 4.5 s, followed at once by the splash manager's StartMainMenu.
 */
#include "game/services/SDKInitializer.h"

#include "engine/core/World.h"
#include "game/core/RunLog.h"
#include "game/services/AdsManager.h"
#include "game/services/EventManager.h"
#include "game/services/SolarInitializer.h"
#include "game/services/UMPConsentManager.h"
#include "game/startup/SplashManager.h"

namespace game {

SKEETER_REGISTER(SDKInitializer) {
  GenericSingleton<SDKInitializer>::Describe(t);
  t.Field("Splash", &SDKInitializer::Splash);
  t.Method("ManuallyInitializeSDKs", &SDKInitializer::ManuallyInitializeSDKs);
}

void SDKInitializer::Start() {
  UMPConsentManager::consentCallback.Add(this, &SDKInitializer::UMPConsentManager_consentCallback);
  _listening = true;
}

void SDKInitializer::OnDisable() {
  // OnDisable can come before Start has subscribed, and then there is nothing to remove.
  if (!_listening) return;
  UMPConsentManager::consentCallback.Remove(this,
                                            &SDKInitializer::UMPConsentManager_consentCallback);
  _listening = false;
}

void SDKInitializer::UMPConsentManager_consentCallback(int consentStatus) {
  GetWorld().GetLog().Info("Consent Status {}", consentStatus);
  StartRoutine(&SDKInitializer::InitializeSDKs);
}

// Runs the same sequence without waiting for a consent result.
void SDKInitializer::ManuallyInitializeSDKs() {
  StartRoutine(&SDKInitializer::InitializeSDKs);
}

// Each service is logged as it is asked to start, so a run shows the order and the pauses.
engine::Routine SDKInitializer::InitializeSDKs() {
  co_await engine::WaitSeconds{0.5};
  RunLog(*this, "services", "start", {{"service", "GameAnalytics"}});
  // Singletons are looked up after each pause, not before, since a scene change may have removed
  // them; a missing one is skipped and the sequence goes on.
  if (EventManager* events = EventManager::Instance()) events->ManuallyInitializeGA();
  co_await engine::WaitSeconds{2};
  RunLog(*this, "services", "start", {{"service", "Ads"}});
  if (AdsManager* ads = AdsManager::Instance()) ads->InitializeAdmob();
  co_await engine::WaitSeconds{1};
  RunLog(*this, "services", "start", {{"service", "AppAnalytics"}});
  if (EventManager* events = EventManager::Instance()) events->InitializeFirebase();
  co_await engine::WaitSeconds{1};
  RunLog(*this, "services", "start", {{"service", "Attribution"}});
  if (SolarInitializer* solar = SolarInitializer::Instance()) solar->InitSolarSDK();
  // Does not wait for the services to report back; their answers arrive later through their own
  // callbacks.
  if (SplashManager* splash = Splash.Get()) splash->StartMainMenu();
}

}  // namespace game
