/*
 * Checks that a consent answer kept in a file outlives the run that recorded it. Each call to the
 * fixture's Update stands for one program start: it builds a new world, points it at the same file
 * and returns the status after the callback. The file is thus the only state carried from one call
 * to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/consent/ConsentInformation.h"
#include "support/TestWorld.h"

namespace {

using kit::ConsentStatus;

struct Store : ::testing::Test {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("consent-" + std::to_string(::getpid()) + ".json");
  // Tests in one process share this path, so a leftover answer would turn the next test's Required
  // into Obtained.
  ~Store() override { std::filesystem::remove(file); }

  // A fresh run: a new world reads the store and updates.
  ConsentStatus Update(kit::DebugGeography geography = kit::DebugGeography::EEA) {
    run = std::make_unique<testing_support::TestWorld>();
    // Replacing run destroyed the previous world, so info must be fetched again; pointers kept
    // from an earlier Update dangle.
    info = &run->world.GetSystem<kit::ConsentInformation>();
    info->UseStoreFile(file);
    kit::ConsentRequestParameters p;
    p.debugSettings.geography = geography;
    bool answered = false;
    info->Update(p, [&](auto) { answered = true; });
    EXPECT_EQ(info->Status(), ConsentStatus::Unknown);  // not before the answer arrives
    run->Run(0.04);
    EXPECT_TRUE(answered);
    return info->Status();
  }
  std::unique_ptr<testing_support::TestWorld> run;
  kit::ConsentInformation* info = nullptr;
};

TEST_F(Store, TheAnswerSurvivesARestartAndAResetForgetsIt) {
  EXPECT_EQ(Update(), ConsentStatus::Required);
  EXPECT_FALSE(info->CanRequestAds());
  // The two choices differ, so mixing them up on the way through the file would show.
  info->Record({false, true});
  EXPECT_EQ(Update(), ConsentStatus::Obtained);
  EXPECT_TRUE(info->CanRequestAds());
  EXPECT_FALSE(info->Choice().personalisedAds);
  EXPECT_TRUE(info->Choice().analytics);
  // The next Update builds a new world, so the reset has to reach the file and not just memory.
  info->Reset();
  EXPECT_EQ(Update(), ConsentStatus::Required);
}

TEST_F(Store, OutsideTheConsentAreaNothingIsAskedAndEverythingAllowed) {
  EXPECT_EQ(Update(kit::DebugGeography::NotEEA), ConsentStatus::NotRequired);
  EXPECT_TRUE(info->CanRequestAds());
  EXPECT_FALSE(info->IsConsentFormAvailable());
  EXPECT_TRUE(info->Choice().personalisedAds);
}

TEST_F(Store, AGarbageFileIsNamedAndReadAsNoAnswer) {
  for (const char* garbage : {"\x01\x02 not json", "[1, 2]", R"({"answered": true})", "{"}) {
    std::ofstream(file, std::ios::binary) << garbage;
    EXPECT_EQ(Update(), ConsentStatus::Required) << garbage;
    EXPECT_TRUE(run->log.Contains("Consent store " + file.string())) << garbage;
    EXPECT_TRUE(std::filesystem::exists(file));  // left for the next answer to replace
  }
}

}  // namespace
