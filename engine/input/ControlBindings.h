#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/input/ControlBinding.h"

namespace engine {

// What the player presses for each named control of the InputSystem, as the app's active
// bindings say, so that game texts can name it ("Hold Space"). The app fills it at start-up
// (a remapped key shows); in a world nobody filled, every lookup finds nothing.
class ControlBindings : public WorldSystem {
 public:
  explicit ControlBindings(World& world) : WorldSystem(world) {}

  void Set(std::string_view control, ControlBinding binding) {
    _bindings.insert_or_assign(std::string(control), std::move(binding));
    ++_revision;
  }
  // Null for a control nobody described.
  const ControlBinding* Find(std::string_view control) const {
    auto it = _bindings.find(control);
    return it == _bindings.end() ? nullptr : &it->second;
  }
  // Grows with every Set, so labels that name keys can tell when to look again.
  unsigned Revision() const { return _revision; }

 private:
  std::map<std::string, ControlBinding, std::less<>> _bindings;
  unsigned _revision = 0;
};

}  // namespace engine
