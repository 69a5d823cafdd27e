#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Log;
class Time;

// Calls scheduled after a delay in game time: registered methods by name (a component's
// Invoke) and engine-side functions. A call whose owner has been destroyed never runs.
class ScheduledCalls {
 public:
  ScheduledCalls(const Time& time, Log& log) : _time(time), _log(log) {}

  // False (and an error naming the type and method) when the owner has no such method.
  bool ScheduleMethod(Object& owner, std::string_view method, float delay, float repeatRate = 0);
  void ScheduleFunction(const Object* owner, float delay, std::function<void()> fn);

  void Cancel(const Object* owner, std::string_view method);
  void CancelAllOf(const Object* owner);
  void CancelWhere(const std::function<bool(const Object*)>& ownerMatches);
  bool IsScheduled(const Object* owner, std::string_view method) const;
  bool IsAnyScheduled(const Object* owner) const;
  size_t Count() const;

  // Runs every call that is due; the world calls this once a frame.
  void RunDue();

 private:
  struct Call {
    uint64_t order = 0;
    const Object* owner = nullptr;
    std::shared_ptr<const Lifeline> life;
    std::string method;
    const MethodInfo* info = nullptr;
    std::function<void()> fn;
    double due = 0;
    float repeat = 0;
    bool cancelled = false;
  };

  const Time& _time;
  Log& _log;
  std::vector<Call> _calls;
  uint64_t _nextOrder = 0;
};

}  // namespace engine
