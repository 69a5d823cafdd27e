#pragma once

#include <deque>

typedef struct __GLsync* GLsync;

namespace app {

// Keeps the GPU at most a few frames behind. A swap under the offscreen driver does not wait
// for anything, so without this a software rasteriser queues frames (and their memory)
// without bound.
class FrameFences {
 public:
  explicit FrameFences(int maxInFlight = 2) : _maxInFlight(maxInFlight) {}
  ~FrameFences();
  FrameFences(const FrameFences&) = delete;
  FrameFences& operator=(const FrameFences&) = delete;

  // After a frame's commands are issued: marks its end, then waits while too many are queued.
  void FrameIssued();
  int InFlight() const { return int(_fences.size()); }
  // Drops the fences; call while their context is still current.
  void Clear();

 private:
  void WaitOldest();

  int _maxInFlight;
  std::deque<GLsync> _fences;
};

}  // namespace app
