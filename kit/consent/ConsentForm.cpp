/*
 * Runs a consent dialog of two pages and stores the player's answer. Load only notes a request,
 * which a later Update answers; Show opens the main page, whose buttons either answer at once or
 * lead to the page of single options. ShowPage is the one place that swaps pages: it replaces the
 * card under a canvas that is kept, and hides that canvas at the end. Each answer goes through
 * Answer, which records it, closes the form and calls the callback given to Show.
 */
#include "kit/consent/ConsentForm.h"

#include "engine/automation/RecorderSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/overlay/Overlay.h"

namespace kit {

namespace {

using engine::TextAnchor;
using engine::Vec2;

const engine::Color kBackdrop{0.02f, 0.02f, 0.05f, 0.72f};
const engine::Color kCard{0.12f, 0.14f, 0.2f, 1};
const engine::Color kAccept{0.16f, 0.55f, 0.3f, 1};
const engine::Color kReject{0.35f, 0.37f, 0.42f, 1};
const engine::Color kManage{0.2f, 0.38f, 0.66f, 1};
const engine::Color kMuted{0.78f, 0.8f, 0.86f, 1};
constexpr Vec2 kButton{250, 64};

const char* kBody =
    "We and our partners use data from this device to show you ads, to measure them and to "
    "make the game better. You can accept, reject, or choose what to allow. You can change "
    "your answer at any time from Settings in the main menu.";

const char* OnOff(bool on) {
  return on ? "On" : "Off";
}

}  // namespace

void ConsentForm::Load(std::function<void(ConsentForm*, std::optional<FormError>)> done) {
  _loading = std::move(done);
  // The exchange uses up the planned failure, so it affects one load only. The outcome is settled
  // here, though the callback hears of it in Update.
  _loadError = std::exchange(failNextLoad, std::nullopt);
  if (!_loadError && !GetWorld().GetSystem<ConsentInformation>().IsConsentFormAvailable()) {
    _loadError = FormError{1, "No consent form is available."};
  }
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> dismissed) {
  // A planned failure is also used up by one call, but its callback runs right here, before Show
  // returns, and no page opens.
  if (auto error = std::exchange(failNextShow, std::nullopt)) {
    if (dismissed) dismissed(error);
    return;
  }
  _dismissed = std::move(dismissed);
  // Each showing starts from the default choices, not from what was toggled last time.
  _draft = {};
  ShowPage(Page::Main);
}

void ConsentForm::Update() {
  if (_loading) {
    // Moved out and cleared before the call, so a callback that calls Load again does not have its
    // new request wiped.
    auto done = std::move(_loading);
    _loading = nullptr;
    auto error = std::exchange(_loadError, std::nullopt);
    done(error ? nullptr : this, error);
  }
  if (IsShowing()) _focus.Poll(GetWorld().GetSystem<engine::InputSystem>());
}

engine::Button* ConsentForm::ButtonNamed(const std::string& name) const {
  // Only the current card is searched, so a button of the other page is not found.
  if (!_card) return nullptr;
  for (auto* b : _card->GetComponentsInChildren<engine::Button>()) {
    if (b->GetGameObject().Name() == name) return b;
  }
  return nullptr;
}

void ConsentForm::Build() {
  engine::World& world = GetWorld();
  if (_root) world.Destroy(_root.Get());
  engine::GameObject* root = overlay::MakeCanvas(world, "ConsentForm", kSortingOrder);
  // The backdrop catches every pointer, so nothing under the form can be pressed.
  overlay::MakePanel(*root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, kBackdrop);
  _root = root;
}

void ConsentForm::ShowPage(Page page) {
  // The canvas is built on first use and later only switched on and off; the card is made anew for
  // each page.
  if (!_root) Build();
  if (_card) GetWorld().Destroy(_card.Get());
  _page = page;
  _root->SetActive(page != Page::Hidden);
  if (page == Page::Hidden) {
    // The focus list holds buttons of the card just destroyed.
    _focus.Clear();
    _card = nullptr;
    return;
  }
  engine::Image* card =
      overlay::MakePanel(*_root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 540}, kCard);
  _card = &card->GetGameObject();
  if (page == Page::Main) {
    BuildMain(*_card);
  } else {
    BuildManage(*_card);
  }
  Publish("form", {{"page", page == Page::Main ? "main" : "manage"}});
}

