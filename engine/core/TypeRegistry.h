#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeInfo.h"

namespace engine {

// Every registered type by name. Types are code, not world state, so this one table is
// shared by all worlds; it is filled during start-up by the registration blocks.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  TypeInfo& Add(std::string name, const TypeInfo* base);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _types;
};

// The helper a registration block fills a type through.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}
  TypeInfo& Info() { return _info; }

  TypeBuilder& Method(std::string name, void (T::*m)()) {
    _info.AddMethod({std::move(name), ArgKind::None,
                     [m](Object& o, const CallArg&) { (static_cast<T&>(o).*m)(); },
                     MethodKey::Of(m)});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(bool)) {
    return Add<bool>(std::move(name), ArgKind::Bool, m);
  }
  TypeBuilder& Method(std::string name, void (T::*m)(int)) {
    return Add<int>(std::move(name), ArgKind::Int, m);
  }
  TypeBuilder& Method(std::string name, void (T::*m)(float)) {
    return Add<float>(std::move(name), ArgKind::Float, m);
  }
  TypeBuilder& Method(std::string name, void (T::*m)(const std::string&)) {
    return Add<std::string>(std::move(name), ArgKind::String, m);
  }
  TypeBuilder& Method(std::string name, void (T::*m)(std::string)) {
    return Add<std::string>(std::move(name), ArgKind::String, m);
  }
  TypeBuilder& Method(std::string name, void (T::*m)(Object*)) {
    _info.AddMethod({std::move(name), ArgKind::Object,
                     [m](Object& o, const CallArg& a) {
                       auto* ref = std::get_if<Ref<Object>>(&a);
                       (static_cast<T&>(o).*m)(ref ? ref->Get() : nullptr);
                     },
                     MethodKey::Of(m)});
    return *this;
  }
  // A serialisable field: data files set it by this name.
  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    _info.AddField(MakeField<T, M>(
        std::move(name), member, [](void* p) { return static_cast<T*>(static_cast<Object*>(p)); },
        [](const void* p) { return static_cast<const T*>(static_cast<const Object*>(p)); }));
    return *this;
  }
  // For the few components others rely on in their Awake (event hubs): a negative order
  // wakes them first.
  TypeBuilder& ExecutionOrder(int order) {
    _info.SetExecutionOrder(order);
    return *this;
  }
  TypeBuilder& Routine(std::string name, engine::Routine (T::*m)()) {
    _info.AddRoutine(
        {std::move(name), [m](Object& o) { return (static_cast<T&>(o).*m)(); }, MethodKey::Of(m)});
    return *this;
  }

 private:
  template <class A, class M>
  TypeBuilder& Add(std::string name, ArgKind kind, M m) {
    _info.AddMethod({std::move(name), kind,
                     [m](Object& o, const CallArg& a) {
                       auto* v = std::get_if<A>(&a);
                       (static_cast<T&>(o).*m)(v ? *v : A{});
                     },
                     MethodKey::Of(m)});
    return *this;
  }
  TypeInfo& _info;
};

class Component;

// Which frame updates (FixedUpdate 1, Update 2, LateUpdate 4) a component type defines
// itself rather than inheriting Component's empty ones. A member it declares hides
// Component's: either it is not accessible here or its pointer is not Component's.
template <class T>
struct UpdateProbe {
  using Inherited = void (Component::*)();
  static constexpr unsigned Own() {
    unsigned own = 0;
    if constexpr (!requires { &T::FixedUpdate; }) {
      own |= 1;
    } else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Inherited>) {
      own |= 1;
    }
    if constexpr (!requires { &T::Update; }) {
      own |= 2;
    } else if constexpr (!std::is_same_v<decltype(&T::Update), Inherited>) {
      own |= 2;
    }
    if constexpr (!requires { &T::LateUpdate; }) {
      own |= 4;
    } else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Inherited>) {
      own |= 4;
    }
    return own;
  }
};

template <class T>
const TypeInfo& RegisterType(const char* name, const TypeInfo* base,
                             void (*describe)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeRegistry::Instance().Add(name, base);
  if constexpr (std::is_base_of_v<Component, T>) {
    info.SetCppType(typeid(T), UpdateProbe<T>::Own());
  } else {
    info.SetCppType(typeid(T), ~0u);
  }
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.SetFactory([] { return std::unique_ptr<Object>(new T()); });
  }
  TypeBuilder<T> builder(info);
  if (describe) describe(builder);
  return info;
}

}  // namespace engine

// Inside a class body: declares its type information. `Base` is the registered base class.
#define SKEETER_TYPE(Class, BaseClass)                 \
 public:                                               \
  using BaseType = BaseClass;                          \
  static const ::engine::TypeInfo& StaticType();       \
  const ::engine::TypeInfo& GetType() const override { \
    return Class::StaticType();                        \
  }                                                    \
                                                       \
 private:

// In the class's .cpp, inside its namespace, followed by the block that describes it:
//   SKEETER_REGISTER(Door) { t.Method("Open", &Door::Open); }
#define SKEETER_REGISTER(Class)                                                                   \
  static void Class##_Describe(::engine::TypeBuilder<Class>& t);                                  \
  const ::engine::TypeInfo& Class::StaticType() {                                                 \
    static const ::engine::TypeInfo& info =                                                       \
        ::engine::RegisterType<Class>(#Class, &Class::BaseType::StaticType(), &Class##_Describe); \
    return info;                                                                                  \
  }                                                                                               \
  [[maybe_unused]] static const ::engine::TypeInfo& Class##_registered = Class::StaticType();     \
  static void Class##_Describe([[maybe_unused]] ::engine::TypeBuilder<Class>& t)
