#pragma once

#include <string>

#include "engine/core/Field.h"
#include "engine/core/Object.h"

namespace engine {

// A serialisable field read and written through a getter and a setter, for values the type
// keeps in range (a fill amount clamped to 0..1). Add it with
//   t.Info().AddField(AccessorField("fillAmount", &Image::FillAmount, &Image::SetFillAmount));
template <class T, class V>
FieldInfo AccessorField(std::string name, V (T::*get)() const, void (T::*set)(V)) {
  FieldInfo f;
  f.name = std::move(name);
  f.read = [set](void* owner, const Json& j, FieldContext& ctx, const std::string& pointer) {
    V value{};
    if (!FieldCodec<V>::Read(value, j, ctx, pointer)) return false;
    (static_cast<T*>(static_cast<Object*>(owner))->*set)(value);
    return true;
  };
  f.write = [get](const void* owner, FieldContext& ctx) {
    V value = (static_cast<const T*>(static_cast<const Object*>(owner))->*get)();
    return FieldCodec<V>::Write(value, ctx);
  };
  return f;
}

}  // namespace engine
