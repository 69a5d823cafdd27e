/*
 * Cuts comma-separated text into names trimmed of outer whitespace, keeping their order and any
 * empty entries.
 */
#include "engine/core/EnumInfo.h"

#include <cctype>

namespace engine::detail {

std::vector<std::string> SplitEnumNames(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    size_t a = 0, b = cur.size();
    while (a < b && std::isspace(static_cast<unsigned char>(cur[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(cur[b - 1]))) --b;
    out.push_back(cur.substr(a, b - a));
    cur.clear();
  };
  for (char c : text) {
    if (c == ',') {
      flush();
    } else {
      cur += c;
    }
  }
  // No comma follows the last name, so it is stored here; empty text therefore yields one empty
  // entry.
  flush();
  return out;
}

}  // namespace engine::detail
