/*
 * Checks how a SingletonSounds type finds its instance: it creates one when the world has none,
 * uses one that is placed, and logs an error when there are two. Each block builds its own world,
 * so the blocks also show that an instance from an earlier world is not handed out in the next.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/sound/SingletonSounds.h"
#include "support/TestWorld.h"

namespace {

class Chime : public game::SingletonSounds<Chime> {
  SKEETER_TYPE(Chime, game::SingletonSounds<Chime>)
};
SKEETER_REGISTER(Chime) {
  (void)t;
}

using engine::LogLevel;

TEST(SingletonSounds, MadeWhenMissingFoundWhenPresentAndDuplicatesReported) {
  {
    testing_support::TestWorld t;
    Chime* made = Chime::instance(t.world);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "(singleton) Chime");
    EXPECT_EQ(Chime::instance(t.world), made);  // looked up once
    // Two calls have been made by now, yet the log holds a single creation message.
    EXPECT_EQ(t.log.Lines(LogLevel::Info),
              (std::vector<std::string>{
                  "[Singleton] An instance of Chime is needed in the scene, so '(singleton) Chime "
                  "(GameObject)' was created with DontDestroyOnLoad."}));
  }
  {
    // The instance of a world that is gone reads as absent; the new world's own is found.
    testing_support::TestWorld t;
    Chime* placed = t.world.CreateObject("Bell")->AddComponent<Chime>();
    EXPECT_EQ(Chime::instance(t.world), placed);
    EXPECT_TRUE(t.log.Contains("[Singleton] Using instance already created: Bell"));
  }
  {
    testing_support::TestWorld t;
    Chime* first = t.world.CreateObject("A")->AddComponent<Chime>();
    t.world.CreateObject("B")->AddComponent<Chime>();
    // A duplicate is reported but not fatal: the caller still gets the first one made.
    EXPECT_EQ(Chime::instance(t.world), first);
    EXPECT_EQ(t.log.Lines(LogLevel::Error),
              (std::vector<std::string>{"[Singleton] Something went really wrong  - there should "
                                        "never be more than 1 singleton! Reopening the scene "
                                        "might fix it."}));
  }
}

}  // namespace
