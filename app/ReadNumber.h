#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace app {

// The whole text as a number in min..max; nothing for other text, a number out of that
// range, NaN or an infinity (from_chars alone takes "nan" and "inf" as numbers).
template <class T>
std::optional<T> ReadNumber(std::string_view text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace app
