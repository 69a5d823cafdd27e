#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace game {

// Tells the run log (the headless runner's JSON lines, and tests) what a player would have
// noticed: `kind` names the subsystem ("mosquito", "human", ...), `name` what happened.
void RunLog(const engine::Component& from, std::string_view kind, std::string_view name,
            nlohmann::json args = nlohmann::json::object());

// A member's name for the log ("SuckingBlood"), or its number when it has none.
template <class E>
std::string EnumName(E value) {
  const std::string* name =
      DescribeEnum(static_cast<const E*>(nullptr)).NameOf(static_cast<long long>(value));
  return name ? *name : std::to_string(static_cast<long long>(value));
}

}  // namespace game
