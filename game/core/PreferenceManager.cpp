/*
 * Reads and writes the game's saved values, taking each key, type and default from the
 * PreferenceKeys table. The named properties call the typed accessors, which check the entry's
 * type, build the key with For and ask Store where to look. That is the store given to UseStore,
 * or one in memory when none is set. No value is cached here, so a change of store takes effect at
 * the next call.
 */
#include "game/core/PreferenceManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

namespace {

// Not owned: the store must stay alive until another one, or null, is set.
engine::PreferenceStore* g_store = nullptr;

engine::PreferenceStore& MemoryStore() {
  // Declared before the store that is given it, so it is destroyed after that store.
  static engine::Log log;
  static engine::PreferenceStore store(engine::PreferenceStore::InMemory{}, log);
  return store;
}

using K = PreferenceKeys;
constexpr int kMaxUpgradeLevel = 3;

}  // namespace

// Values already written to the memory store are not carried over, so set the store before the
// first read or write. Null goes back to the memory store and what it held.
void PreferenceManager::UseStore(engine::PreferenceStore* store) {
  g_store = store;
}

engine::PreferenceStore& PreferenceManager::Store() {
  return g_store ? *g_store : MemoryStore();
}

// ---- Any key of the table

int PreferenceManager::GetInt(const PreferenceKey& key, std::string_view item) {
  // Like the other asserts here, this is gone when NDEBUG is defined; the type is then not checked
  // at all.
  assert(key.type == PreferenceType::Int);
  // The table holds defaults as floats; rounding gives back the whole number, such as -1 for the
  // skin number.
  return Store().GetInt(key.For(item), static_cast<int>(std::lround(key.storedDefault)));
}
void PreferenceManager::SetInt(const PreferenceKey& key, int value, std::string_view item) {
  assert(key.type == PreferenceType::Int);
  Store().SetInt(key.For(item), value);
}
float PreferenceManager::GetFloat(const PreferenceKey& key, std::string_view item) {
  assert(key.type == PreferenceType::Float);
  return Store().GetFloat(key.For(item), key.storedDefault);
}
void PreferenceManager::SetFloat(const PreferenceKey& key, float value, std::string_view item) {
  assert(key.type == PreferenceType::Float);
  Store().SetFloat(key.For(item), value);
}
bool PreferenceManager::GetFlag(const PreferenceKey& key, std::string_view item) {
  assert(key.type == PreferenceType::Flag);
  int stored = Store().GetInt(key.For(item), static_cast<int>(std::lround(key.storedDefault)));
  // A stored 2 reads false for both kinds of flag. SoundEnabled is inverted with default 0, so a
  // missing key reads true.
  return key.inverted ? stored == 0 : stored == 1;
}
void PreferenceManager::SetFlag(const PreferenceKey& key, bool value, std::string_view item) {
  assert(key.type == PreferenceType::Flag);
  // The comparison flips inverted flags: true on SoundEnabled is true != true, which stores 0,
  // while true on MachineTutorial is true != false, which stores 1.
  Store().SetInt(key.For(item), value != key.inverted ? 1 : 0);
}
std::string PreferenceManager::GetString(const PreferenceKey& key, std::string_view item) {
  assert(key.type == PreferenceType::String);
  // No default is passed, as the table's default is a number.
  return Store().GetString(key.For(item));
}
void PreferenceManager::SetString(const PreferenceKey& key, std::string_view value,
                                  std::string_view item) {
  assert(key.type == PreferenceType::String);
  Store().SetString(key.For(item), value);
}

// ---- The properties

