#pragma once

#include "engine/core/Component.h"

namespace game {

// The mosquito's blood sucking. For now only the leaving that the level manager asks for.
class MosquitoBloodSuckingController : public engine::Component {
  SKEETER_TYPE(MosquitoBloodSuckingController, engine::Component)

 public:
  // Leaves the human it sits on; without one, nothing to leave.
  void ExitFromSuckingBlood();

  int ExitRequests() const { return _exitRequests; }

 private:
  int _exitRequests = 0;
};

}  // namespace game
