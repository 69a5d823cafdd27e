#include "engine/core/ScheduledCalls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Game time adds up frame by frame in floating point; a call due at 1.0 must not miss the
// frame whose clock reads 0.9999999.
static constexpr double kDueSlack = 1e-5;

bool ScheduledCalls::ScheduleMethod(Object& owner, std::string_view method, float delay,
                                    float repeatRate) {
  const MethodInfo* info = owner.GetType().FindMethod(method);
  if (!info) {
    _log.Error("Cannot schedule '{}': type '{}' has no such method", method, owner.GetType().Name());
    return false;
  }
  Call c;
  c.order = ++_nextOrder;
  c.owner = &owner;
  c.life = owner.Life();
  c.method = std::string(method);
  c.info = info;
  c.due = _time.GameTime() + std::max(delay, 0.0f);
  c.repeat = std::max(repeatRate, 0.0f);
  _calls.push_back(std::move(c));
  return true;
}

void ScheduledCalls::ScheduleFunction(const Object* owner, float delay, std::function<void()> fn) {
  Call c;
  c.order = ++_nextOrder;
  c.owner = owner;
  if (owner) c.life = owner->Life();
  c.fn = std::move(fn);
  c.due = _time.GameTime() + std::max(delay, 0.0f);
  _calls.push_back(std::move(c));
}

void ScheduledCalls::Cancel(const Object* owner, std::string_view method) {
  for (auto& c : _calls) {
    if (c.owner == owner && c.info && c.method == method) c.cancelled = true;
  }
}

void ScheduledCalls::CancelAllOf(const Object* owner) {
  for (auto& c : _calls) {
    if (c.owner == owner && c.info) c.cancelled = true;
  }
}

void ScheduledCalls::CancelWhere(const std::function<bool(const Object*)>& ownerMatches) {
  for (auto& c : _calls) {
    if (c.owner && ownerMatches(c.owner)) c.cancelled = true;
  }
}

bool ScheduledCalls::IsScheduled(const Object* owner, std::string_view method) const {
  return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.info && c.method == method;
  });
}

bool ScheduledCalls::IsAnyScheduled(const Object* owner) const {
  return std::any_of(_calls.begin(), _calls.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.info; });
}

size_t ScheduledCalls::Count() const {
  return static_cast<size_t>(
      std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return !c.cancelled; }));
}

void ScheduledCalls::RunDue() {
  double now = _time.GameTime();
  // Collect first: a call may schedule or cancel others. Earlier due times run first.
  std::vector<std::pair<double, uint64_t>> due;
  for (auto& c : _calls) {
    if (!c.cancelled && c.due <= now + kDueSlack) due.emplace_back(c.due, c.order);
  }
  if (due.empty()) return;
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    uint64_t order = entry.second;
    auto it = std::find_if(_calls.begin(), _calls.end(),
                           [order](const Call& c) { return c.order == order; });
    if (it == _calls.end() || it->cancelled) continue;
    if (it->life && !it->life->alive) {
      it->cancelled = true;
      continue;
    }
    Call call = *it;  // the vector may change during the call
    if (call.repeat > 0) {
      it->due += call.repeat;
    } else {
      it->cancelled = true;
    }
    if (call.info) {
      call.info->invoke(*const_cast<Object*>(call.owner), CallArg{});
    } else if (call.fn) {
      call.fn();
    }
  }
  std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
