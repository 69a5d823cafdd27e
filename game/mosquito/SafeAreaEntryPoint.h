#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MosquitoInputController;

// A trigger volume at the mouth of a safe area: the mosquito flying into it enters the area,
// leaves it, or (with both flags) enters and leaves at once. Leaving the volume does nothing.
class SafeAreaEntryPoint : public engine::Component {
  SKEETER_TYPE(SafeAreaEntryPoint, engine::Component)

 public:
  bool EntryTrigger = false;
  bool ExitTrigger = false;
  engine::Ref<MosquitoInputController> mosquitoAnimal;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void MosquitoEnteredSafeArea();
  void MosquitoExitedSafeArea();
};

}  // namespace game
