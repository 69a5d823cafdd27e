/*
 * Holds calls bound to an object and a method, runs them, and converts them from and to JSON.
 * Reading a list takes each entry through ReadCall, which finds the method's owner, picks the
 * overload that fits the argument, reads the argument as that kind and passes the result to
 * AddPersistent. AddPersistent checks the kind once more and stores the resolved method, so Invoke
 * does no lookup by name. Errors in data go to the FieldContext with the path of the entry at
 * fault.
 */
#include "engine/core/CallList.h"

#include <fmt/format.h>

#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

// On failure nothing is added and the reason goes to `error`, which may be null. On success the
// MethodInfo pointer is kept with the call, so it has to stay valid for as long as the list holds
// it.
bool CallList::AddPersistent(Ref<Object> target, std::string method, CallArg arg,
                             std::string* error) {
  Object* t = target.Get();
  if (!t) {
    if (error) *error = fmt::format("call to '{}' has no target", method);
    return false;
  }
  const MethodInfo* info = t->GetType().FindMethod(method, KindOf(arg));
  if (!info) info = t->GetType().FindMethod(method);  // to say what it takes instead
  if (!info) {
    if (error) *error = fmt::format("type '{}' has no method '{}'", t->GetType().Name(), method);
    return false;
  }
  if (info->arg != KindOf(arg)) {
    if (error) {
      *error = fmt::format("method '{}' of '{}' takes {}, the call gives {}", method,
                           t->GetType().Name(), ArgKindName(info->arg), ArgKindName(KindOf(arg)));
    }
    return false;
  }
  _persistent.push_back({std::move(target), std::move(method), std::move(arg), info});
  return true;
}

void CallList::Invoke() const {
  // Copy: a call may change this list (a button that rewires itself).
  auto calls = _persistent;
  for (const PersistentCall& c : calls) {
    // A call whose target is gone is skipped and the ones after it still run. Listeners are raised
    // last, after the persistent calls.
    if (Object* t = c.target.Get(); t && c.resolved) c.resolved->invoke(*t, c.arg);
  }
  _listeners.Raise();
}

// ---------------------------------------------------------------------------------------
// Call lists in data

namespace {

bool IsCallKey(const std::string& key) {
  return key == "target" || key == "component" || key == "method" || key == "arg";
}

std::string MethodList(const TypeInfo& type) {
  std::string out;
  // Goes from the type up through its bases, so its own methods are listed before inherited ones.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const auto& m : t->Methods()) out += (out.empty() ? "" : ", ") + m.name;
  }
  return out.empty() ? "none" : out;
}

std::string ComponentList(const GameObject& object) {
  std::string out;
  for (const auto& c : object.Components()) out += (out.empty() ? "" : ", ") + c->GetType().Name();
  return out;
}

// The object itself when its type has the method, else its first component that has it.
Object* FindMethodOwner(GameObject& object, const std::string& method) {
  if (object.GetType().FindMethod(method)) return &object;
  for (const auto& c : object.Components()) {
    if (c->GetType().FindMethod(method)) return c.get();
  }
  return nullptr;
}

template <class T>
bool ReadPlainArg(const MethodInfo& m, const Json* arg, CallArg& out, FieldContext& ctx,
                  const std::string& p) {
  if (!arg) {
    ctx.Error(p,
              fmt::format("method '{}' takes {}: give it as \"arg\"", m.name, ArgKindName(m.arg)));
    return false;
  }
  T value{};
  // `out` is written only after the value was read, so a failed read leaves it as it was.
  if (!FieldCodec<T>::Read(value, *arg, ctx, p + "/arg")) return false;
  out = std::move(value);
  return true;
}

