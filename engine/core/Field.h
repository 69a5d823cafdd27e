#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;
class TypeInfo;

// A set of layers (bit n = layer n), as physics queries and cameras take them.
struct LayerMask {
  uint32_t bits = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

// What a loader gives the field readers: where errors go and how references are found.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // `pointer` is the JSON pointer of the value inside its file.
  virtual void Error(const std::string& pointer, const std::string& message) = 0;
  // A value that loads but is likely a mistake; the load goes on unchanged.
  virtual void Warning(const std::string& pointer, const std::string& message) {
    (void)pointer;
    (void)message;
  }
  // A reference in data (an object path, a component on a path, an asset path) to the
  // object it names, which must be of the expected type. Absent plus an error when not found.
  virtual Ref<Object> ResolveReference(const Json& value, const TypeInfo& expected,
                                       const std::string& pointer);
  // How a reference is written back to data.
  virtual Json WriteReference(const Object* target, const TypeInfo& expected);
  // Layer number of a layer name, -1 when unknown.
  virtual int LayerFromName(const std::string& name);
};

// One serialisable field of a type or record. `owner` points at the type's object (for a
// component or asset: the T itself) or at the record.
struct FieldInfo {
  std::string name;
  std::function<bool(void* owner, const Json& value, FieldContext& ctx, const std::string& pointer)>
      read;
  std::function<Json(const void* owner, FieldContext& ctx)> write;
};

// The fields of a plain nested record (a struct inside a component or asset).
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
};

// Reads and writes one C++ type as JSON. Specialised below for every field kind.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
std::string TypeNameOfJson(const Json& j);
bool ReadFloatArray(const Json& j, float* out, size_t n, FieldContext& ctx, const std::string& ptr,
                    const char* what);
bool ReadRecord(const RecordInfo& info, void* record, const Json& j, FieldContext& ctx,
                const std::string& pointer);
