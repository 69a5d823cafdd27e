/*
 * Connects a component to its object, its world, and the world's routines and delayed calls.
 * Nothing scheduled is stored in the component: the world holds it, with this component as owner.
 * Text names are looked up in the type's registered methods, while member pointers arrive as a
 * MethodKey, and both kinds of start end in the same world calls. Access to the world goes through
 * _gameObject, which is null during construction, so a derived constructor must not use these
 * methods.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(Component) {}

Transform& Component::GetTransform() const {
  return _gameObject->GetTransform();
}

World& Component::GetWorld() const {
  return _gameObject->GetWorld();
}

const std::string& Component::Name() const {
  return _gameObject->Name();
}

bool Component::CompareTag(std::string_view tag) const {
  return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // The flag is already changed here, so whatever the world runs in response reads the new state.
  // Setting the same value again never gets this far.
  GetWorld().OnEnabledChanged(*this);
}

// Needs the component's own switch, an active object, and that the current sweep is not freeing
// it. Being queued for destruction does not make this false by itself.
bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject->ActiveInHierarchy() && !_leaving;
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return StartOwned(std::move(routine), std::move(name), {});
}

// The shared last step of the routine starts. Only the object's activity is tested, so a disabled
// component on an active object can still start one. On refusal the routine passed in is dropped
// and the caller gets a default handle.
RoutineHandle Component::StartOwned(Routine routine, std::string name, const MethodKey& key) {
  if (!_gameObject->ActiveInHierarchy()) {
    GetWorld().GetLog().Warning("Routine '{}' not started: object '{}' is inactive", name, Name());
    return {};
  }
  return GetWorld().Routines().Start(this, std::move(routine), std::move(name), key);
}

RoutineHandle Component::StartRoutine(std::string_view methodName) {
  const RoutineMethodInfo* info = GetType().FindRoutine(methodName);
  if (!info) {
    GetWorld().GetLog().Error("Routine '{}' not started: type '{}' has no such routine", methodName,
                              GetType().Name());
    return {};
  }
  // Passing the registered key as well as the name lets a routine started from data be stopped or
  // queried by member pointer too.
  return StartOwned(info->start(*this), std::string(methodName), info->key);
}

void Component::StopRoutine(RoutineHandle handle) {
  GetWorld().Routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
  GetWorld().Routines().StopNamed(this, name);
}

void Component::StopAllRoutines() {
  GetWorld().Routines().StopAllOf(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return GetWorld().Routines().IsRunning(handle);
}

void Component::Invoke(std::string_view method, float delay) {
  GetWorld().Calls().ScheduleMethod(*this, method, delay);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  // The rate is checked before anything is scheduled, so a rate of 0 logs an error and leaves no
  // call behind.
  if (!CheckRepeatRate(method, rate)) return;
  GetWorld().Calls().ScheduleMethod(*this, method, delay, rate);
}

bool Component::CheckRepeatRate(std::string_view method, float rate) const {
  if (rate > 0) return true;  // false for NaN as well
  GetWorld().GetLog().Error("InvokeRepeating '{}' on '{}' needs a rate above 0", method, Name());
  return false;
}

void Component::CancelInvoke(std::string_view method) {
  GetWorld().Calls().Cancel(this, method);
}

void Component::CancelInvoke() {
  GetWorld().Calls().CancelAllOf(this);
}

bool Component::IsInvoking(std::string_view method) const {
  return GetWorld().Calls().IsScheduled(this, method);
}

bool Component::IsInvoking() const {
  return GetWorld().Calls().IsAnyScheduled(this);
}

// Looks the method up by name and by the kind of value arg holds, then runs it before returning.
// Neither the enabled flag nor the object's activity is consulted.
bool Component::SendMessage(std::string_view method, const CallArg& arg) {
  const MethodInfo* info = GetType().FindMethod(method, KindOf(arg));
  if (!info) {
    GetWorld().GetLog().Error("'{}' has no method '{}' taking {} on type '{}'", Name(), method,
                              ArgKindName(KindOf(arg)), GetType().Name());
    return false;
  }
  info->invoke(*this, arg);
  return true;
}

// ---- Typed calls

void Component::LogNotOfType(const char* what, const char* typeName) const {
  // typeName comes from typeid, so its spelling depends on the compiler and may differ from the
  // registered name printed beside it.
  GetWorld().GetLog().Error("{} on '{}': the method belongs to {}, not to this {}", what, Name(),
                            typeName, GetType().Name());
}

// An empty result is not an error: typed calls carry their own key and callable, so an
// unregistered method still works, just without a name.
std::string Component::RegisteredName(const MethodKey& key) const {
  const MethodInfo* info = GetType().FindMethod(key);
  return info ? info->name : std::string();
}

std::string Component::RegisteredRoutineName(const MethodKey& key) const {
  const RoutineMethodInfo* info = GetType().FindRoutine(key);
  return info ? info->name : std::string();
}

void Component::ScheduleTyped(const MethodKey& key, std::function<void()> call, float delay,
                              float rate, bool repeating) {
  std::string name = RegisteredName(key);
  // The separate flag is needed because a single Invoke passes rate 0, which the check would
  // reject. Invoke(&Door::Close, 2) arrives with delay 2, rate 0 and repeating false, and skips
  // it.
  if (repeating && !CheckRepeatRate(name, rate)) return;
  GetWorld().Calls().ScheduleMethod(*this, std::move(name), key, std::move(call), delay, rate);
}

void Component::CancelTyped(const MethodKey& key) {
  GetWorld().Calls().Cancel(this, key);
}

bool Component::IsTypedScheduled(const MethodKey& key) const {
  return GetWorld().Calls().IsScheduled(this, key);
}

RoutineHandle Component::StartTyped(Routine routine, const MethodKey& key) {
  // Stores both identities, so the routine can be stopped by member pointer or, when registered,
  // by name.
  return StartOwned(std::move(routine), RegisteredRoutineName(key), key);
}

void Component::StopTyped(const MethodKey& key) {
  GetWorld().Routines().StopMethod(this, key);
}

bool Component::IsTypedRunning(const MethodKey& key) const {
  return GetWorld().Routines().IsMethodRunning(this, key);
}

}  // namespace engine
