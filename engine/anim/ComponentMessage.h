#pragma once

#include <string>
#include <string_view>

#include "engine/core/CallArg.h"

namespace engine {

class GameObject;

// What a call by name on an object's components did.
struct MessageResult {
  int receivers = 0;  // components whose type has the method (all of them were called)
  std::string error;  // set when a receiver's method takes an argument the call cannot give
};

// Calls the method on every component of the object whose type registers it, enabled or
// not, as the engine delivers animation events and cut-scene cues.
MessageResult SendToComponents(GameObject& object, std::string_view method, const CallArg& arg);

}  // namespace engine
