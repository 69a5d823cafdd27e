/*
 * Checks when a scene switch takes effect and what survives it, using the demo scene from the real
 * asset folder and a small scene with a Manager. Requests only queue work, so the tests run frames
 * by hand and look at the operation, the active scene and the objects between them. A plain load
 * finishes within one frame, while an asynchronous one builds first and activates in a later
 * frame.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"

using datatest::Manager;

namespace {

// The shipped demo scene, loaded from the real asset folder.
class DemoSceneTest : public DataFixture {
 protected:
  DemoSceneTest() {
    // Replaces the test's own folder as the asset root, so files made with Write are not seen by
    // these tests.
    assets->SetRoot(SKEETER_ASSETS_DIR);
    scenes->SceneLoaded().Add([this](const engine::LoadedScene& s) { loaded.push_back(s.name); });
  }
  void Frame() { world->RunFrame(0.02); }
  std::vector<std::string> loaded;
};

}  // namespace

TEST_F(DemoSceneTest, ASceneLoadsAtTheEndOfTheFrameAndBecomesTheActiveOne) {
  auto op = scenes->LoadScene("Demo");
  // The request alone changes nothing; the scene appears only once the frame has run.
  EXPECT_EQ(world->Find("Room"), nullptr);
  EXPECT_EQ(scenes->ActiveSceneName(), "");
  Frame();
  ASSERT_TRUE(op->Succeeded());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(Errors(), 0) << log->lines.front().text;
  EXPECT_EQ(scenes->ActiveSceneName(), "Demo");
  EXPECT_EQ(loaded, std::vector<std::string>{"Demo"});
  engine::GameObject* lamp = world->Find("Room/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->Layer(), 2);
  EXPECT_EQ(lamp->Tag(), "Light");
  engine::GameObject* thing = world->Find("Room/Thing");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->Tag(), "Prop");
  EXPECT_FALSE(thing->GetTransform().Find("Top")->GetGameObject().ActiveSelf());
  EXPECT_EQ(thing->GetTransform().Position(), engine::Vec3(0, 0, 3));
}

TEST_F(DemoSceneTest, ASwitchDestroysTheOldSceneButNotPersistentObjects) {
  // A Ref turns false once its object is destroyed, so it can be tested after the switch where a
  // raw pointer could not.
  engine::Ref<engine::GameObject> before = world->CreateObject("MadeByCode");
  scenes->LoadScene("Demo");
  Frame();
  EXPECT_FALSE(before);
  engine::Ref<engine::GameObject> room = world->Find("Room");
  engine::Ref<engine::GameObject> keeper = world->Find("DemoKeeper");
  ASSERT_TRUE(room && keeper);
  EXPECT_EQ(keeper->Scene(), engine::kPersistentScene);

  scenes->LoadScene("Demo");
  Frame();
  EXPECT_FALSE(room);
  EXPECT_TRUE(keeper);
  EXPECT_NE(world->Find("Room"), nullptr);
  // The first keeper survived and the second load brought its own, so there are two.
  EXPECT_EQ(world->RootsOf(engine::kPersistentScene).size(), 2u);
  EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(DemoSceneTest, AnAsynchronousLoadReportsNinetyPercentThenActivatesOnTheNextFrame) {
  engine::Ref<engine::GameObject> old = world->CreateObject("Old");
  auto op = scenes->LoadSceneAsync("Demo");
  EXPECT_EQ(op->Progress(), 0.0f);
  Frame();
  // The first frame builds the new scene without waking it, so the old objects are still alive and
  // Find does not see the new ones.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(old);
  EXPECT_EQ(world->Find("Room"), nullptr);  // built but asleep
  EXPECT_EQ(scenes->ActiveSceneName(), "");
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_FALSE(old);
  EXPECT_NE(world->Find("Room/Thing/Base"), nullptr);
  EXPECT_EQ(world->Find("DemoKeeper")->Scene(), engine::kPersistentScene);
  EXPECT_EQ(scenes->ActiveSceneName(), "Demo");
}

TEST_F(DemoSceneTest, AnAsynchronousLoadWaitsAtNinetyPercentUntilItMayActivate) {
  auto op = scenes->LoadSceneAsync("Demo");
  op->allowSceneActivation = false;
  // Four frames are more than the two an unheld load needs, so only the flag can be holding it
  // back.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(world->Find("Room"), nullptr);
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->Succeeded());
  EXPECT_NE(world->Find("Room"), nullptr);
}

// Both kinds of load are asked for the same missing file, and each logs its own error, which makes
// the two counted below.
TEST_F(DemoSceneTest, AMissingSceneFailsAndLeavesTheCurrentOneInPlace) {
  scenes->LoadScene("Demo");
  Frame();
  auto op = scenes->LoadScene("Nowhere");
  auto async = scenes->LoadSceneAsync("Nowhere");
  Frame();
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_FALSE(async->Succeeded());
  EXPECT_EQ(scenes->ActiveSceneName(), "Demo");
  EXPECT_NE(world->Find("Room"), nullptr);
  EXPECT_EQ(Errors(), 2);
  EXPECT_NE(LineWith("scenes/Nowhere.json: no such scene file"), "");
}

TEST_F(DataFixture, TheOldScenesManagerIsGoneBeforeTheNewOneWakes) {
  Write("scenes/Level.json",
        R"({"objects": [{"name": "M", "components": [{"type": "Manager"}]}]})");
  // The static may still hold a value from another test, and a live one would keep the new Manager
  // from registering.
  Manager::instance = nullptr;
  ASSERT_EQ(LoadScene("scenes/Level.json"), 0);
  engine::Ref<Manager> first = Manager::instance;
  ASSERT_TRUE(first);
  // Manager registers only if no live instance exists. Were the old one still alive when the new
  // one woke, the new one would skip registering, and instance would be empty once the old one was
  // gone.
  ASSERT_EQ(LoadScene("scenes/Level.json"), 0);
  EXPECT_FALSE(first);
  ASSERT_TRUE(Manager::instance);
  EXPECT_TRUE(Manager::instance->registered);
  Manager::instance = nullptr;
}
