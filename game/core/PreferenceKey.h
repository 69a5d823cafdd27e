#pragma once

#include <string>
#include <string_view>

namespace game {

// How a key's value is stored. Flags are ints: 1 for true, 0 for false, read true only for
// exactly 1; an inverted flag stores the negation (0, or a missing key, is true).
enum class PreferenceType { Int, Float, String, Flag };

// One saved preference: its key (for keys made per item, the part before the item and the
// part after it), how it is stored and the stored value a missing key reads as.
struct PreferenceKey {
  std::string_view key;
  PreferenceType type;
  float storedDefault = 0;
  bool inverted = false;
  // Keys made per item: key + item + suffix ("Ability_" + "Shield" + "_UpgradeNo").
  std::string_view suffix = {};
  bool perItem = false;

  std::string For(std::string_view item = {}) const;
};

}  // namespace game