bool ReadArg(const MethodInfo& m, const Json* arg, CallArg& out, FieldContext& ctx,
             const std::string& p) {
  switch (m.arg) {
    case ArgKind::None:
      // An explicit null counts as no argument, the same as leaving the key out.
      if (arg && !arg->is_null()) {
        ctx.Error(p + "/arg", fmt::format("method '{}' takes no argument", m.name));
        return false;
      }
      out = std::monostate{};
      return true;
    case ArgKind::Bool:
      return ReadPlainArg<bool>(m, arg, out, ctx, p);
    case ArgKind::Int:
      return ReadPlainArg<int>(m, arg, out, ctx, p);
    case ArgKind::Float:
      return ReadPlainArg<float>(m, arg, out, ctx, p);
    case ArgKind::String:
      return ReadPlainArg<std::string>(m, arg, out, ctx, p);
    case ArgKind::Object: {
      if (!arg || arg->is_null()) {
        // An object argument may be left out. It is still stored as an empty reference, not as
        // monostate, so that its kind matches the method's in AddPersistent.
        out = Ref<Object>();
        return true;
      }
      Ref<Object> target = ctx.ResolveReference(*arg, Object::StaticType(), p + "/arg");
      out = target;
      // A null was handled above, so an empty result here means the reference did not resolve, and
      // the call is refused.
      return static_cast<bool>(target);
    }
  }
  return false;
}

// The overload of `method` that the call's "arg" fits (a name can be bound once per argument
// kind); the first one when none fits, so that reading the argument says what it expected.
const MethodInfo* PickOverload(const TypeInfo& type, const std::string& method, const Json* arg) {
  std::vector<const MethodInfo*> overloads = type.FindOverloads(method);
  if (overloads.empty()) return nullptr;
  auto first = [&](std::initializer_list<ArgKind> kinds) -> const MethodInfo* {
    // Kinds are the outer loop, so the order of preference in the list wins over the order of the
    // overloads.
    for (ArgKind kind : kinds) {
      for (const MethodInfo* m : overloads) {
        if (m->arg == kind) return m;
      }
    }
    return nullptr;
  };
  const MethodInfo* fit = nullptr;
  if (!arg || arg->is_null()) {
    // A method without arguments is preferred; failing that, one that takes an object gets an
    // empty reference.
    fit = first({ArgKind::None, ArgKind::Object});
  } else if (arg->is_boolean()) {
    fit = first({ArgKind::Bool});
  } else if (arg->is_number_integer()) {
    // An arg of 3 picks an Int overload first and a Float one if there is none, while 3.5 below
    // fits only Float.
    fit = first({ArgKind::Int, ArgKind::Float});
  } else if (arg->is_number()) {
    fit = first({ArgKind::Float});
  } else if (arg->is_string()) {
    // A string can be plain text or a reference to an object; text wins when the name is bound for
    // both.
    fit = first({ArgKind::String, ArgKind::Object});
  } else {
    fit = first({ArgKind::Object});
  }
  return fit ? fit : overloads.front();
}

// The "component" of a call, when it names one; false (and an error) when it names none.
bool ReadComponentType(const Json& call, FieldContext& ctx, const std::string& p,
                       const TypeInfo*& type) {
  auto it = call.find("component");
  // Without the key `type` keeps the caller's value, null in ReadCall, and the owner is then
  // searched for by method name.
  if (it == call.end()) return true;
  type = it->is_string() ? TypeRegistry::Instance().Find(it->get<std::string>()) : nullptr;
  // An unknown name, a value that is not a string and a type that is not a component all end in
  // the same error below.
  if (type && type->IsA(Component::StaticType())) return true;
  ctx.Error(p + "/component", "expected the name of a component type, found " + it->dump());
  return false;
}

// The object whose method the call runs: the named component, or the method's owner on the
// target object.
Object* ReadCallOwner(const Json& call, const std::string& method, const TypeInfo* componentType,
                      FieldContext& ctx, const std::string& p) {
  auto it = call.find("target");
  if (it == call.end() || it->is_null()) {
    ctx.Error(p, "a call needs a \"target\"");
    return nullptr;
  }
  const TypeInfo& expected = componentType ? *componentType : Object::StaticType();
  Object* target = ctx.ResolveReference(*it, expected, p + "/target").Get();
  if (!target) return nullptr;
  if (!target->GetType().IsA(expected)) {
    ctx.Error(p + "/target",
              "refers to a " + target->GetType().Name() + ", expected a " + expected.Name());
    return nullptr;
  }
  auto* object = dynamic_cast<GameObject*>(target);
  // A component or other object that is not a GameObject is the owner itself. Whether it has the
  // method is not checked here but by PickOverload in ReadCall.
  if (!object) return target;
  Object* owner = FindMethodOwner(*object, method);
  if (!owner) {
    ctx.Error(p + "/method", fmt::format("'{}' and its components ({}) have no method '{}'",
                                         object->Name(), ComponentList(*object), method));
  }
  return owner;
}

