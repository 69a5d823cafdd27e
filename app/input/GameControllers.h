#pragma once

#include <SDL.h>

#include <vector>

namespace engine {
class Log;
}

namespace app {

// The game controllers plugged in, opened as SDL announces them (SDL's built-in mappings).
// Shared by the input mapper (buttons, sticks) and the haptics backend (rumble).
class GameControllers {
 public:
  explicit GameControllers(engine::Log& log) : _log(log) {}
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Opens and closes controllers on SDL_CONTROLLERDEVICEADDED / REMOVED.
  void Handle(const SDL_Event& event);
  const std::vector<SDL_GameController*>& Open() const { return _open; }

 private:
  engine::Log& _log;
  std::vector<SDL_GameController*> _open;
};

}  // namespace app
