#include "game/core/PreferenceManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

namespace {

engine::PreferenceStore* g_store = nullptr;

engine::PreferenceStore& MemoryStore() {
  static engine::Log log;
  static engine::PreferenceStore store(engine::PreferenceStore::InMemory{}, log);
  return store;
}

std::string PowerupKey(std::string_view powerup) {
  return "Ability_" + std::string(powerup) + "_UpgradeNo";
}
std::string SkinPurchasedKey(std::string_view skin) {
  return "IsSkin_" + std::string(skin) + "_Purchased";
}
// No underscore before "Equipped": saved files already use this key.
std::string SkinEquippedKey(std::string_view skin) {
  return "IsSkin_" + std::string(skin) + "Equipped";
}

}  // namespace

void PreferenceManager::UseStore(engine::PreferenceStore* store) {
  g_store = store;
}

engine::PreferenceStore& PreferenceManager::Store() {
  return g_store ? *g_store : MemoryStore();
}

bool PreferenceManager::GetInverted(std::string_view key) {
  return Store().GetInt(key, 0) == 0;
}
void PreferenceManager::SetInverted(std::string_view key, bool value) {
  Store().SetInt(key, value ? 0 : 1);
}
bool PreferenceManager::GetExactlyOne(std::string_view key) {
  return Store().GetInt(key, 0) == 1;
}
void PreferenceManager::SetFlag(std::string_view key, bool value) {
  Store().SetInt(key, value ? 1 : 0);
}

int PreferenceManager::CurrentLevel() {
  return Store().GetInt("unlockedLevels", 0);
}
void PreferenceManager::SetCurrentLevel(int value) {
  Store().SetInt("unlockedLevels", value);
}
int PreferenceManager::CurrentLeveldummy() {
  return Store().GetInt("unlockedLevelsDummy", 1);
}
void PreferenceManager::SetCurrentLeveldummy(int value) {
  Store().SetInt("unlockedLevelsDummy", value);
}
int PreferenceManager::CurrentCoins() {
  return Store().GetInt("currentCoins", 0);
}
void PreferenceManager::SetCurrentCoins(int value) {
  Store().SetInt("currentCoins", value);
}
int PreferenceManager::CurrentSkinNo() {
  return Store().GetInt("currentSkinNo", -1);
}
void PreferenceManager::SetCurrentSkinNo(int value) {
  Store().SetInt("currentSkinNo", value);
}
float PreferenceManager::CurrentSkinProgress() {
  return Store().GetFloat("currentSkinProgress", 0.0f);
}
void PreferenceManager::SetCurrentSkinProgress(float value) {
  Store().SetFloat("currentSkinProgress", value);
}
int PreferenceManager::CurrentSkinOnComplete() {
  return Store().GetInt("currentSkinOnComplete", -1);
}
void PreferenceManager::SetCurrentSkinOnComplete(int value) {
  Store().SetInt("currentSkinOnComplete", value);
}
float PreferenceManager::PlayerSpeed() {
  return Store().GetFloat("playerSpeed", 1.0f);
}
void PreferenceManager::SetPlayerSpeed(float value) {
  Store().SetFloat("playerSpeed", value);
}

bool PreferenceManager::IsFirstTimeLevelPlaying() {
  return GetInverted("FirstTimeLevelPlay");
}
void PreferenceManager::SetIsFirstTimeLevelPlaying(bool value) {
  SetInverted("FirstTimeLevelPlay", value);
}
bool PreferenceManager::IsFirstTimePlaying() {
  return GetInverted("FirstTimePlay");
}
void PreferenceManager::SetIsFirstTimePlaying(bool value) {
  SetInverted("FirstTimePlay", value);
}
bool PreferenceManager::IsSoundEnabled() {
  return GetInverted("SoundEnabled");
}
void PreferenceManager::SetIsSoundEnabled(bool value) {
  SetInverted("SoundEnabled", value);
}
bool PreferenceManager::IsMusicEnabled() {
  return GetInverted("MusicEnabled");
}
void PreferenceManager::SetIsMusicEnabled(bool value) {
  SetInverted("MusicEnabled", value);
}
bool PreferenceManager::IsHapticEnabled() {
  return GetInverted("HapticsEnabled");
}
void PreferenceManager::SetIsHapticEnabled(bool value) {
  SetInverted("HapticsEnabled", value);
}

bool PreferenceManager::ShownMachineTutorial() {
  return GetExactlyOne("MachineTutorial");
}
void PreferenceManager::SetShownMachineTutorial(bool value) {
  SetFlag("MachineTutorial", value);
}
bool PreferenceManager::ShownDangerBarTutorial() {
  return GetExactlyOne("shownDangerBarTutorial");
}
void PreferenceManager::SetShownDangerBarTutorial(bool value) {
  SetFlag("shownDangerBarTutorial", value);
}

int PreferenceManager::GetPowerupUpgradeLevel(std::string_view powerupName) {
  return Store().GetInt(PowerupKey(powerupName), 0);
}
void PreferenceManager::SetPowerupUpgradeLevel(std::string_view powerupName, int value) {
  Store().SetInt(PowerupKey(powerupName), std::clamp(value, 0, 3));
}

bool PreferenceManager::GetIsSkinPurchased(std::string_view skinName) {
  return GetExactlyOne(SkinPurchasedKey(skinName));
}
void PreferenceManager::SetIsSkinPurchased(std::string_view skinName) {
  Store().SetInt(SkinPurchasedKey(skinName), 1);
}
bool PreferenceManager::GetIsSkinEquipped(std::string_view skinName) {
  return GetExactlyOne(SkinEquippedKey(skinName));
}
void PreferenceManager::SetIsSkinEquipped(std::string_view skinName, bool isEquipped) {
  SetFlag(SkinEquippedKey(skinName), isEquipped);
}

}  // namespace game