void ConsentForm::BuildMain(engine::GameObject& card) {
  overlay::MakeLabel(card, "Title", "Skeeter values your privacy", 36, TextAnchor::MiddleCenter,
                     {800, 60}, {0, 210});
  overlay::MakeLabel(card, "Body", kBody, 24, TextAnchor::UpperLeft, {780, 170}, {0, 90}, kMuted);
  overlay::MakeLabel(card, "Policy", "Privacy policy: " + privacyPolicyUrl, 20,
                     TextAnchor::MiddleCenter, {800, 30}, {0, -30}, kMuted);
  // Three buttons 250 wide at steps of 270 leave gaps of 20 and take up 790 of the card's 860.
  auto* accept = overlay::MakeButton(card, "Accept", "Accept all", kButton, {-270, -120}, kAccept);
  auto* reject = overlay::MakeButton(card, "Reject", "Reject all", kButton, {0, -120}, kReject);
  auto* manage =
      overlay::MakeButton(card, "Manage", "Manage options", kButton, {270, -120}, kManage);
  overlay::MakeLabel(card, "Hint", "Arrow keys or d-pad to choose, Enter or (A) to confirm", 18,
                     TextAnchor::MiddleCenter, {800, 30}, {0, -220}, kMuted);
  // Both full answers bypass the draft; only the manage page sends it.
  accept->onClick.AddListener([this] { Answer({true, true}); });
  reject->onClick.AddListener([this] { Answer({false, false}); });
  manage->onClick.AddListener([this] { ShowPage(Page::Manage); });
  // Listed from left to right, as they stand on the card.
  _focus.Set({accept, reject, manage});
}

void ConsentForm::BuildManage(engine::GameObject& card) {
  overlay::MakeLabel(card, "Title", "Choose what to allow", 36, TextAnchor::MiddleCenter, {800, 60},
                     {0, 210});
  overlay::MakeLabel(card, "Body",
                     "Personalised ads use what this device tells us to pick ads for you. "
                     "Analytics count how the game is played, to make it better.",
                     22, TextAnchor::UpperLeft, {780, 110}, {0, 120}, kMuted);
  // The object names given here must match those passed to Toggle, which finds the button by name
  // to rewrite its label.
  auto* ads = overlay::MakeButton(card, "PersonalisedAds",
                                  std::string("Personalised ads: ") + OnOff(_draft.personalisedAds),
                                  {420, 60}, {0, 20}, kReject);
  auto* analytics =
      overlay::MakeButton(card, "Analytics", std::string("Analytics: ") + OnOff(_draft.analytics),
                          {420, 60}, {0, -60}, kReject);
  auto* confirm =
      overlay::MakeButton(card, "Confirm", "Confirm choices", {420, 64}, {0, -160}, kAccept);
  ads->onClick.AddListener(
      [this] { Toggle(&ConsentChoice::personalisedAds, "PersonalisedAds", "Personalised ads: "); });
  analytics->onClick.AddListener(
      [this] { Toggle(&ConsentChoice::analytics, "Analytics", "Analytics: "); });
  confirm->onClick.AddListener([this] { Answer(_draft); });
  _focus.Set({ads, analytics, confirm});
}

// The member pointer lets one function serve both options. The label is changed in place, so the
// card and its focus list stay: an analytics choice of false turns true and its text becomes
// "Analytics: On".
void ConsentForm::Toggle(bool ConsentChoice::*which, const char* button, const char* label) {
  _draft.*which = !(_draft.*which);
  if (engine::Button* b = ButtonNamed(button)) {
    if (auto* text = b->GetGameObject().GetComponentInChildren<engine::Text>()) {
      text->text = std::string(label) + OnOff(_draft.*which);
    }
  }
  Publish("toggle", {{"option", button}, {"on", _draft.*which}});
}

void ConsentForm::Answer(const ConsentChoice& choice) {
  // Recorded first, so whoever gets the event or the callback can already read the stored choice.
  GetWorld().GetSystem<ConsentInformation>().Record(choice);
  Publish("answered",
          {{"personalisedAds", choice.personalisedAds}, {"analytics", choice.analytics}});
  // Hidden before the callback runs; the other way round, a form shown again from the callback
  // would be closed at once.
  ShowPage(Page::Hidden);
  // Taken into a local first, so the callback may call Show and set a new one. An empty callback
  // is skipped.
  if (auto dismissed = std::move(_dismissed)) dismissed(std::nullopt);
}

void ConsentForm::Publish(const char* name, nlohmann::json args) {
  GetWorld().GetSystem<engine::RecorderSystem>().Publish("consent", name, std::move(args));
}

}  // namespace kit
