#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/house/BoxHouse.h"
#include "engine/physics/PhysicsScene.h"

namespace bench {

// What the humans did over the counted frames.
struct SightCounts {
  long overlaps = 0;
  long overlapHits = 0;
  long rays = 0;
  long framesSeen = 0;
  long paths = 0;
};

// The humans' sight workload in the benchmark house, frame by frame, as the peer engine's
// version does it: per human a 12 m view sphere against the target's layer, a height and view
// cone test, a ray against the obstacles, patience, then a walk along a navigation path with
// a capsule body moved by a character move (gravity, collide and slide); one physics step a
// frame. Frame f places the target at its frame-f point first.
class SightWorkload {
 public:
  // The corners from one floor point to another, starting where the human stands.
  using PathFinder = std::function<std::vector<engine::Vec3>(engine::Vec3, engine::Vec3)>;

  static constexpr int kFirstCountedFrame = 60;
  static constexpr int kFrameCount = 660;

  SightWorkload(const BoxHouse& house, PathFinder paths, int humans, engine::Log& log);

  // Frame f in 0..kFrameCount-1, in order; counting starts at kFirstCountedFrame.
  void PlaceTarget(int frame);
  void RunHumansAndStep();
  const SightCounts& Counts() const { return _counts; }
  bool Ready() const { return _ready; }

 private:
  struct Human {
    engine::ColliderId body;
    std::vector<engine::Vec3> spots;
    size_t spot = 1;
    std::vector<engine::Vec3> path;
    size_t corner = 1;
    engine::Vec3 velocity{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, -1.0f};  // the way it last walked
    float patience = 0;
  };

  void See(Human& human, engine::Vec3 feet);
  void Walk(Human& human, engine::Vec3 feet);
  void Repath(Human& human, engine::Vec3 feet);

  const BoxHouse& _house;
  PathFinder _paths;
  engine::PhysicsScene _scene;
  engine::ColliderId _target;
  std::vector<Human> _humans;
  SightCounts _counts;
  bool _counting = false;
  bool _ready = false;
};

// The peer's counts over its 600 timed frames for 3, 30 and 100 humans; zero otherwise.
SightCounts PeerSightCounts(int humans);

// Empty when every count is within 1% of the peer's and the overlaps and path calls are
// exact; else what is off.
std::string PeerCountProblem(const SightCounts& got, int humans);

}  // namespace bench