Json WriteRecord(const RecordInfo& info, const void* record, FieldContext& ctx);
Ref<Object> ReadReference(const Json& j, const TypeInfo& expected, FieldContext& ctx,
                          const std::string& pointer);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static bool Read(bool& out, const Json& j, FieldContext& ctx, const std::string& p) {
    if (!j.is_boolean()) {
      ctx.Error(p, "expected true or false, found " + detail::TypeNameOfJson(j));
      return false;
    }
    out = j.get<bool>();
    return true;
  }
  static Json Write(const bool& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<int> {
  static bool Read(int& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const int& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<float> {
  static bool Read(float& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const float& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& out, const Json& j, FieldContext& ctx, const std::string& p) {
    if (!j.is_string()) {
      ctx.Error(p, "expected a string, found " + detail::TypeNameOfJson(j));
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static bool Read(Vec2& out, const Json& j, FieldContext& ctx, const std::string& p) {
    return detail::ReadFloatArray(j, &out.x, 2, ctx, p, "[x, y]");
  }
  static Json Write(const Vec2& v, FieldContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(Vec3& out, const Json& j, FieldContext& ctx, const std::string& p) {
    return detail::ReadFloatArray(j, &out.x, 3, ctx, p, "[x, y, z]");
  }
  static Json Write(const Vec3& v, FieldContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Vec4> {
  static bool Read(Vec4& out, const Json& j, FieldContext& ctx, const std::string& p) {
    return detail::ReadFloatArray(j, &out.x, 4, ctx, p, "[x, y, z, w]");
  }
  static Json Write(const Vec4& v, FieldContext&) { return {v.x, v.y, v.z, v.w}; }
};

// Rotations: [x, y, z] euler degrees, or [x, y, z, w] as a quaternion (written that way).
template <>
struct FieldCodec<Quat> {
  static bool Read(Quat& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const Quat& q, FieldContext&) { return {q.x, q.y, q.z, q.w}; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool Read(Color& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const Color& c, FieldContext&) { return {c.r, c.g, c.b, c.a}; }
};

// Layer masks: the bits as a number, or a list of layer names or numbers.
template <>
struct FieldCodec<LayerMask> {
  static bool Read(LayerMask& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const LayerMask& m, FieldContext&) { return m.bits; }
};

// Enums by member name (SKEETER_ENUM next to the enum).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(E& out, const Json& j, FieldContext& ctx, const std::string& p) {
    const EnumInfo& info = DescribeEnum(static_cast<const E*>(nullptr));
    if (!j.is_string()) {
      ctx.Error(p, "expected a member name of " + info.typeName + " (" + info.MemberList() + ")");
      return false;
    }
    auto v = info.ValueOf(j.get<std::string>());
    if (!v) {
      ctx.Error(p, "'" + j.get<std::string>() + "' is not a member of " + info.typeName + " (" +
                       info.MemberList() + ")");
      return false;
    }
    out = static_cast<E>(*v);
    return true;
  }
  static Json Write(const E& v, FieldContext&) {
    const EnumInfo& info = DescribeEnum(static_cast<const E*>(nullptr));
    const std::string* name = info.NameOf(static_cast<long long>(v));
    return name ? Json(*name) : Json(static_cast<long long>(v));
  }
};

// References to objects, components and assets.
template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(Ref<T>& out, const Json& j, FieldContext& ctx, const std::string& p) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    Ref<Object> r = detail::ReadReference(j, T::StaticType(), ctx, p);
    out = Ref<T>(dynamic_cast<T*>(r.Get()));
    return static_cast<bool>(r);
  }
  static Json Write(const Ref<T>& v, FieldContext& ctx) {
    return v ? ctx.WriteReference(v.Get(), T::StaticType()) : Json(nullptr);
  }
};

// Arrays and lists of any of these.
template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(std::vector<T>& out, const Json& j, FieldContext& ctx, const std::string& p) {
    if (!j.is_array()) {
      ctx.Error(p, "expected a list, found " + detail::TypeNameOfJson(j));
      return false;
    }
    std::vector<T> items(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ok &= FieldCodec<T>::Read(items[i], j[i], ctx, p + "/" + std::to_string(i));
    }
    out = std::move(items);  // bad entries keep their defaults; the rest still loads
    return ok;
  }
  static Json Write(const std::vector<T>& v, FieldContext& ctx) {
    Json a = Json::array();
    for (const T& item : v) a.push_back(FieldCodec<T>::Write(item, ctx));
    return a;
  }
};

template <class R>
concept Record = requires {
  { R::StaticRecord() } -> std::same_as<const RecordInfo&>;
};

// Plain nested records (SKEETER_RECORD inside the struct).
template <Record R>
struct FieldCodec<R> {
  static bool Read(R& out, const Json& j, FieldContext& ctx, const std::string& p) {
    return detail::ReadRecord(R::StaticRecord(), &out, j, ctx, p);
  }
  static Json Write(const R& v, FieldContext& ctx) {
    return detail::WriteRecord(R::StaticRecord(), &v, ctx);
  }
};

// A field of type M at `member` of an owner whose pointer converts to Owner* via `Cast`.
template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member, Owner* (*cast)(void*),
                    const Owner* (*castConst)(const void*)) {
  FieldInfo f;
  f.name = std::move(name);
  f.read = [member, cast](void* o, const Json& j, FieldContext& ctx, const std::string& p) {
    return FieldCodec<M>::Read(cast(o)->*member, j, ctx, p);
  };
  f.write = [member, castConst](const void* o, FieldContext& ctx) {
    return FieldCodec<M>::Write(castConst(o)->*member, ctx);
  };
  return f;
}

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : _info(info) {}
  template <class M>
  RecordBuilder& Field(std::string name, M R::*member) {
    _info.fields.push_back(MakeField<R, M>(
        std::move(name), member, [](void* p) { return static_cast<R*>(p); },
        [](const void* p) { return static_cast<const R*>(p); }));
    return *this;
  }

 private:
  RecordInfo& _info;
};

}  // namespace engine

// Inside a plain struct: SKEETER_RECORD(Speed). In one .cpp: SKEETER_DESCRIBE_RECORD(Speed) {...}
#define SKEETER_RECORD(Record) static const ::engine::RecordInfo& StaticRecord();

#define SKEETER_DESCRIBE_RECORD(Record)                                    \
  static void Record##_DescribeRecord(::engine::RecordBuilder<Record>& r); \
  const ::engine::RecordInfo& Record::StaticRecord() {                     \
    static const ::engine::RecordInfo info = [] {                          \
      ::engine::RecordInfo i;                                              \
      i.name = #Record;                                                    \
      ::engine::RecordBuilder<Record> b(i);                                \
      Record##_DescribeRecord(b);                                          \
      return i;                                                            \
    }();                                                                   \
    return info;                                                           \
  }                                                                        \
  static void Record##_DescribeRecord([[maybe_unused]] ::engine::RecordBuilder<Record>& r)
