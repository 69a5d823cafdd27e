#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/ServicesSettings.h"

namespace game {

// The hidden test-mode panel: unmarked buttons each enter one digit; one code typed with
// less than 3 s of real time between taps gives the level extra time, another adds coins.
// The codes and the switch that keeps the panel in the scene are deployment settings: with
// the switch off (as shipped) the panel removes itself, so no player can stumble on it.
class Unlocker : public engine::Component {
  SKEETER_TYPE(Unlocker, engine::Component)

 public:
  engine::Ref<ServicesSettings> settings;
  float timer = 0;

  void OnClickTestModeButton(int index);

  const std::string& EnteredDigits() const { return curretnString; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void TryTimeCode();
  void TryCoinsCode();
  void Mismatch(const char* code);
  void Confirm(const char* code, const char* message);

  std::string AddTime;
  std::string AddCoinsPassword;
  std::string curretnString;
};

}  // namespace game
