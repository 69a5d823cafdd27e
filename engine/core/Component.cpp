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
  GetWorld().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject->ActiveInHierarchy() && !_leaving;
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  if (!_gameObject->ActiveInHierarchy()) {
    GetWorld().GetLog().Warning("Routine '{}' not started: object '{}' is inactive", name, Name());
    return {};
  }
  return GetWorld().Routines().Start(this, std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(std::string_view methodName) {
  const RoutineMethodInfo* info = GetType().FindRoutine(methodName);
  if (!info) {
    GetWorld().GetLog().Error("Routine '{}' not started: type '{}' has no such routine", methodName,
                              GetType().Name());
    return {};
  }
  return StartRoutine(info->start(*this), std::string(methodName));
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
  if (rate <= 0) {
    GetWorld().GetLog().Error("InvokeRepeating '{}' on '{}' needs a rate above 0", method, Name());
    return;
  }
  GetWorld().Calls().ScheduleMethod(*this, method, delay, rate);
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

bool Component::SendMessage(std::string_view method, const CallArg& arg) {
  const MethodInfo* info = GetType().FindMethod(method);
  if (!info) {
    GetWorld().GetLog().Error("'{}' has no method '{}' on type '{}'", Name(), method,
                              GetType().Name());
    return false;
  }
  info->invoke(*this, arg);
  return true;
}

}  // namespace engine
