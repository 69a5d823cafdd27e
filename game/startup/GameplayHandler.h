#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The gameplay scene's start: the first time ever, the intro cut-scene plays before the level
// starts (the intro starts it); every later entry starts the level at once. The latest
// handler registers itself.
class GameplayHandler : public engine::Component {
  SKEETER_TYPE(GameplayHandler, engine::Component)

 public:
  static engine::Ref<GameplayHandler> Instance;
  static constexpr const char* kIntroResource = "Prefabs/IntroCutScene";

  // Loads the template at the resource path and instantiates it.
  engine::Routine LoadAsync(std::string resourcePath);

 protected:
  void Awake() override { Instance = this; }
  void Start() override;

 private:
  void StartLevel();

  bool isLoading = false;
};

}  // namespace game
