#pragma once

#include <string>
#include <string_view>

#include "game/core/PreferenceKeys.h"

namespace engine {
class PreferenceStore;
}

namespace game {

// The one gateway to the game's saved preferences: a property per key of PreferenceKeys,
// read with the key's default and written at once. The program hands it the store at start;
// until then (and in tests that do not care) it keeps values in a store of its own in memory.
class PreferenceManager {
 public:
  static void UseStore(engine::PreferenceStore* store);
  static engine::PreferenceStore& Store();

  // Any key of the table, by its stored type; `item` names the item of a per-item key.
  static int GetInt(const PreferenceKey& key, std::string_view item = {});
  static void SetInt(const PreferenceKey& key, int value, std::string_view item = {});
  static float GetFloat(const PreferenceKey& key, std::string_view item = {});
  static void SetFloat(const PreferenceKey& key, float value, std::string_view item = {});
  static bool GetFlag(const PreferenceKey& key, std::string_view item = {});
  static void SetFlag(const PreferenceKey& key, bool value, std::string_view item = {});
  static std::string GetString(const PreferenceKey& key, std::string_view item = {});
  static void SetString(const PreferenceKey& key, std::string_view value,
                        std::string_view item = {});

  static int CurrentLevel();
  static void SetCurrentLevel(int value);
  static int CurrentLeveldummy();
  static void SetCurrentLeveldummy(int value);
  static int CurrentCoins();
  static void SetCurrentCoins(int value);
  static int CurrentSkinNo();
  static void SetCurrentSkinNo(int value);
  static float CurrentSkinProgress();
  static void SetCurrentSkinProgress(float value);
  static int CurrentSkinOnComplete();
  static void SetCurrentSkinOnComplete(int value);
  static float PlayerSpeed();
  static void SetPlayerSpeed(float value);

  // Stored inverted: 0 or a missing key means true.
  static bool IsFirstTimeLevelPlaying();
  static void SetIsFirstTimeLevelPlaying(bool value);
  static bool IsFirstTimePlaying();
  static void SetIsFirstTimePlaying(bool value);
  static bool IsSoundEnabled();
  static void SetIsSoundEnabled(bool value);
  static bool IsMusicEnabled();
  static void SetIsMusicEnabled(bool value);
  static bool IsHapticEnabled();
  static void SetIsHapticEnabled(bool value);

  // True only for a stored 1.
  static bool ShownMachineTutorial();
  static void SetShownMachineTutorial(bool value);
  static bool ShownDangerBarTutorial();
  static void SetShownDangerBarTutorial(bool value);

  // Upgrade level of a powerup by its member name ("Shield"); writes clamp to 0..3.
  static int GetPowerupUpgradeLevel(std::string_view powerupName);
  static void SetPowerupUpgradeLevel(std::string_view powerupName, int value);

  static bool GetIsSkinPurchased(std::string_view skinName);
  static void SetIsSkinPurchased(std::string_view skinName);
  static bool GetIsSkinEquipped(std::string_view skinName);
  static void SetIsSkinEquipped(std::string_view skinName, bool isEquipped);
};

}  // namespace game
