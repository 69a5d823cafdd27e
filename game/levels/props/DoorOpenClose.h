#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/levels/props/DoorProperties.h"

namespace game {

// A doorway: its leaves swing open or shut together, over a second or at once.
class DoorOpenClose : public engine::Component {
  SKEETER_TYPE(DoorOpenClose, engine::Component)

 public:
  static constexpr float kSwingSeconds = 1;

  std::vector<DoorProperties> DoorsToOpenClose;

  void OpenDoor(bool open);
  void OpenDoor(bool open, bool withoutTween);
  void OpenDoorTest() { OpenDoor(true); }

  // The way it was last sent (none before the first call).
  std::optional<bool> IsOpen() const { return _open; }

 private:
  void LogChange(bool open, bool withoutTween);

  std::optional<bool> _open;
};

}  // namespace game