int PreferenceManager::CurrentLevel() {
  return GetInt(K::CurrentLevel);
}
void PreferenceManager::SetCurrentLevel(int value) {
  SetInt(K::CurrentLevel, value);
}
// Kept under its own key and starting at 1, where CurrentLevel starts at 0; setting one leaves the
// other as it was.
int PreferenceManager::CurrentLeveldummy() {
  return GetInt(K::CurrentLeveldummy);
}
void PreferenceManager::SetCurrentLeveldummy(int value) {
  SetInt(K::CurrentLeveldummy, value);
}
int PreferenceManager::CurrentCoins() {
  return GetInt(K::CurrentCoins);
}
void PreferenceManager::SetCurrentCoins(int value) {
  SetInt(K::CurrentCoins, value);
}
// Reads -1 until a skin number is saved, so check it before using it as an index.
int PreferenceManager::CurrentSkinNo() {
  return GetInt(K::CurrentSkinNo);
}
void PreferenceManager::SetCurrentSkinNo(int value) {
  SetInt(K::CurrentSkinNo, value);
}
float PreferenceManager::CurrentSkinProgress() {
  return GetFloat(K::CurrentSkinProgress);
}
void PreferenceManager::SetCurrentSkinProgress(float value) {
  SetFloat(K::CurrentSkinProgress, value);
}
int PreferenceManager::CurrentSkinOnComplete() {
  return GetInt(K::CurrentSkinOnComplete);
}
void PreferenceManager::SetCurrentSkinOnComplete(int value) {
  SetInt(K::CurrentSkinOnComplete, value);
}
float PreferenceManager::PlayerSpeed() {
  return GetFloat(K::PlayerSpeed);
}
void PreferenceManager::SetPlayerSpeed(float value) {
  SetFloat(K::PlayerSpeed, value);
}

// True on a new save, and stays so until false is set.
bool PreferenceManager::IsFirstTimeLevelPlaying() {
  return GetFlag(K::FirstTimeLevelPlay);
}
void PreferenceManager::SetIsFirstTimeLevelPlaying(bool value) {
  SetFlag(K::FirstTimeLevelPlay, value);
}
bool PreferenceManager::IsFirstTimePlaying() {
  return GetFlag(K::FirstTimePlay);
}
void PreferenceManager::SetIsFirstTimePlaying(bool value) {
  SetFlag(K::FirstTimePlay, value);
}
bool PreferenceManager::IsSoundEnabled() {
  return GetFlag(K::SoundEnabled);
}
void PreferenceManager::SetIsSoundEnabled(bool value) {
  SetFlag(K::SoundEnabled, value);
}
bool PreferenceManager::IsMusicEnabled() {
  return GetFlag(K::MusicEnabled);
}
void PreferenceManager::SetIsMusicEnabled(bool value) {
  SetFlag(K::MusicEnabled, value);
}
bool PreferenceManager::IsHapticEnabled() {
  return GetFlag(K::HapticsEnabled);
}
void PreferenceManager::SetIsHapticEnabled(bool value) {
  SetFlag(K::HapticsEnabled, value);
}

bool PreferenceManager::ShownMachineTutorial() {
  return GetFlag(K::MachineTutorial);
}
void PreferenceManager::SetShownMachineTutorial(bool value) {
  SetFlag(K::MachineTutorial, value);
}
bool PreferenceManager::ShownDangerBarTutorial() {
  return GetFlag(K::ShownDangerBarTutorial);
}
void PreferenceManager::SetShownDangerBarTutorial(bool value) {
  SetFlag(K::ShownDangerBarTutorial, value);
}

int PreferenceManager::GetPowerupUpgradeLevel(std::string_view powerupName) {
  // Not clamped here: a level that reached the store by another way than the setter can lie
  // outside 0..3.
  return GetInt(K::PowerupUpgrade, powerupName);
}
void PreferenceManager::SetPowerupUpgradeLevel(std::string_view powerupName, int value) {
  // A level of 5 is stored as 3, and -1 as 0.
  SetInt(K::PowerupUpgrade, std::clamp(value, 0, kMaxUpgradeLevel), powerupName);
}

bool PreferenceManager::GetIsSkinPurchased(std::string_view skinName) {
  return GetFlag(K::SkinPurchased, skinName);
}
// Can only mark a skin as bought; taking that back needs SetFlag with the table's key.
void PreferenceManager::SetIsSkinPurchased(std::string_view skinName) {
  SetFlag(K::SkinPurchased, true, skinName);
}
bool PreferenceManager::GetIsSkinEquipped(std::string_view skinName) {
  return GetFlag(K::SkinEquipped, skinName);
}
// Touches the named skin alone, so a caller that wants a single skin equipped has to clear the
// previous one itself.
void PreferenceManager::SetIsSkinEquipped(std::string_view skinName, bool isEquipped) {
  SetFlag(K::SkinEquipped, isEquipped, skinName);
}

}  // namespace game
