/*
 * Pins down how preferences are stored: key names, defaults, number formats and clamping. SetUp
 * installs a new store in the static PreferenceManager and TearDown removes it, so no value passes
 * from one test to the next. Tests write through the manager and look at the raw store, or write
 * raw numbers and read through the manager. The last two tests walk the whole key table, so a new
 * entry is covered without further code.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceManager.h"

using game::PreferenceManager;

namespace {

// Each test gets a fresh in-memory store standing in for a fresh install.
class PreferenceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _log.SetEchoToStderr(false);
    _store = std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::InMemory{}, _log);
    PreferenceManager::UseStore(_store.get());
  }
  // Runs before the members are destroyed, so the static manager never points at a dead store.
  void TearDown() override { PreferenceManager::UseStore(nullptr); }
  engine::PreferenceStore& Store() { return *_store; }

 private:
  // Must stay above _store: the store is built with this log, and members are destroyed in reverse
  // order, so the store goes first.
  engine::Log _log;
  std::unique_ptr<engine::PreferenceStore> _store;
};

}  // namespace

TEST_F(PreferenceManagerTest, FreshInstallDefaults) {
  EXPECT_EQ(PreferenceManager::CurrentLevel(), 0);
  // The two level counters start apart, at 0 and 1, and must not be merged into one default.
  EXPECT_EQ(PreferenceManager::CurrentLeveldummy(), 1);
  EXPECT_EQ(PreferenceManager::CurrentCoins(), 0);
  // -1 stands for no skin, since 0 could be a real skin number.
  EXPECT_EQ(PreferenceManager::CurrentSkinNo(), -1);
  EXPECT_EQ(PreferenceManager::CurrentSkinOnComplete(), -1);
  EXPECT_EQ(PreferenceManager::CurrentSkinProgress(), 0.0f);
  EXPECT_EQ(PreferenceManager::PlayerSpeed(), 1.0f);
  // These five flags are true on an empty store. They are the inverted ones, stored as 0 for true.
  EXPECT_TRUE(PreferenceManager::IsSoundEnabled());
  EXPECT_TRUE(PreferenceManager::IsMusicEnabled());
  EXPECT_TRUE(PreferenceManager::IsHapticEnabled());
  EXPECT_TRUE(PreferenceManager::IsFirstTimeLevelPlaying());
  EXPECT_TRUE(PreferenceManager::IsFirstTimePlaying());
  EXPECT_FALSE(PreferenceManager::ShownMachineTutorial());
  EXPECT_FALSE(PreferenceManager::ShownDangerBarTutorial());
  EXPECT_EQ(PreferenceManager::GetPowerupUpgradeLevel("Shield"), 0);
  EXPECT_FALSE(PreferenceManager::GetIsSkinPurchased("Tiger"));
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Tiger"));
}

TEST_F(PreferenceManagerTest, InvertedFlagsStoreZeroForTrue) {
  // Plain function pointers are enough because the manager's accessors are static; the key is the
  // name expected in the store.
  struct Case {
    const char* key;
    void (*set)(bool);
    bool (*get)();
  };
  const Case cases[] = {
      {"SoundEnabled", PreferenceManager::SetIsSoundEnabled, PreferenceManager::IsSoundEnabled},
      {"MusicEnabled", PreferenceManager::SetIsMusicEnabled, PreferenceManager::IsMusicEnabled},
      {"HapticsEnabled", PreferenceManager::SetIsHapticEnabled, PreferenceManager::IsHapticEnabled},
      {"FirstTimeLevelPlay", PreferenceManager::SetIsFirstTimeLevelPlaying,
       PreferenceManager::IsFirstTimeLevelPlaying},
      {"FirstTimePlay", PreferenceManager::SetIsFirstTimePlaying,
       PreferenceManager::IsFirstTimePlaying},
  };
  for (const Case& c : cases) {
    c.set(false);
    // The fallback -7 is neither 0 nor 1, so a write that never reached this key cannot pass by
    // accident.
    EXPECT_EQ(Store().GetInt(c.key, -7), 1) << c.key;
    EXPECT_FALSE(c.get()) << c.key;
    c.set(true);
    EXPECT_EQ(Store().GetInt(c.key, -7), 0) << c.key;
    EXPECT_TRUE(c.get()) << c.key;
  }
}

TEST_F(PreferenceManagerTest, PlainFlagsAreTrueOnlyForExactlyOne) {
  // 2 is non-zero and still reads false, because the flag is compared with 1 and not tested for
  // truth.
  Store().SetInt("MachineTutorial", 2);
  EXPECT_FALSE(PreferenceManager::ShownMachineTutorial());
  PreferenceManager::SetShownMachineTutorial(true);
  EXPECT_EQ(Store().GetInt("MachineTutorial"), 1);
  EXPECT_TRUE(PreferenceManager::ShownMachineTutorial());
}

TEST_F(PreferenceManagerTest, UpgradeLevelsAreClampedOnWrite) {
  // Levels are kept within 0 to 3: 5 is stored as 3, -2 as 0, and 2 goes through unchanged.
  PreferenceManager::SetPowerupUpgradeLevel("Shield", 5);
  EXPECT_EQ(Store().GetInt("Ability_Shield_UpgradeNo"), 3);
  PreferenceManager::SetPowerupUpgradeLevel("Shield", -2);
  // With -9 as the fallback, the 0 must come from a real write and not from a missing key.
  EXPECT_EQ(Store().GetInt("Ability_Shield_UpgradeNo", -9), 0);
  PreferenceManager::SetPowerupUpgradeLevel("SpeedBooster", 2);
  EXPECT_EQ(PreferenceManager::GetPowerupUpgradeLevel("SpeedBooster"), 2);
}

TEST_F(PreferenceManagerTest, SkinKeysHaveTheirTwoShapes) {
  PreferenceManager::SetIsSkinPurchased("Tiger");
  PreferenceManager::SetIsSkinEquipped("Tiger", true);
  // The purchased key has an underscore before its last word and the equipped key has none.
  // Tidying either shape would cut players off from values they have already saved.
  EXPECT_EQ(Store().GetInt("IsSkin_Tiger_Purchased"), 1);
  EXPECT_EQ(Store().GetInt("IsSkin_TigerEquipped"), 1);
  EXPECT_FALSE(Store().HasKey("IsSkin_Tiger_Equipped"));
  // Taking a skin off clears only the equipped key; the purchase stays.
  PreferenceManager::SetIsSkinEquipped("Tiger", false);
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Tiger"));
  EXPECT_TRUE(PreferenceManager::GetIsSkinPurchased("Tiger"));
}

TEST_F(PreferenceManagerTest, ValuesRoundTrip) {
  PreferenceManager::SetCurrentLevel(7);
  PreferenceManager::SetCurrentLeveldummy(12);
  PreferenceManager::SetCurrentCoins(250);
  // 0.75 has an exact binary form, so the float can be compared with EXPECT_EQ.
  PreferenceManager::SetCurrentSkinProgress(0.75f);
  EXPECT_EQ(Store().GetInt("unlockedLevels"), 7);
  EXPECT_EQ(Store().GetInt("unlockedLevelsDummy"), 12);
  EXPECT_EQ(Store().GetInt("currentCoins"), 250);
  EXPECT_EQ(Store().GetFloat("currentSkinProgress"), 0.75f);
}

// Every key of the table through the generic get and set: a missing key reads its default,
// a write stores the type's representation (flags as 1/0, inverted ones as 0/1) and reads
// back, and a flag holding anything but its "true" number reads false.
TEST_F(PreferenceManagerTest, EveryKeyOfTheTableReadsItsDefaultAndRoundTrips) {
  using game::PreferenceType;
  for (const game::PreferenceKey& key : game::PreferenceKeys::All) {
    // For builds the stored name. Every key is given "Shield", so the loop needs no special case
    // for those that take a name.
    const std::string stored = key.For("Shield");
    SCOPED_TRACE(stored);
    // Besides proving the store is fresh, this fails if an earlier entry of the loop wrote to the
    // same name. It is an ASSERT because the default checks below mean nothing once the key
    // exists.
    ASSERT_FALSE(Store().HasKey(stored));
    switch (key.type) {
      case PreferenceType::Int:
        // The default is read before anything is written; after SetInt it could no longer be seen.
        EXPECT_EQ(PreferenceManager::GetInt(key, "Shield"), key.storedDefault);
        PreferenceManager::SetInt(key, 2, "Shield");
        EXPECT_EQ(Store().GetInt(stored, -9), 2);
        EXPECT_EQ(PreferenceManager::GetInt(key, "Shield"), 2);
        break;
      case PreferenceType::Float:
        EXPECT_EQ(PreferenceManager::GetFloat(key, "Shield"), key.storedDefault);
        PreferenceManager::SetFloat(key, 0.5f, "Shield");
        EXPECT_EQ(Store().GetFloat(stored, -9), 0.5f);
        EXPECT_EQ(PreferenceManager::GetFloat(key, "Shield"), 0.5f);
        break;
      case PreferenceType::String:
        EXPECT_EQ(PreferenceManager::GetString(key, "Shield"), "");
        PreferenceManager::SetString(key, "True", "Shield");
        EXPECT_EQ(Store().GetString(stored), "True");
        break;
      case PreferenceType::Flag:
        // A missing inverted flag reads true and a missing plain one false, so the expected value
        // is the inverted field itself.
        EXPECT_EQ(PreferenceManager::GetFlag(key, "Shield"), key.inverted);
        PreferenceManager::SetFlag(key, true, "Shield");
        // True is stored as 0 for an inverted flag and 1 for a plain one; false is the other way
        // round.
        EXPECT_EQ(Store().GetInt(stored, -9), key.inverted ? 0 : 1);
        EXPECT_TRUE(PreferenceManager::GetFlag(key, "Shield"));
        PreferenceManager::SetFlag(key, false, "Shield");
        EXPECT_EQ(Store().GetInt(stored, -9), key.inverted ? 1 : 0);
        EXPECT_FALSE(PreferenceManager::GetFlag(key, "Shield"));
        // 2 is the "true" number of neither kind, so both must read false.
        Store().SetInt(stored, 2);
        EXPECT_FALSE(PreferenceManager::GetFlag(key, "Shield"));
        break;
    }
  }
}

// Two entries sharing a stored key would overwrite each other's values.
TEST_F(PreferenceManagerTest, NoTwoKeysOfTheTableShareAStoredKey) {
  std::set<std::string> seen;
  for (const game::PreferenceKey& key : game::PreferenceKeys::All) {
    // insert reports false in `second` when the name is already in the set. One skin name for all
    // entries is enough to reveal two that build the same key.
    EXPECT_TRUE(seen.insert(key.For("Tiger")).second) << key.For("Tiger");
  }
}
