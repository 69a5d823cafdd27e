#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"

namespace game {

// A level goal: a shared data asset that listens to one hub event while it runs, counts what
// it hears and completes itself when its rule is met. Assets outlive scenes, so whoever starts
// one resets it first, and every kind resets itself when it completes.
class ObjectiveSO : public engine::Asset {
  SKEETER_TYPE(ObjectiveSO, engine::Asset)

 public:
  std::string Title;
  engine::Event<> OnCompleted;
  bool IsCompleted = false;
  engine::Ref<engine::Text> TextInScene;

  virtual void ResetValues() = 0;
  virtual void Subscribe() = 0;
  virtual void UnSubscribe() = 0;

  void Init() { Subscribe(); }
  void Complete();

 protected:
  // The hub this objective subscribed on, so it leaves the same one.
  engine::Ref<GameEventHandler> _hub;
  // Drops the subscription and the completion handlers, and clears the completion flag.
  void BecomeIdle();
  GameEventHandler* HubToJoin();
};

}  // namespace game
