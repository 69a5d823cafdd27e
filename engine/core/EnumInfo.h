/*
 * Gives an enum a table of member names and values, so that text and values can be converted both
 * ways. SKEETER_ENUM uses its member list twice: once turned into text and split into names, once
 * expanded by the for-each macros into values. The two lists are joined by index, so both must
 * keep the written order. The result is a DescribeEnum overload selected by pointer type; its
 * argument is never read, so a null pointer of that type is enough. The table is built on the
 * first call and shared by later ones.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names of an enumeration's members, so data can name them ("Patrolling") instead of
// numbers. Declared next to the enum with SKEETER_ENUM.
struct EnumInfo {
  // The enum's name exactly as written in SKEETER_ENUM, including any qualification.
  std::string typeName;
  // Kept in the order listed in the macro, not sorted by value. Both searches take the first
  // match, so this order decides which of several equal entries wins.
  std::vector<std::pair<std::string, long long>> members;

  // Matches the whole name, case included: with Sequence = 0 and Tasks = 1, "Tasks" gives 1 and
  // "tasks" gives nothing. The optional is needed because 0, or a negative number, can be a real
  // member value.
  std::optional<long long> ValueOf(std::string_view name) const {
    for (auto& [n, v] : members) {
      if (n == name) return v;
    }
    return std::nullopt;
  }
  // When two members share a value, the one listed first is returned. A value that is not listed,
  // such as a combination of flags, gives null. The pointer refers into members, so it lasts only
  // as long as this table and its entries stay in place.
  const std::string* NameOf(long long value) const {
    for (auto& [n, v] : members) {
      if (v == value) return &n;
    }
    return nullptr;
  }
  std::string MemberList() const {
    std::string out;
    // The separator goes in front of a name once the text is non-empty, which avoids a trailing
    // comma: "Sequence, Tasks, Tutorial".
    for (auto& [n, v] : members) out += (out.empty() ? "" : ", ") + n;
    return out;
  }
};

namespace detail {
// Splits "A, B = 3, C" style text of member names (values come from the enum itself).
std::vector<std::string> SplitEnumNames(std::string_view text);
}  // namespace detail

}  // namespace engine

// Helpers to apply a macro to each argument (up to 40).
#define SKEETER_PP_EXPAND(x) x
// Ends the chain. A macro cannot expand itself again, so there is one macro per argument count,
// each handling the first argument and passing the rest to the next lower one.
#define SKEETER_PP_FE_1(m, T, x) m(T, x)
// The EXPAND wrapper forces another scan, so that __VA_ARGS__ is split into separate arguments
// even on preprocessors that would hand it on as a single one. The call for x comes before the
// rest, which keeps the results in list order.
#define SKEETER_PP_FE_2(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_1(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_3(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_2(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_4(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_3(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_5(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_4(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_6(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_5(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_7(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_6(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_8(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_7(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_9(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_8(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_10(m, T, x, ...) m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_9(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_11(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_10(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_12(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_11(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_13(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_12(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_14(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_13(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_15(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_14(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_16(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_15(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_17(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_16(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_18(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_17(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_19(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_18(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_20(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_19(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_21(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_20(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_22(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_21(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_23(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_22(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_24(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_23(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_25(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_24(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_26(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_25(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_27(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_26(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_28(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_27(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_29(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_28(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_30(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_29(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_31(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_30(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_32(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_31(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_33(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_32(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_34(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_33(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_35(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_34(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_36(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_35(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_37(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_36(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_38(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_37(m, T, __VA_ARGS__))
#define SKEETER_PP_FE_39(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_38(m, T, __VA_ARGS__))
// The top of the chain sets the limit of 40. Raising it takes a further FE macro, a further
// placeholder in SKEETER_PP_PICK and a further entry at the front of the list in
// SKEETER_PP_FOR_EACH, all together.
#define SKEETER_PP_FE_40(m, T, x, ...) \
  m(T, x) SKEETER_PP_EXPAND(SKEETER_PP_FE_39(m, T, __VA_ARGS__))
// Returns its 41st argument. The caller's own arguments come first and push the list of FE macros
// to the right, so the one that lands on N matches their count.
#define SKEETER_PP_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16,     \
                        _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, \
                        _32, _33, _34, _35, _36, _37, _38, _39, _40, N, ...)                       \
  N
// Picks the FE macro for the number of arguments, then calls it. With three members, these fill
// places 1 to 3, FE_40 falls on place 4 and FE_3 on place 41, so FE_3 is chosen. The names must
// therefore stay in descending order without gaps. With more than 40 arguments, place 41 holds one
// of the arguments instead of a macro.
#define SKEETER_PP_FOR_EACH(m, T, ...)                                                          \
  SKEETER_PP_EXPAND(SKEETER_PP_PICK(                                                            \
      __VA_ARGS__, SKEETER_PP_FE_40, SKEETER_PP_FE_39, SKEETER_PP_FE_38, SKEETER_PP_FE_37,      \
      SKEETER_PP_FE_36, SKEETER_PP_FE_35, SKEETER_PP_FE_34, SKEETER_PP_FE_33, SKEETER_PP_FE_32, \
      SKEETER_PP_FE_31, SKEETER_PP_FE_30, SKEETER_PP_FE_29, SKEETER_PP_FE_28, SKEETER_PP_FE_27, \
      SKEETER_PP_FE_26, SKEETER_PP_FE_25, SKEETER_PP_FE_24, SKEETER_PP_FE_23, SKEETER_PP_FE_22, \
      SKEETER_PP_FE_21, SKEETER_PP_FE_20, SKEETER_PP_FE_19, SKEETER_PP_FE_18, SKEETER_PP_FE_17, \
      SKEETER_PP_FE_16, SKEETER_PP_FE_15, SKEETER_PP_FE_14, SKEETER_PP_FE_13, SKEETER_PP_FE_12, \
      SKEETER_PP_FE_11, SKEETER_PP_FE_10, SKEETER_PP_FE_9, SKEETER_PP_FE_8, SKEETER_PP_FE_7,    \
      SKEETER_PP_FE_6, SKEETER_PP_FE_5, SKEETER_PP_FE_4, SKEETER_PP_FE_3, SKEETER_PP_FE_2,      \
      SKEETER_PP_FE_1)(m, T, __VA_ARGS__))

// The cast is required for scoped enums, which do not convert to integers implicitly. The comma at
// the end separates the entries of the values array, and a braced list accepts the one left after
// the last entry. For LevelType and Tasks this yields static_cast<long long>(LevelType::Tasks) and
// a comma.
#define SKEETER_PP_ENUM_VALUE(T, m) static_cast<long long>(T::m),

// After an enum, at namespace scope: SKEETER_ENUM(LevelType, Sequence, Tasks, Tutorial)
// lists its members by name for data files. Every member must be listed, in any order.
#define SKEETER_ENUM(Type, ...)                                                                   \
  inline const ::engine::EnumInfo& DescribeEnum(const Type*) {                                    \
    static const ::engine::EnumInfo info = [] {                                                   \
      ::engine::EnumInfo i;                                                                       \
      i.typeName = #Type;                                                                         \
      auto names = ::engine::detail::SplitEnumNames(#__VA_ARGS__);                                \
      const long long values[] = {SKEETER_PP_FOR_EACH(SKEETER_PP_ENUM_VALUE, Type, __VA_ARGS__)}; \
      for (size_t k = 0; k < names.size(); ++k) i.members.emplace_back(names[k], values[k]);      \
      return i;                                                                                   \
    }();                                                                                          \
    return info;                                                                                  \
  }
