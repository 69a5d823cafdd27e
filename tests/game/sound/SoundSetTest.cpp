/*
 * Checks the committed sound set against the assets on disk. The set is read twice over: through
 * the asset database, to show that it loads without errors, and as raw JSON, to get at the file
 * names. The first test walks the fields of SoundsSO and loads their clips; the second measures
 * the seam of the looping ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioClipCache.h"
#include "engine/data/AssetDatabase.h"
#include "game/sound/SoundsSO.h"
#include "support/TestWorld.h"

namespace {

const char* kSoundSet = "data/sound/Sounds.json";

nlohmann::json ReadSoundSet() {
  std::ifstream in(std::string(SKEETER_ASSETS_DIR) + "/" + kSoundSet);
  std::stringstream text;
  text << in.rdbuf();
  // Comments in the file are accepted, while malformed JSON throws and so fails the test.
  return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

// An entry is either one file name or a list of them; both come back as a list.
std::vector<std::string> FilesOf(const nlohmann::json& entry) {
  if (entry.is_string()) return {entry.get<std::string>()};
  std::vector<std::string> out;
  for (const auto& e : entry) out.push_back(e.get<std::string>());
  return out;
}

// The committed sound set names a clip for every entry, and every clip is a readable sound.
TEST(SoundSet, EveryEntryHasASoundFile) {
  testing_support::TestWorld t;
  auto& assets = t.world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  ASSERT_TRUE(assets.Load<game::SoundsSO>(kSoundSet));
  EXPECT_EQ(assets.ErrorCount(), 0);

  nlohmann::json set = ReadSoundSet();
  engine::AudioClipCache clips(SKEETER_ASSETS_DIR);
  for (const auto& field : game::SoundsSO::StaticType().Fields()) {
    // Goes by the fields of the type, so a field added there without an entry in the file fails
    // here.
    ASSERT_TRUE(set.contains(field.name)) << field.name << " has no clip";
    std::vector<std::string> files = FilesOf(set[field.name]);
    EXPECT_FALSE(files.empty()) << field.name;
    for (const std::string& file : files) {
      std::string error;
      auto clip = clips.Load(file, error);
      EXPECT_TRUE(error.empty()) << error;
      EXPECT_TRUE(clip->HasSound()) << file;
      EXPECT_LT(clip->Length(), 12.0) << file << " is too long for a small committed file";
    }
  }
}

// Loops restart without a click: the step from the last sample back to the first is no
// larger than the steps the sound itself makes.
TEST(SoundSet, LoopsJoinWithoutAClick) {
  nlohmann::json set = ReadSoundSet();
  engine::AudioClipCache clips(SKEETER_ASSETS_DIR);
  std::vector<std::string> loops = FilesOf(set["SFX_BloodSucking"]);
  for (const char* music : {"BG_MainMenu", "BG_SneakyGameplay", "BG_ChaseGameplay"}) {
    loops.push_back(set[music].get<std::string>());
  }
  for (const std::string& file : loops) {
    std::string error;
    auto clip = clips.Load(file, error);
    const auto& s = *clip->SharedSamples();
    ASSERT_GT(s.size(), 4u) << file;
    std::vector<int> steps;
    // Neighbours are two samples apart, which compares like with like when two channels are
    // interleaved; only the first channel is measured.
    for (size_t i = 2; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile, so a rare extreme jump does not set the limit: with 2000 steps this
    // is index 1998, the second largest.
    int typical = steps[steps.size() * 999 / 1000];
    // The last sample of that same channel sits at size - 2.
    int wrap = std::abs(s[0] - s[s.size() - 2]);
    EXPECT_LE(wrap, typical) << file;
  }
}

}  // namespace
