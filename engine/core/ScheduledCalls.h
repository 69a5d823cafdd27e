#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MethodKey.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Log;
class Time;

// Calls scheduled after a delay in game time: a component's methods (Invoke, by registered
// name or by member pointer) and engine-side functions. A call whose owner has been destroyed
// never runs. A repeating call that fell behind (a fast rate, a hitch) catches up within the
// frame, up to kMaxRepeatsPerFrame runs; a backlog beyond that is dropped.
class ScheduledCalls {
 public:
  static constexpr int kMaxRepeatsPerFrame = 100;

  ScheduledCalls(const Time& time, Log& log) : _time(time), _log(log) {}

  // Told when a call throws (after the error is logged), with the call's owner; the world
  // switches that component off.
  std::function<void(const Object& owner, std::string_view error)> onThrow;

  // False (and an error naming the type and method) when the owner has no such method that
  // takes no argument, or the delay or rate is not a finite number.
  bool ScheduleMethod(Object& owner, std::string_view method, float delay, float repeatRate = 0);
  // A method named by member pointer: `name` (its registered name, may be empty) lets calls
  // by name see it, `key` lets calls by member pointer cancel it.
  bool ScheduleMethod(const Object& owner, std::string name, const MethodKey& key,
                      std::function<void()> call, float delay, float repeatRate = 0);
  void ScheduleFunction(const Object* owner, float delay, std::function<void()> fn);

  void Cancel(const Object* owner, std::string_view method);
  void Cancel(const Object* owner, const MethodKey& key);
  void CancelAllOf(const Object* owner);
  void CancelWhere(const std::function<bool(const Object*)>& ownerMatches);
  bool IsScheduled(const Object* owner, std::string_view method) const;
  bool IsScheduled(const Object* owner, const MethodKey& key) const;
  bool IsAnyScheduled(const Object* owner) const;
  size_t Count() const;

  // Runs every call that is due; the world calls this once a frame.
  void RunDue();

 private:
  struct Call {
    uint64_t order = 0;
    const Object* owner = nullptr;
    std::shared_ptr<const Lifeline> life;
    bool isMethod = false;  // an Invoke, as opposed to an engine-side function
    std::string method;
    MethodKey key;
    std::function<void()> fn;
    double due = 0;
    float repeat = 0;
    int runsThisFrame = 0;
    bool cancelled = false;
  };

  bool CheckTiming(std::string_view what, float delay, float repeatRate) const;
  // False when the call threw (logged, and the owner told through onThrow).
  bool Run(const std::function<void()>& fn, const std::string& method, const Object* owner);
  Call* NextDue(double now, uint64_t lastOrder);

  const Time& _time;
  Log& _log;
  std::vector<Call> _calls;
  uint64_t _nextOrder = 0;
};

}  // namespace engine
