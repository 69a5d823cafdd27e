#include <gtest/gtest.h>

#include "engine/automation/RecorderSystem.h"
#include "game/sound/SoundManager.h"
#include "support/TestWorld.h"

namespace {

// What the player would hear or feel reaches the recorder, clips or not.
TEST(SoundManager, MusicEffectsAndHapticsAreRecorded) {
  testing_support::TestWorld t;
  std::vector<std::string> seen;
  t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        seen.push_back(e.kind + ":" + e.name + (e.args.empty() ? "" : " " + e.args.dump()));
      });
  auto* sound = t.world.CreateObject("Sound")->AddComponent<game::SoundManager>();
  sound->PlayMainMenuMusic(0.5f);
  sound->PlaySFX(game::SFX::SFX_OptionalObjectiveCompleted);
  sound->PlayHaptic(2);
  sound->StopMainMenuMusic();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"(sound:music {"volume":0.5})",
                      R"(sound:play {"channel":"FG","effect":"SFX_OptionalObjectiveCompleted"})",
                      R"(haptic:impact {"level":2})", "sound:musicStop"}));
}

}  // namespace
