/*
 * Loads the hazard templates from the asset folder and checks that their references are connected
 * after instantiation. Place loads a template by name, creates it and runs one frame, so
 * components have started before they are examined. The test looks at the fan, both coils and the
 * frog in one world. Its final log check therefore covers the loading and start-up of them all.
 */
#include <gtest/gtest.h>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/render/LineRenderer.h"
#include "game/hazards/Coil.h"
#include "game/hazards/ElectricCoil.h"
#include "game/hazards/Fan.h"
#include "game/hazards/Frog.h"
#include "game/hazards/HazardWorld.h"

namespace {

// The shipped hazard templates, placed in a world with the mosquito.
class HazardTemplates : public hazardtest::HazardWorld {
 protected:
  HazardTemplates() { world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR); }
  engine::GameObject* Place(const std::string& name) {
    engine::Ref<engine::Template> t =
        world.GetSystem<engine::AssetDatabase>().Load<engine::Template>("templates/hazards/" +
                                                                        name + ".json");
    // A template that fails to load gives null, which the callers turn into a test failure with
    // ASSERT_TRUE.
    if (!t) return nullptr;
    auto* o = engine::Instantiate(*t);
    world.RunFrame(0.02);
    return o;
  }
};

TEST_F(HazardTemplates, EachHazardComesWiredToItsMarkerAndParts) {
  auto* fan = Place("Fan");
  ASSERT_TRUE(fan);
  auto* f = fan->GetComponent<game::Fan>();
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->blades) << "the model's Blades node";
  EXPECT_EQ(f->blades->Name(), "Blades");
  EXPECT_TRUE(f->attentionImage);
  for (const char* coil : {"Coil", "ElectricCoil"}) {
    auto* o = Place(coil);
    ASSERT_TRUE(o) << coil;
    // Asks for the base type, so one loop can check the marker on both coils.
    auto* hazard = o->GetComponent<game::Hazard>();
    ASSERT_TRUE(hazard) << coil;
    EXPECT_TRUE(hazard->attentionImage) << coil;
  }
  // The loop would also accept a plain Coil here, so the concrete type is checked separately.
  EXPECT_TRUE(Place("ElectricCoil")->GetComponent<game::ElectricCoil>());
  auto* frog = Place("Frog");
  ASSERT_TRUE(frog);
  auto* g = frog->GetComponent<game::Frog>();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->frogMouthPosition);
  EXPECT_TRUE(g->Tongue());
  // The tongue must be hidden until a catch.
  EXPECT_FALSE(g->Tongue()->Enabled());
  EXPECT_EQ(g->mosquitoTransform.Get(), &mosquito->GetTransform())
      << "a frog placed without a mosquito watches the flying one";
  // Problems that only reach the log, and leave the pointers above intact, still fail the test
  // here.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
