#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/services/ServicesSettings.h"
#include "kit/consent/ConsentForm.h"
#include "kit/consent/ConsentInformation.h"

namespace game {

// Runs the consent flow at start (and again after a withdrawal) and announces its result, a
// consent status code (0 not yet determined, also for every error; 1 not required; 2
// required; 3 obtained), always on a later frame than the service's answer. The first live
// manager stays and survives scene loads; a later one destroys its own object.
class UMPConsentManager : public engine::Component {
  SKEETER_TYPE(UMPConsentManager, engine::Component)

 public:
  static engine::Ref<UMPConsentManager> Instance;
  using ConsentCallback = engine::Event<int>;
  static ConsentCallback consentCallback;

  engine::Ref<ServicesSettings> settings;

  void GetConsent();
  void WihtdrawConsent();

  int PendingValue() const { return _consentValue; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnConsentInfoUpdated(std::optional<kit::FormError> error);
  void LoadConsentForm();
  void OnLoadFormCallback(kit::ConsentForm* form, std::optional<kit::FormError> error);
  void OnFormDismissed(std::optional<kit::FormError> error);
  void SetResult(int value);
  kit::ConsentInformation& Information() const;
  kit::ConsentRequestParameters RequestParameters() const;

  kit::ConsentForm* _consentForm = nullptr;
  bool canInvokeCallback = false;
  int _consentValue = -1;
};

}  // namespace game
