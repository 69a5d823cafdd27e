/*
 * Builds the stored key; a fixed key ignores the item.
 */
#include "game/core/PreferenceKey.h"

namespace game {

std::string PreferenceKey::For(std::string_view item) const {
  if (!perItem) return std::string(key);
  std::string out(key);
  out += item;
  out += suffix;
  return out;
}

}  // namespace game
