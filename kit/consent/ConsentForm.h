#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "kit/consent/ConsentInformation.h"
#include "kit/overlay/FocusRing.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kit {

// The consent form, drawn in the game over everything else: a first page with "Accept all",
// "Reject all" and "Manage options", and a second with a switch for personalised ads and
// one for analytics and "Confirm choices". Mouse, touch, keyboard and pad all work (see
// overlay::FocusRing). The answer goes to ConsentInformation; then the form closes and the
// dismissal callback runs.
class ConsentForm : public engine::WorldSystem {
 public:
  static constexpr int kSortingOrder = 31000;  // over the game and the toast

  enum class Page { Hidden, Main, Manage };

  explicit ConsentForm(engine::World& world) : WorldSystem(world) {}

  // The address shown on the form.
  std::string privacyPolicyUrl;

  // Answers on a later frame with this form, or an error when no form is available.
  void Load(std::function<void(ConsentForm*, std::optional<FormError>)> done);
  void Show(std::function<void(std::optional<FormError>)> dismissed);

  Page CurrentPage() const { return _page; }
  bool IsShowing() const { return _page != Page::Hidden; }
  // A button of the shown page by its label's object name ("Accept", "Reject", "Manage",
  // "PersonalisedAds", "Analytics", "Confirm"); null when not shown.
  engine::Button* ButtonNamed(const std::string& name) const;
  const overlay::FocusRing& Focus() const { return _focus; }

  // For tests and fault drills.
  std::optional<FormError> failNextLoad;
  std::optional<FormError> failNextShow;

  void Update() override;

 private:
  void Build();
  void ShowPage(Page page);
  void BuildMain(engine::GameObject& card);
  void BuildManage(engine::GameObject& card);
  void Answer(const ConsentChoice& choice);
  void Toggle(bool ConsentChoice::*which, const char* button, const char* label);
  void Publish(const char* name, nlohmann::json args);

  engine::Ref<engine::GameObject> _root;
  engine::Ref<engine::GameObject> _card;
  Page _page = Page::Hidden;
  overlay::FocusRing _focus;
  ConsentChoice _draft;
  std::function<void(ConsentForm*, std::optional<FormError>)> _loading;
  std::optional<FormError> _loadError;
  std::function<void(std::optional<FormError>)> _dismissed;
};

}  // namespace kit
