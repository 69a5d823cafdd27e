/*
 * Turns JSON values into typed fields and records, and records back into JSON. ReadRecord walks an
 * object's keys and hands each value to the matching field's reader, which ends in one of the
 * codecs below. Failures go to the FieldContext with the JSON pointer of the offending value and
 * come back as false. The scalar, rotation, colour and mask codecs assign their output only once
 * the whole value has passed, so a rejected value leaves the old one in place.
 */
#include "engine/core/Field.h"

#include <cmath>
#include <limits>

#include "engine/core/TypeInfo.h"

namespace engine {

// Fallback for contexts that don't look up references: it reports the error and returns an empty
// Ref, which ReadReference passes on without a second message.
Ref<Object> FieldContext::ResolveReference(const Json&, const TypeInfo& expected,
                                           const std::string& pointer) {
  Error(pointer, "a reference to a " + expected.Name() + " cannot be resolved here");
  return {};
}

Json FieldContext::WriteReference(const Object*, const TypeInfo&) {
  return nullptr;
}

// With this default, layer numbers in a mask still load, but a layer name is reported as unknown.
int FieldContext::LayerFromName(const std::string&) {
  return -1;
}

namespace detail {

// The articles are part of the result because callers append it straight after "found ".
std::string TypeNameOfJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// Fills out with exactly n floats or leaves it untouched. n must be at most 4, the size of the
// scratch array, and out must point at n adjacent floats, as &v.x does for the vector codecs.
bool ReadFloatArray(const Json& j, float* out, size_t n, FieldContext& ctx, const std::string& p,
                    const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Error(p, std::string("expected ") + what + ", found " + TypeNameOfJson(j));
    return false;
  }
  // Values gather here first, so a bad later entry can't leave out half written: [1, 2, "x"] fails
  // at index 2 with out still unchanged.
  float tmp[4] = {};
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.Error(p + "/" + std::to_string(i), "expected a number, found " + TypeNameOfJson(j[i]));
      return false;
    }
    tmp[i] = j[i].get<float>();
    if (!std::isfinite(tmp[i])) {
      ctx.Error(p + "/" + std::to_string(i), "expected a finite number");
      return false;
    }
  }
  for (size_t i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

// Reads into the record in place, field by field. Keys absent from the JSON leave their fields as
// they were, and fields that read well are kept even when another one fails and the result is
// false.
bool ReadRecord(const RecordInfo& info, void* record, const Json& j, FieldContext& ctx,
                const std::string& pointer) {
  if (!j.is_object()) {
    ctx.Error(pointer, "expected an object with the fields of " + info.name + ", found " +
                           TypeNameOfJson(j));
    return false;
  }
  bool ok = true;
  for (auto& [key, value] : j.items()) {
    const FieldInfo* field = nullptr;
    for (auto& f : info.fields) {
      if (f.name == key) field = &f;
    }
    if (!field) {
      // An unknown key fails the record but doesn't stop it, so one load reports the problems of
      // the other keys too.
      ctx.Error(pointer + "/" + key, info.name + " has no field '" + key + "'");
      ok = false;
      continue;
    }
    // &= evaluates its right side even when ok is already false; a short-circuiting && would skip
    // the remaining fields after the first error.
    ok &= field->read(record, value, ctx, pointer + "/" + key);
  }
  return ok;
}

Json WriteRecord(const RecordInfo& info, const void* record, FieldContext& ctx) {
  // Starting from an explicit object makes a record without fields come out as {} and not null,
  // which ReadRecord would refuse.
  Json out = Json::object();
  for (auto& f : info.fields) out[f.name] = f.write(record, ctx);
  return out;
}

// Checks the type again after the context has resolved the reference, so an override that returns
// the wrong kind of object yields an error and an empty Ref.
Ref<Object> ReadReference(const Json& j, const TypeInfo& expected, FieldContext& ctx,
                          const std::string& pointer) {
  Ref<Object> r = ctx.ResolveReference(j, expected, pointer);
  if (r && !r->GetType().IsA(expected)) {
    ctx.Error(pointer, "refers to a " + r->GetType().Name() + ", expected a " + expected.Name());
    return {};
  }
  return r;
}

}  // namespace detail

