/*
 * Keeps a list of calls to make at a later game time and makes those that have come due.
 * Scheduling appends an entry with an absolute due time and a rising order number, while
 * cancelling only marks an entry. RunDue picks the earliest due entry again and again, runs it,
 * and erases the marked ones at the end. A running call may therefore schedule or cancel others
 * while the loop goes on.
 */
#include "engine/core/ScheduledCalls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Game time adds up frame by frame in floating point; a call due at 1.0 must not miss the
// frame whose clock reads 0.9999999.
static constexpr double kDueSlack = 1e-5;

// A NaN due time would compare false against the clock and count as due at once, and an infinite
// one would sit in the list without coming due, so both are refused here.
bool ScheduledCalls::CheckTiming(std::string_view what, float delay, float repeatRate) const {
  if (std::isfinite(delay) && std::isfinite(repeatRate)) return true;
  _log.Error("Cannot schedule '{}': delay {} and rate {} must be finite numbers", what, delay,
             repeatRate);
  return false;
}

bool ScheduledCalls::ScheduleMethod(Object& owner, std::string_view method, float delay,
                                    float repeatRate) {
  const MethodInfo* info = owner.GetType().FindMethod(method, ArgKind::None);
  if (!info) {
    // The second lookup only words the error: a hit now means the name exists, but just in forms
    // that take an argument.
    bool takesArgument = owner.GetType().FindMethod(method) != nullptr;
    _log.Error("Cannot schedule '{}': type '{}' has no such method{}", method,
               owner.GetType().Name(), takesArgument ? " without an argument" : "");
    return false;
  }
  Object* target = &owner;
  return ScheduleMethod(
      owner, std::string(method), info->key, [info, target] { info->invoke(*target, CallArg{}); },
      delay, repeatRate);
}

bool ScheduledCalls::ScheduleMethod(const Object& owner, std::string name, const MethodKey& key,
                                    std::function<void()> call, float delay, float repeatRate) {
  if (!CheckTiming(name, delay, repeatRate)) return false;
  Call c;
  c.order = ++_nextOrder;
  c.owner = &owner;
  // The entry shares ownership of the lifeline, so RunDue can tell that the owner is gone without
  // touching the owner itself.
  c.life = owner.Life();
  c.isMethod = true;
  c.method = std::move(name);
  c.key = key;
  c.fn = std::move(call);
  c.due = _time.GameTime() + std::max(delay, 0.0f);
  c.repeat = std::max(repeatRate, 0.0f);
  _calls.push_back(std::move(c));
  return true;
}

// Leaves isMethod false, so the Cancel overloads, CancelAllOf and IsScheduled pass this entry by;
// CancelWhere and Count still see it. With a null owner there is no lifeline to check and
// CancelWhere skips it too.
void ScheduledCalls::ScheduleFunction(const Object* owner, float delay, std::function<void()> fn) {
  if (!CheckTiming("function", delay, 0)) return;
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
    // Entries made by member pointer may have no name; the empty check keeps an empty search name
    // from matching them.
    if (c.owner == owner && c.isMethod && !c.method.empty() && c.method == method) {
      c.cancelled = true;
    }
  }
}

void ScheduledCalls::Cancel(const Object* owner, const MethodKey& key) {
  for (auto& c : _calls) {
    if (c.owner == owner && c.isMethod && c.key == key) c.cancelled = true;
  }
}

void ScheduledCalls::CancelAllOf(const Object* owner) {
  for (auto& c : _calls) {
    if (c.owner == owner && c.isMethod) c.cancelled = true;
  }
}

void ScheduledCalls::CancelWhere(const std::function<bool(const Object*)>& ownerMatches) {
  // A call cancelled earlier may name an owner that is gone by now: leave it alone.
  for (auto& c : _calls) {
    if (!c.cancelled && c.owner && ownerMatches(c.owner)) c.cancelled = true;
  }
}

bool ScheduledCalls::IsScheduled(const Object* owner, std::string_view method) const {
  return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.isMethod && !c.method.empty() &&
           c.method == method;
  });
}

bool ScheduledCalls::IsScheduled(const Object* owner, const MethodKey& key) const {
  return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.isMethod && c.key == key;
  });
}

bool ScheduledCalls::IsAnyScheduled(const Object* owner) const {
  return std::any_of(_calls.begin(), _calls.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.isMethod; });
}

size_t ScheduledCalls::Count() const {
  return static_cast<size_t>(
      std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return !c.cancelled; }));
}

ScheduledCalls::Call* ScheduledCalls::NextDue(double now, uint64_t lastOrder) {
  Call* next = nullptr;
  for (auto& c : _calls) {
    // The pointer returned is good only until _calls grows. Equal due times go by order, so calls
    // due together run as they were scheduled.
    if (c.cancelled || c.order > lastOrder || c.due > now + kDueSlack) continue;
    if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
  }
  return next;
}

bool ScheduledCalls::Run(const std::function<void()>& fn, const std::string& method,
                         const Object* owner) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    _log.Error("Scheduled call '{}' threw: {}", method, e.what());
    if (owner && onThrow) onThrow(*owner, e.what());
  } catch (...) {
    _log.Error("Scheduled call '{}' threw an exception of unknown type", method);
    if (owner && onThrow) onThrow(*owner, "an exception of unknown type");
  }
  return false;
}

void ScheduledCalls::RunDue() {
  double now = _time.GameTime();
  // Calls scheduled by a call wait for the next frame; earlier due times run first, and a
  // repeating call runs as often as its rate says it should have this frame.
  uint64_t lastOrder = _nextOrder;
  for (auto& c : _calls) c.runsThisFrame = 0;
  while (Call* it = NextDue(now, lastOrder)) {
    if (it->life && !it->life->alive) {
      // Marking it is what lets the loop move on, as NextDue would otherwise return the same entry
      // forever.
      it->cancelled = true;
      continue;
    }
    // The vector may change during the call: keep what is needed.
    std::function<void()> fn = it->fn;
    std::string method = it->method.empty() ? "(function)" : it->method;
    const Object* owner = it->owner;
    uint64_t order = it->order;
    // The entry is settled before its function runs: a one-shot method no longer counts as
    // scheduled inside its own call, and a repeating one can cancel itself.
    if (it->repeat > 0) {
      it->due += it->repeat;
      if (++it->runsThisFrame >= kMaxRepeatsPerFrame && it->due <= now + kDueSlack) {
        // With a rate of 0.001, a due time of 1.0 and a clock at 1.5, 100 runs reach only 1.1, so
        // the next is set to 1.50102. The doubled slack puts it past NextDue's limit however small
        // the rate.
        it->due = now + it->repeat + 2 * kDueSlack;  // too far behind: drop the backlog
      }
    } else {
      it->cancelled = true;
    }
    if (fn && !Run(fn, method, owner)) {
      // A repeating call that threw once would throw every time: it ends here.
      for (auto& c : _calls) {
        // Looked up by order because the call may have grown the vector and left the old pointer
        // dangling.
        if (c.order == order) c.cancelled = true;
      }
    }
  }
  std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
