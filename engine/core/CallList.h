#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallArg.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Log;

// One designer-set call: a target, a method of its type and one optional fixed argument.
struct PersistentCall {
  Ref<Object> target;
  std::string method;
  CallArg arg;
  const MethodInfo* resolved = nullptr;  // looked up once, when the data loads
};

// A designer-bound call list (button clicks, animation events, trigger reactions): the
// persistent calls from data run first, in order, then the listeners added at run time.
// Removing all listeners removes only the run-time ones.
class CallList {
 public:
  // Resolves the method on the target's type; false when the target has no such method or
  // the argument kind does not match (the call is then not added).
  bool AddPersistent(Ref<Object> target, std::string method, CallArg arg = {},
                     std::string* error = nullptr);
  const std::vector<PersistentCall>& Persistent() const { return _persistent; }
  void ClearPersistent() { _persistent.clear(); }

  ListenerId AddListener(std::function<void()> fn) { return _listeners.Add(std::move(fn)); }
  ListenerId AddListener(const Object& owner, std::function<void()> fn) {
    return _listeners.Add(owner, std::move(fn));
  }
  template <class T>
  void AddListener(T* target, void (T::*method)()) {
    _listeners.Add(target, method);
  }
  template <class T>
  void RemoveListener(T* target, void (T::*method)()) {
    _listeners.Remove(target, method);
  }
  void RemoveListener(ListenerId id) { _listeners.Remove(id); }
  void RemoveAllListeners() { _listeners.Clear(); }
  size_t ListenerCount() const { return _listeners.Count(); }

  void Invoke() const;

 private:
  std::vector<PersistentCall> _persistent;
  Event<> _listeners;
};

// Call lists in data: [{"target": "Root/Child", "component": "Type", "method": "Name",
// "arg": value}]. The method is looked up on the component when one is named, otherwise on
// the object and then its components in order; the argument is read as the method's kind.
template <>
struct FieldCodec<CallList> {
  static bool Read(CallList& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const CallList& v, FieldContext& ctx);
};

}  // namespace engine