bool FieldCodec<int>::Read(int& out, const Json& j, FieldContext& ctx, const std::string& p) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      ctx.Error(p, "integer out of range");
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Accepts whole numbers written as floats: 3.0 reads as 3, 2.5 is refused. The 2e9 bound lies
    // inside the range of int, which keeps the cast defined.
    if (std::floor(d) == d && std::abs(d) < 2e9) {
      out = static_cast<int>(d);
      return true;
    }
  }
  ctx.Error(p, "expected an integer, found " + detail::TypeNameOfJson(j));
  return false;
}

bool FieldCodec<float>::Read(float& out, const Json& j, FieldContext& ctx, const std::string& p) {
  if (!j.is_number()) {
    ctx.Error(p, "expected a number, found " + detail::TypeNameOfJson(j));
    return false;
  }
  float v = j.get<float>();
  // Tested after narrowing to float, so a finite double such as 1e39, which is infinite as a
  // float, is refused.
  if (!std::isfinite(v)) {
    ctx.Error(p, "expected a finite number");
    return false;
  }
  out = v;
  return true;
}

bool FieldCodec<Quat>::Read(Quat& out, const Json& j, FieldContext& ctx, const std::string& p) {
  // The list's length picks the form: three numbers are euler angles, and everything else goes on
  // to the quaternion path, whose error names both forms.
  if (j.is_array() && j.size() == 3) {
    Vec3 e;
    if (!detail::ReadFloatArray(j, &e.x, 3, ctx, p, "[x, y, z] degrees")) return false;
    out = QuatFromEuler(e);
    return true;
  }
  Vec4 v;
  if (!detail::ReadFloatArray(j, &v.x, 4, ctx, p, "[x, y, z] degrees or a quaternion [x, y, z, w]"))
    return false;
  // The data holds w last, while the constructor takes it first.
  Quat q(v.w, v.x, v.y, v.z);
  // Must come before the division below, which would otherwise divide by zero.
  if (glm::length(q) < 1e-6f) {
    ctx.Error(p, "a quaternion of length zero is no rotation");
    return false;
  }
  float len = glm::length(q);
  out = std::abs(len - 1.0f) > 1e-4f ? q / len : q;  // keep written unit quaternions exact
  return true;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For "#FF8000" the pairs give 255, 128 and 0, so the colour is (1, 0.502, 0) with alpha left at
// its default 1.
bool FieldCodec<Color>::Read(Color& out, const Json& j, FieldContext& ctx, const std::string& p) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        // A bad digit makes c[i / 2] meaningless, but ok then keeps the array from being stored
        // and the error below is reported.
        if (hi < 0 || lo < 0) ok = false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
    ctx.Error(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    if (!detail::ReadFloatArray(j, c, j.size(), ctx, p, "[r, g, b] or [r, g, b, a]")) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  ctx.Error(p, "expected a colour [r, g, b, a] or \"#RRGGBB\", found " + detail::TypeNameOfJson(j));
  return false;
}

bool FieldCodec<LayerMask>::Read(LayerMask& out, const Json& j, FieldContext& ctx,
                                 const std::string& p) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // The number is the bit pattern itself, not a layer index: 5 means layers 0 and 2, and -1 sets
    // all 32 bits.
    out.bits = static_cast<uint32_t>(j.get<long long>());
    return true;
  }
  if (!j.is_array()) {
    ctx.Error(p, "expected a layer mask (a number or a list of layers), found " +
                     detail::TypeNameOfJson(j));
    return false;
  }
  LayerMask m;
  for (size_t i = 0; i < j.size(); ++i) {
    // Stays -1 for entries that are neither integer nor string, so they fail the range check like
    // an unknown name.
    int layer = -1;
    if (j[i].is_number_integer()) layer = j[i].get<int>();
    if (j[i].is_string()) layer = ctx.LayerFromName(j[i].get<std::string>());
    if (layer < 0 || layer > 31) {
      ctx.Error(p + "/" + std::to_string(i), "unknown layer " + j[i].dump());
      return false;
    }
    // Layers are or-ed together: [0, 3] gives 1 | 8 = 9. Repeating a layer changes nothing, and an
    // empty list gives an empty mask.
    m.bits |= 1u << layer;
  }
  out = m;
  return true;
}

}  // namespace engine
