#pragma once

#include <array>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace engine {

// The identity of a member function as code names it (`&Door::Open`): the pointer's bytes
// and its type. Lets a call by member pointer find the method's registered name.
struct MethodKey {
  std::array<unsigned char, 16> bytes{};
  const std::type_info* type = nullptr;

  template <class M>
  static MethodKey Of(M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= 16, "member function pointer too large");
    MethodKey k;
    std::memcpy(k.bytes.data(), &method, sizeof(M));
    k.type = &typeid(M);
    return k;
  }

  bool Empty() const { return type == nullptr; }
  bool operator==(const MethodKey& other) const {
    if (!type || !other.type) return type == other.type;
    return bytes == other.bytes && *type == *other.type;
  }
};

}  // namespace engine
