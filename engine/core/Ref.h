#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A reference to a scene object or component that reads as null once its target is
// destroyed. Store these, never raw pointers, in anything that outlives the current call.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _ptr(target) {
    if (target) _life = static_cast<const Object*>(target)->Life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  // Dereferencing an absent target is a bug in the caller: stop at once, in every build,
  // rather than read freed or null memory.
  T& operator*() const {
    T* target = Get();
    if (!target) AbortOnAbsent();
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }

  // Two references are equal when they name the same live target, or are both absent.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // Cast to a derived type; absent when the target is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  [[noreturn]] static void AbortOnAbsent() {
    std::fputs("Ref: dereferenced a reference whose object is absent or destroyed\n", stderr);
    std::abort();
  }

  std::shared_ptr<const Lifeline> _life;
  T* _ptr = nullptr;
};

}  // namespace engine
