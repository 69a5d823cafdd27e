/*
 * Exercises a wallet that keeps two coin balances, its own totalCoins and the one saved in the
 * preferences, which start equal and may drift apart. MakeWallet saves a balance, builds the
 * wallet and runs a frame so that it is read; the tests then change coins and compare both
 * balances with the text. The preferences are reached through a static manager, so the fixture
 * points it at an in-memory store and detaches it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"
#include "game/ui/ResourceManager.h"
#include "support/LogCapture.h"

using game::PreferenceManager;
using game::ResourceManager;

namespace {

class WalletTest : public ::testing::Test {
 protected:
  WalletTest() { PreferenceManager::UseStore(&store); }
  ~WalletTest() override { PreferenceManager::UseStore(nullptr); }

  ResourceManager* MakeWallet(int saved) {
    PreferenceManager::SetCurrentCoins(saved);
    auto* o = world.CreateObject("Wallet");
    text = o->AddComponent<engine::Text>();
    auto* wallet = o->AddComponent<ResourceManager>();
    wallet->CoinsText = text;
    world.RunFrame(0.02);  // Start reads the saved balance
    return wallet;
  }

  // Declared first because the store and the capture are built on its log; members die in reverse
  // order, so both go before it.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  engine::Text* text = nullptr;
};

}  // namespace

TEST_F(WalletTest, AdditionsGrowBothBalancesSeparately) {
  auto* wallet = MakeWallet(100);
  EXPECT_EQ(text->text, "100");
  PreferenceManager::SetCurrentCoins(500);  // the saved balance moved on its own
  wallet->AddCoins(30);
  EXPECT_EQ(wallet->totalCoins, 130);
  // 500 + 30: an addition goes on top of the saved balance instead of copying the wallet's 130
  // over it.
  EXPECT_EQ(PreferenceManager::CurrentCoins(), 530);
  EXPECT_EQ(text->text, "130");
}

TEST_F(WalletTest, ADeductionSavesTheInMemoryBalanceAndNeverGoesNegative) {
  auto* wallet = MakeWallet(30);
  PreferenceManager::SetCurrentCoins(500);
  wallet->DeductCoins(10);
  // 30 - 10 = 20 replaces the saved 500.
  EXPECT_EQ(PreferenceManager::CurrentCoins(), 20);
  wallet->DeductCoins(50);
  EXPECT_EQ(wallet->totalCoins, 0);
  EXPECT_EQ(PreferenceManager::CurrentCoins(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Cash Amount cannot be less than 0"));
}

TEST_F(WalletTest, TheCountUpRunsOnRealTimeAndAnotherChangeMeanwhileLosesNothing) {
  auto* wallet = MakeWallet(10);
  world.GetTime().SetTimeScale(0);
  wallet->AddCoinsWithEffect(100);
  EXPECT_EQ(PreferenceManager::CurrentCoins(), 110);  // saved at once
  for (int i = 0; i < 30; ++i) world.RunFrame(0.02);
  int midway = wallet->totalCoins;
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 110);
  wallet->AddCoins(5);  // the count-up jumps to its end first
  EXPECT_EQ(wallet->totalCoins, 115);
  // 1.2 s more, in which a count-up still running would write over the 115.
  for (int i = 0; i < 60; ++i) world.RunFrame(0.02);
  EXPECT_EQ(wallet->totalCoins, 115);
  EXPECT_EQ(text->text, "115");
}

TEST_F(WalletTest, TheFirstWalletStaysAndALaterCopyDestroysItsObject) {
  auto* first = MakeWallet(0);
  engine::Ref<engine::GameObject> copy = world.CreateObject("Copy");
  copy->AddComponent<ResourceManager>();
  world.RunFrame(0.02);
  EXPECT_EQ(ResourceManager::Instance.Get(), first);
  // The reference turns false once its object is destroyed.
  EXPECT_FALSE(copy);
  EXPECT_EQ(first->GetGameObject().Scene(), engine::kPersistentScene);
}
