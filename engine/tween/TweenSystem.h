#pragma once

#include <deque>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

// Runs the tweens of a world once per frame, after the components' Update: each advances by
// the frame's game time (or real time when asked), waits out its delay, reads its start
// value when it starts, then eases towards its end and loops. A tween whose target is
// destroyed ends quietly. Tweens made during the walk (in a tween's callback) start
// advancing the next frame; those made earlier in the frame advance in this one.
class TweenSystem : public WorldSystem {
 public:
  explicit TweenSystem(World& world) : WorldSystem(world) {}

  // The ease of new tweens; out-quad (fast start, gentle stop) unless changed.
  Ease defaultEase = Ease::OutQuad;

  // Takes a filled record (property, target, values, duration) and starts it.
  Tween Add(TweenRecord record);

  // Ends every tween on `target` (on a GameObject: also those on its components); with
  // `complete` each first jumps to its end and runs OnComplete. Returns how many ended.
  int Kill(const Object& target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object& target) const;
  int ActiveCount() const;

  void Update() override;

  // For handles.
  TweenRecord* Find(uint32_t slot, uint32_t generation);
  void End(TweenRecord& r, bool complete);

 private:
  bool Targets(const TweenRecord& r, const Object& target) const;
  // One frame of a tween; false once it has ended.
  bool Advance(TweenRecord& r, float dt);
  void StartUp(TweenRecord& r);
  void Apply(TweenRecord& r, float eased);
  float EasedAt(const TweenRecord& r, double elapsed, int loopIndex) const;
  // The eased value a tween ends on: after its last loop, or the current one if endless.
  float EasedAtEnd(const TweenRecord& r) const;
  bool TargetGone(const TweenRecord& r) const {
    return (r.hasTarget && !r.target) || (r.hasLink && !r.link);
  }
  void Free(uint32_t slot);

  std::deque<TweenRecord> _records;  // stable addresses: callbacks may add while we walk
  std::vector<uint32_t> _freeSlots;
  std::vector<uint32_t> _order;  // live slots in creation order
};

}  // namespace engine