bool ReadCall(CallList& out, const Json& call, FieldContext& ctx, const std::string& p) {
  if (!call.is_object()) {
    ctx.Error(p, "expected a call {\"target\", \"method\", \"arg\"}, found " +
                     detail::TypeNameOfJson(call));
    return false;
  }
  bool ok = true;
  for (auto& [key, value] : call.items()) {
    if (IsCallKey(key)) continue;
    ctx.Error(p + "/" + key,
              "unknown key '" + key + "' in a call (target, component, method, arg)");
    // The entry is still read further, so its other mistakes are reported in the same pass. It can
    // even be added to the list, but the result stays false.
    ok = false;
  }
  auto methodIt = call.find("method");
  if (methodIt == call.end() || !methodIt->is_string()) {
    // A missing method is reported at the call itself, one of the wrong type at its own key.
    ctx.Error(methodIt == call.end() ? p : p + "/method", "expected the method name as \"method\"");
    return false;
  }
  std::string method = methodIt->get<std::string>();
  const TypeInfo* componentType = nullptr;
  if (!ReadComponentType(call, ctx, p, componentType)) return false;
  // Needs the method name read above: for a GameObject target, the owner is the object itself or
  // the first component that has that method.
  Object* owner = ReadCallOwner(call, method, componentType, ctx, p);
  if (!owner) return false;
  auto argIt = call.find("arg");
  const Json* argJson = argIt == call.end() ? nullptr : &*argIt;
  const MethodInfo* info = PickOverload(owner->GetType(), method, argJson);
  if (!info) {
    ctx.Error(p + "/method",
              fmt::format("{} has no method '{}' (methods: {})", owner->GetType().Name(), method,
                          MethodList(owner->GetType())));
    return false;
  }
  CallArg arg;
  if (!ReadArg(*info, argJson, arg, ctx, p)) return false;
  std::string why;
  if (!out.AddPersistent(Ref<Object>(owner), method, std::move(arg), &why)) {
    ctx.Error(p, why);
    return false;
  }
  return ok;
}

Json WriteArg(const CallArg& arg, FieldContext& ctx) {
  return std::visit(
      [&ctx](const auto& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, Ref<Object>>) {
          // An empty reference becomes null, as there is no object to write a reference to.
          return v ? ctx.WriteReference(v.Get(), Object::StaticType()) : Json(nullptr);
        } else {
          return Json(v);
        }
      },
      arg);
}

}  // namespace

bool FieldCodec<CallList>::Read(CallList& out, const Json& j, FieldContext& ctx,
                                const std::string& p) {
  // Cleared before the checks, so null and a value that is not a list both leave no persistent
  // calls from before.
  out.ClearPersistent();
  if (j.is_null()) return true;
  if (!j.is_array()) {
    ctx.Error(p, "expected a list of calls, found " + detail::TypeNameOfJson(j));
    return false;
  }
  bool ok = true;
  // Uses &= and not &&, so a bad entry does not stop the reading: with entry 0 wrong, entry 1 is
  // still read and added, and the result is false.
  for (size_t i = 0; i < j.size(); ++i) ok &= ReadCall(out, j[i], ctx, p + "/" + std::to_string(i));
  return ok;
}

Json FieldCodec<CallList>::Write(const CallList& v, FieldContext& ctx) {
  Json calls = Json::array();
  for (const PersistentCall& c : v.Persistent()) {
    Object* target = c.target.Get();
    if (!target) continue;  // its target is gone: nothing left to call
    Json call;
    bool isComponent = dynamic_cast<Component*>(target) != nullptr;
    call["target"] =
        ctx.WriteReference(target, isComponent ? target->GetType() : Object::StaticType());
    if (isComponent) call["component"] = target->GetType().Name();
    call["method"] = c.method;
    if (KindOf(c.arg) != ArgKind::None) call["arg"] = WriteArg(c.arg, ctx);
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace engine
