/*
 * Runs coroutines from one wait to the next. Start runs a routine up to its first wait, and Park
 * records that wait; the fixed-step, update and end-of-frame walks then resume the routines that
 * are due. Stopping a routine only marks its entry dead and drops its id. DropStopped destroys the
 * frames later, once _walking is back to 0, so a routine can stop itself or others while it runs.
 * Entries are held by pointer, so references to them survive growth of the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Waits end when the clock is within this of their end: sums of frame times in floating point
// fall a hair short of round numbers.
static constexpr double kWaitSlack = 1e-5;

// A coroutine handle does not free its frame, so frames still held are destroyed here.
RoutineScheduler::~RoutineScheduler() {
  for (auto& e : _entries) {
    if (e->handle) e->handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(const Object* owner, Routine routine, std::string name,
                                      MethodKey method) {
  if (!routine.Valid()) return {};
  if (routine.Dangles()) {
    _log.Error(
        "Routine '{}' not started: it was made by calling a lambda, whose captures are gone by "
        "its first resume; pass the lambda itself: StartRoutine(lambda, args...)",
        name);
    // None of the body has run yet, since a routine suspends when it is created; its frame goes
    // with the Routine object.
    return {};
  }
  auto entry = std::make_unique<Entry>();
  entry->id = ++_nextId;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->method = method;
  // From here the scheduler owns the frame and must destroy it.
  entry->handle = routine.Release();
  Entry& e = *entry;
  _entries.push_back(std::move(entry));
  _byId[e.id] = &e;
  RoutineHandle handle{e.id};
  ++_walking;  // the vector may grow while the routine runs; keep `e` alive until we return
  Resume(e);
  --_walking;
  // A Start made from inside a running routine leaves the cleanup to the outermost call. The
  // handle is returned even if the routine has already finished.
  if (_walking == 0) DropStopped();
  return handle;
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  // Removing the id is also what releases routines waiting for this one: IsDue looks for it in
  // _byId.
  _byId.erase(e.id);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = _byId.find(handle.id);
  if (it != _byId.end()) Finish(*it->second);
}

void RoutineScheduler::StopNamed(const Object* owner, std::string_view name) {
  // Finish does not touch _entries, so stopping entries inside this loop is fine.
  for (auto& e : _entries) {
    if (!e->dead && e->owner == owner && e->name == name) Finish(*e);
  }
}

void RoutineScheduler::StopMethod(const Object* owner, const MethodKey& method) {
  for (auto& e : _entries) {
    if (!e->dead && e->owner == owner && e->method == method) Finish(*e);
  }
}

bool RoutineScheduler::IsMethodRunning(const Object* owner, const MethodKey& method) const {
  return std::any_of(_entries.begin(), _entries.end(), [&](const std::unique_ptr<Entry>& e) {
    return !e->dead && e->owner == owner && e->method == method;
  });
}

void RoutineScheduler::StopAllOf(const Object* owner) {
  for (auto& e : _entries) {
    if (!e->dead && e->owner == owner) Finish(*e);
  }
}

void RoutineScheduler::StopWhere(const std::function<bool(const Object*)>& ownerMatches) {
  for (auto& e : _entries) {
    // Routines without an owner are skipped, so the predicate is not called with null.
    if (!e->dead && e->owner && ownerMatches(e->owner)) Finish(*e);
  }
}

void RoutineScheduler::StopAll() {
  for (auto& e : _entries) Finish(*e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return _byId.contains(handle.id);
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.dead) return;
  e.wait = {};
  e.handle.resume();
  // A finished routine stays suspended at its end instead of freeing its frame, so its promise can
  // still be read here.
  auto& promise = e.handle.promise();
  if (promise.error) {
    std::string what = "an exception of unknown type";
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
    }
    std::string type = e.owner ? e.owner->GetType().Name() : "no owner";
    _log.Error("Routine '{}' of {} stopped by an exception: {}", e.name, type, what);
    promise.error = nullptr;
    // Finished before the callback, so onThrow already sees the routine as not running.
    Finish(e);
    if (e.owner && onThrow) onThrow(*e.owner, what);
    return;
  }
  if (e.handle.done()) {
    Finish(e);
    return;
  }
  Park(e);
}

void RoutineScheduler::Park(Entry& e) {
  e.wait = std::move(e.handle.promise().wait);
  // Cleared so that a later suspension that sets no wait reads as None, not as this old request.
  e.handle.promise().wait = {};
  e.suspendedFrame = _time.FrameCount();
  e.suspendedFixedStep = _time.FixedStepCount();
  if (e.wait.kind == WaitKind::GameSeconds) e.resumeAt = _time.GameTime() + e.wait.seconds;
  if (e.wait.kind == WaitKind::RealSeconds) e.resumeAt = _time.RealTime() + e.wait.seconds;
  // A bare co_await of something else: treat as a wait for the next frame.
  if (e.wait.kind == WaitKind::None) e.wait.kind = WaitKind::NextFrame;
}

bool RoutineScheduler::IsDue(const Entry& e) const {
  bool laterFrame = _time.FrameCount() > e.suspendedFrame;
  switch (e.wait.kind) {
    case WaitKind::NextFrame:
      return laterFrame;
    case WaitKind::GameSeconds:
      // WaitSeconds{0.5} begun at 2.0 ends at 2.5, and a clock at 2.499995 already counts. Even a
      // wait of 0 seconds lasts until a later frame.
      return laterFrame && _time.GameTime() + kWaitSlack >= e.resumeAt;
    case WaitKind::RealSeconds:
      return laterFrame && _time.RealTime() + kWaitSlack >= e.resumeAt;
    case WaitKind::Until:
      // The frame test comes first, so the condition is not called in the frame where the wait
      // began.
      return laterFrame && (!e.wait.until || e.wait.until());
    case WaitKind::Routine:
      // There is no frame test: if the awaited routine ends earlier in this walk, the waiter can
      // resume in the same walk.
      return !_byId.contains(e.wait.routine);
    case WaitKind::FixedStep:
      return _time.FixedStepCount() > e.suspendedFixedStep;
    case WaitKind::EndOfFrame:
      // A walk visits each routine once, so one that asks again during the end-of-frame walk
      // waits for the next frame's.
      return true;
    case WaitKind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::ResumeDue(WaitKind kind) {
  ++_walking;
  // Routines started during this walk are appended and wait for a later one.
  size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    // Indexing stays valid because nothing is removed while _walking is above 0, even if Resume
    // appends entries.
    Entry& e = *_entries[i];
    if (e.dead) continue;
    // The update walk also serves timed, conditional and routine waits; fixed-step and
    // end-of-frame waits are left to their own walks.
    bool matches =
        e.wait.kind == kind || (kind == WaitKind::NextFrame && e.wait.kind != WaitKind::FixedStep &&
                                e.wait.kind != WaitKind::EndOfFrame);
    if (!matches) continue;
    if (!IsDue(e)) continue;
    Resume(e);
  }
  --_walking;
  DropStopped();
}

void RoutineScheduler::ResumeFixedStep() {
  ResumeDue(WaitKind::FixedStep);
}

void RoutineScheduler::ResumeUpdate() {
  ResumeDue(WaitKind::NextFrame);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeDue(WaitKind::EndOfFrame);
}

void RoutineScheduler::DropStopped() {
  if (_walking > 0) return;
  // A stable partition keeps the living in the order they were started, which is the order they
  // resume in.
  auto dead = std::stable_partition(_entries.begin(), _entries.end(),
                                    [](const std::unique_ptr<Entry>& e) { return !e->dead; });
  // Move the dead out first: destroying a frame runs its locals' destructors, which may
  // start or stop other routines.
  std::vector<std::unique_ptr<Entry>> gone(std::make_move_iterator(dead),
                                           std::make_move_iterator(_entries.end()));
  // The moved-from slots are null, so they must go before a destructor below can re-enter the
  // scheduler and walk the list.
  _entries.erase(dead, _entries.end());
  for (auto& e : gone) {
    if (e->handle) e->handle.destroy();
    e->handle = {};
  }
}

}  // namespace engine
