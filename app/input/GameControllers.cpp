/*
 * Keeps the list of open SDL controllers in step with plug and unplug events, and closes whatever
 * is still open on destruction.
 */
#include "app/input/GameControllers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace app {

GameControllers::~GameControllers() {
  for (SDL_GameController* c : _open) SDL_GameControllerClose(c);
}

void GameControllers::Handle(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which);
    if (!c) {
      _log.Warning("Game controller {} not opened: {}", event.cdevice.which, SDL_GetError());
      return;
    }
    // SDL returns the same pointer for a device that is already open, so this keeps the list free
    // of duplicates.
    if (std::find(_open.begin(), _open.end(), c) == _open.end()) {
      _open.push_back(c);
      _log.Info("Game controller connected: {}", SDL_GameControllerName(c));
    }
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Here `which` is an instance id, while for an added device it is a device index.
    SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
    auto it = std::find(_open.begin(), _open.end(), c);
    if (c && it != _open.end()) {
      _log.Info("Game controller disconnected: {}", SDL_GameControllerName(c));
      SDL_GameControllerClose(c);
      _open.erase(it);
    }
  }
}

}  // namespace app
