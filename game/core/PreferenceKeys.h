#pragma once

#include <array>

#include "game/core/PreferenceKey.h"

namespace game {

// Every saved preference of the game, with how it is stored and its default. Keys used by
// one owner only (the ad manager, the sound manager) are listed too, so this is the whole of
// what a save file may hold.
struct PreferenceKeys {
  using T = PreferenceType;
  static constexpr PreferenceKey CurrentLevel{"unlockedLevels", T::Int, 0};
  static constexpr PreferenceKey CurrentLeveldummy{"unlockedLevelsDummy", T::Int, 1};
  static constexpr PreferenceKey CurrentCoins{"currentCoins", T::Int, 0};
  static constexpr PreferenceKey CurrentSkinNo{"currentSkinNo", T::Int, -1};
  static constexpr PreferenceKey CurrentSkinProgress{"currentSkinProgress", T::Float, 0};
  static constexpr PreferenceKey CurrentSkinOnComplete{"currentSkinOnComplete", T::Int, -1};
  static constexpr PreferenceKey FirstTimeLevelPlay{"FirstTimeLevelPlay", T::Flag, 0, true};
  static constexpr PreferenceKey FirstTimePlay{"FirstTimePlay", T::Flag, 0, true};
  static constexpr PreferenceKey MachineTutorial{"MachineTutorial", T::Flag, 0};
  static constexpr PreferenceKey ShownDangerBarTutorial{"shownDangerBarTutorial", T::Flag, 0};
  static constexpr PreferenceKey SoundEnabled{"SoundEnabled", T::Flag, 0, true};
  static constexpr PreferenceKey MusicEnabled{"MusicEnabled", T::Flag, 0, true};
  static constexpr PreferenceKey HapticsEnabled{"HapticsEnabled", T::Flag, 0, true};
  static constexpr PreferenceKey PlayerSpeed{"playerSpeed", T::Float, 1};
  // Clamped to 0..3 on write.
  static constexpr PreferenceKey PowerupUpgrade{"Ability_", T::Int, 0, false, "_UpgradeNo", true};
  static constexpr PreferenceKey SkinPurchased{"IsSkin_", T::Flag, 0, false, "_Purchased", true};
  // No underscore before "Equipped": saved files already use this key.
  static constexpr PreferenceKey SkinEquipped{"IsSkin_", T::Flag, 0, false, "Equipped", true};
  // "True" or "False"; written by the sound manager's setting, read by nobody.
  static constexpr PreferenceKey SoundsSetting{"sounds_settings_key", T::String};
  static constexpr PreferenceKey ShowAppOpenAd{"ShowAppOpenAd", T::Int, 0};
  static constexpr PreferenceKey RemainingTimeValue{"RemainingTimeValue", T::Int, 0};

  static constexpr std::array All{
      CurrentLevel,           CurrentLeveldummy,   CurrentCoins,
      CurrentSkinNo,          CurrentSkinProgress, CurrentSkinOnComplete,
      FirstTimeLevelPlay,     FirstTimePlay,       MachineTutorial,
      ShownDangerBarTutorial, SoundEnabled,        MusicEnabled,
      HapticsEnabled,         PlayerSpeed,         PowerupUpgrade,
      SkinPurchased,          SkinEquipped,        SoundsSetting,
      ShowAppOpenAd,          RemainingTimeValue,
  };
};

}  // namespace game
