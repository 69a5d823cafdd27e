#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MethodKey.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Log;
class Time;

// Runs the timed routines of one world. Routines belong to an owner (a component); the
// world stops them when the owner is deactivated or destroyed.
class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, Log& log) : _time(time), _log(log) {}

  // Told when a routine throws (after it is stopped and the error logged), with its owner;
  // the world switches that component off.
  std::function<void(const Object& owner, std::string_view error)> onThrow;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. The owner's identity tags it for stopping, and so
  // do its name and the member function it came from, when given. A routine made by calling
  // a lambda that does not travel with it is refused (see Routine::Dangles).
  RoutineHandle Start(const Object* owner, Routine routine, std::string name = {},
                      MethodKey method = {});
  void Stop(RoutineHandle handle);
  void StopNamed(const Object* owner, std::string_view name);
  void StopMethod(const Object* owner, const MethodKey& method);
  bool IsMethodRunning(const Object* owner, const MethodKey& method) const;
  void StopAllOf(const Object* owner);
  void StopAll();
  void StopWhere(const std::function<bool(const Object*)>& ownerMatches);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return _byId.size(); }

  // The world calls these at its phases.
  void ResumeFixedStep();
  void ResumeUpdate();
  void ResumeEndOfFrame();
  // Frees the frames of stopped routines; a no-op while a routine is being resumed.
  void DropStopped();

 private:
  struct Entry {
    uint64_t id = 0;
    const Object* owner = nullptr;
    std::string name;
    MethodKey method;
    Routine::Handle handle;
    WaitRequest wait;
    int64_t suspendedFrame = 0;
    int64_t suspendedFixedStep = 0;
    double resumeAt = 0;
    bool dead = false;
  };

  void Resume(Entry& e);
  void Park(Entry& e);
  void Finish(Entry& e);
  bool IsDue(const Entry& e) const;
  void ResumeDue(WaitKind kind);

  const Time& _time;
  Log& _log;
  std::vector<std::unique_ptr<Entry>> _entries;
  std::unordered_map<uint64_t, Entry*> _byId;
  uint64_t _nextId = 0;
  int _walking = 0;
};

}  // namespace engine
