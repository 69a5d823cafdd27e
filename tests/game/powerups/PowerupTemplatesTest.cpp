/*
 * Loads powerup templates from the asset folder and checks that the components inside them come
 * out wired. Each template goes through Place, which loads it, instantiates it and runs a frame in
 * the fixture's world, and the test then reads the components off the object it gets back.
 */
#include <gtest/gtest.h>

#include "engine/cutscene/CutscenePlayer.h"
#include "engine/data/Instantiate.h"
#include "game/powerups/AbilityMachine.h"
#include "game/powerups/PowerupTrigger.h"
#include "game/powerups/PowerupWorld.h"

namespace {

class PowerupTemplates : public poweruptest::PowerupWorld {
 protected:
  // Gives null when no template is loaded, so a caller asserts on the result before reading it.
  // "Pickup" loads templates/powerups/Pickup.json.
  engine::GameObject* Place(const std::string& name) {
    auto t = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>("templates/powerups/" +
                                                                             name + ".json");
    if (!t) return nullptr;
    auto* o = engine::Instantiate(*t);
    world.RunFrame(0.02);
    return o;
  }
};

TEST_F(PowerupTemplates, TheMachineTurnsItsDrumForTwoSecondsAndTheZonesGiveTheirPowerups) {
  auto* machine = Place("BloodMachine");
  ASSERT_TRUE(machine);
  auto* volume = machine->GetComponent<game::AbilityMachine>();
  ASSERT_TRUE(volume && volume->playableDirector);
  EXPECT_EQ(volume->playableDirector->Duration(), 2);
  ASSERT_EQ(volume->playableDirector->transformTracks.size(), 1u);
  engine::Transform* drum = volume->playableDirector->transformTracks[0].target.Get();
  ASSERT_TRUE(drum) << "the model's Drum node";
  EXPECT_EQ(drum->Name(), "Drum");
  auto* pickup = Place("Pickup");
  ASSERT_TRUE(pickup);
  EXPECT_EQ(pickup->GetComponent<game::PowerupTrigger>()->myType, game::PowerupType::Shield);
  auto* zone = Place("HealZone");
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->GetComponent<game::PowerupTrigger>()->myType, game::PowerupType::HealPotion);
  // Checked last, so it covers all three loads and the frame run after each.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
