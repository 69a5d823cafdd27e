#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GenericSingleton.h"

namespace game {

class SplashManager;

// Waits for the consent result, then starts the outside services one after another with
// their pauses (game analytics, advertising, app analytics, attribution) and loads the main
// menu. Whatever the result, the services start.
class SDKInitializer : public GenericSingleton<SDKInitializer> {
  SKEETER_TYPE(SDKInitializer, GenericSingleton<SDKInitializer>)

 public:
  engine::Ref<SplashManager> Splash;

  void UMPConsentManager_consentCallback(int consentStatus);
  void ManuallyInitializeSDKs();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine InitializeSDKs();
  bool _listening = false;
};

}  // namespace game
