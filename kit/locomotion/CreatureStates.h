#pragma once

namespace kit {

// The numbers of the controller's states and modes. They are what ActivateState and
// ActivateMode take and what the animator's "State" and "Mode" parameters show.
struct CreatureStates {
  // Hovering in place, not yet flying; movement input starts flight.
  static constexpr int Idle = 0;
  // Sitting on a surface; movement input takes off again.
  static constexpr int Landed = 2;
  static constexpr int Fly = 6;

  static bool IsKnown(int state) { return state == Idle || state == Landed || state == Fly; }
};

struct CreatureModes {
  static constexpr int None = 0;
  // A short stagger when struck: control is lost and the creature is knocked back.
  static constexpr int HitReaction = 3001;

  static bool IsKnown(int mode) { return mode == HitReaction; }
};

}  // namespace kit
