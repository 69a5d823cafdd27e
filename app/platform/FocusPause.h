#pragma once

namespace engine {
class World;
}

namespace app {

class InputMapper;

// While the window is not focused the game holds: time scale 0, sound paused and muted, and
// every held control let go. The time scale and volume the game had are put back on return;
// a level in play opens its pause panel first, so it waits for the player to resume.
class FocusPause {
 public:
  FocusPause(engine::World& world, InputMapper& input, bool enabled)
      : _world(world), _input(input), _enabled(enabled) {}

  void Apply(bool focused);
  bool Paused() const { return _paused; }

 private:
  engine::World& _world;
  InputMapper& _input;
  bool _enabled;
  bool _paused = false;
  float _savedTimeScale = 1;
};

}  // namespace app
