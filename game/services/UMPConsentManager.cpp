/*
 * Drives consent as a chain of callbacks: update the information, load a form if one is needed,
 * show it, then read the resulting status. Every branch that ends the chain goes through
 * SetResult, which only stores a number; Update later raises it to the listeners. Each callback
 * holds a checked Ref, because the answer may come after the manager has gone.
 */
#include "game/services/UMPConsentManager.h"

#include "engine/core/World.h"
#include "game/core/RunLog.h"
#include "game/services/EventManager.h"

namespace game {

engine::Ref<UMPConsentManager> UMPConsentManager::Instance;
// Static, so subscriptions do not end with a manager; a listener must remove itself before it goes
// away, as SDKInitializer does in OnDisable.
UMPConsentManager::ConsentCallback UMPConsentManager::consentCallback;

SKEETER_REGISTER(UMPConsentManager) {
  t.Field("settings", &UMPConsentManager::settings);
  t.Method("GetConsent", &UMPConsentManager::GetConsent);
  t.Method("WihtdrawConsent", &UMPConsentManager::WihtdrawConsent);
}

void UMPConsentManager::Awake() {
  // The duplicate leaves before it can touch Instance or the shared consent settings.
  if (Instance && Instance.Get() != this) {
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  GetWorld().MarkPersistent(&GetGameObject());
  kit::ConsentInformation& info = Information();
  // The store file is set only if none is in use and a data directory exists; with no directory,
  // none is chosen here. This has to precede GetConsent, which Start calls.
  if (info.StoreFile().empty() && !EventManager::DataDirectory().empty()) {
    info.UseStoreFile(EventManager::DataDirectory() / kit::ConsentInformation::kStoreName);
  }
  if (settings)
    GetWorld().GetSystem<kit::ConsentForm>().privacyPolicyUrl = settings->privacyPolicyUrl;
}

void UMPConsentManager::Start() {
  GetConsent();
}

kit::ConsentInformation& UMPConsentManager::Information() const {
  return GetWorld().GetSystem<kit::ConsentInformation>();
}

kit::ConsentRequestParameters UMPConsentManager::RequestParameters() const {
  kit::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.debugSettings.geography = kit::DebugGeography::EEA;
  if (settings) parameters.debugSettings.testDeviceHashedIds = settings->testDeviceHashedIds;
  return parameters;
}

// Returns before the result is known; listeners get it through consentCallback.
void UMPConsentManager::GetConsent() {
  GetWorld().GetLog().Info("ZR >> GetConsent");
  RunLog(*this, "consent", "GetConsent");
  Information().Update(RequestParameters(),
                       [self = engine::Ref<UMPConsentManager>(this)](auto error) {
                         if (self) self->OnConsentInfoUpdated(std::move(error));
                       });
}

void UMPConsentManager::OnConsentInfoUpdated(std::optional<kit::FormError> error) {
  engine::Log& log = GetWorld().GetLog();
  log.Info("OnConsentInfoUpdated");
  if (error) {
    log.Info("ZR >> OnConsentInfoUpdated, error: {}", error->message);
    RunLog(*this, "consent", "OnConsentInfoUpdated", {{"error", error->message}});
    SetResult(0);
    return;
  }
  kit::ConsentStatus status = Information().Status();
  log.Info("ZR >> OnConsentInfoUpdated, status: {}", kit::ConsentStatusName(status));
  RunLog(*this, "consent", "OnConsentInfoUpdated", {{"status", kit::ConsentStatusName(status)}});
  // Unknown and Required still need the form; the other statuses settle the matter without one.
  if (status != kit::ConsentStatus::Unknown && status != kit::ConsentStatus::Required) {
    // Once ads may be requested, listeners get 3 whatever the exact status is; otherwise they get
    // the status's own number.
    SetResult(Information().CanRequestAds() ? 3 : static_cast<int>(status));
    return;
  }
  if (Information().IsConsentFormAvailable()) {
    LoadConsentForm();
  } else {
    // Without a form the player cannot be asked, so the flow ends as undetermined instead of
    // leaving listeners waiting.
    SetResult(0);
  }
}

void UMPConsentManager::LoadConsentForm() {
  GetWorld().GetLog().Info("ZR >> LoadConsentForm");
  RunLog(*this, "consent", "LoadConsentForm");
  GetWorld().GetSystem<kit::ConsentForm>().Load(
      [self = engine::Ref<UMPConsentManager>(this)](kit::ConsentForm* form, auto error) {
        if (self) self->OnLoadFormCallback(form, std::move(error));
      });
}

void UMPConsentManager::OnLoadFormCallback(kit::ConsentForm* form,
                                           std::optional<kit::FormError> error) {
  GetWorld().GetLog().Info("ZR >> OnLoadFormCallback");
  if (error) {
    GetWorld().GetLog().Error("{}", error->message);
    RunLog(*this, "consent", "OnLoadFormCallback", {{"error", error->message}});
    SetResult(0);
    return;
  }
  _consentForm = form;
  RunLog(*this, "consent", "OnLoadFormCallback");
  // The status is read afresh after loading, and the form is shown only if consent is still
  // required; otherwise that status is the result.
  kit::ConsentStatus status = Information().Status();
  if (status == kit::ConsentStatus::Required) {
    form->Show([self = engine::Ref<UMPConsentManager>(this)](auto dismissError) {
      if (self) self->OnFormDismissed(std::move(dismissError));
    });
    return;
  }
  SetResult(static_cast<int>(status));
}

void UMPConsentManager::OnFormDismissed(std::optional<kit::FormError> error) {
  GetWorld().GetLog().Info("ZR >> OnFormDismissed");
  if (error) {
    GetWorld().GetLog().Error("{}", error->message);
    RunLog(*this, "consent", "OnFormDismissed", {{"error", error->message}});
    SetResult(0);
    return;
  }
  RunLog(*this, "consent", "OnFormDismissed");
  // Read after the form has closed, so that the number reflects the player's answer.
  SetResult(static_cast<int>(Information().Status()));
}

// Clears the consent information but announces nothing; asking again takes a call to GetConsent.
void UMPConsentManager::WihtdrawConsent() {
  RunLog(*this, "consent", "WihtdrawConsent");
  Information().Reset();
}

// Holds one result only: a second call before the next Update replaces the first, and listeners
// hear just the later value.
void UMPConsentManager::SetResult(int value) {
  _consentValue = value;
  canInvokeCallback = true;
}

// Listeners hear the result here, on the game's own frame, never inside a service callback.
void UMPConsentManager::Update() {
  if (!canInvokeCallback) return;
  // Lowered before the listeners run, so one stored result is raised once and not on every frame.
  canInvokeCallback = false;
  if (_consentValue != -1) {
    RunLog(*this, "consent", "result", {{"status", _consentValue}});
    if (!consentCallback.Empty()) consentCallback.Raise(_consentValue);
  }
  // -1 means that nothing is pending, which is also what PendingValue reports between results.
  _consentValue = -1;
}

}  // namespace game
