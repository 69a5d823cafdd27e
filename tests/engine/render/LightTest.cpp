/*
 * Checks how lights and scene lighting are chosen from a world and how bad settings are handled
 * when a component wakes. Tests create components through Woken, which applies settings before
 * activation, then look at the log and at the values left behind. The world and its log capture
 * are fresh for each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/SceneLighting.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class LightTest : public ::testing::Test {
 protected:
  World world{WorldOptions{.echoLogToStderr = false}};
  // Declared after the world because it is built from the world's log, and so it is also destroyed
  // first.
  testing_support::LogCapture log{world.GetLog()};

  // Adds T to an inactive object, lets `set` change it, then wakes it as a loader would.
  template <class T>
  T* Woken(const char* name, const std::function<void(T&)>& set) {
    GameObject* o = world.CreateObject(name);
    // Has to come before the component is added: on an active object it could wake with its
    // default values, and the checks would miss what `set` changes.
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    set(*c);
    o->SetActive(true);
    return c;
  }
};

}  // namespace

TEST_F(LightTest, TheKeyLightIsTheFirstEnabledOneAndShinesAlongItsForward) {
  EXPECT_EQ(Light::Key(world), nullptr);
  Light* off = Woken<Light>("Off", [](Light& l) { l.SetEnabled(false); });
  Light* sun = Woken<Light>("Sun", [](Light&) {});
  Woken<Light>("Second", [](Light&) {});
  // Forward is +z at rest, and a pitch of 90 degrees turns it to -y.
  sun->GetTransform().SetEulerAngles({90, 0, 0});
  EXPECT_EQ(Light::Key(world), sun);
  EXPECT_NEAR(sun->Direction().y, -1, 1e-5f) << "pitched 90 degrees down";
  off->SetEnabled(true);
  // The light created first wins once enabled, even though it was switched on last.
  EXPECT_EQ(Light::Key(world), off);
}

TEST_F(LightTest, OutOfRangeSettingsAreNamedOnceAndReplacedByTheirDefaults) {
  struct Case {
    const char* field;
    // A pointer to member lets one loop set and read back whichever field the case names.
    float Light::*member;
    float bad;
  };
  const Light defaults;
  // NaN is included because comparisons such as x < 0 are false for it, so a simple range check
  // can let it through.
  const Case cases[] = {
      {"intensity", &Light::intensity, -1},
      {"shadowStrength", &Light::shadowStrength, 1.5f},
      {"shadowDistance", &Light::shadowDistance, 0},
      {"shadowNormalBias", &Light::shadowNormalBias, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    // Lights from earlier cases stay in the world, so the log is emptied to count the errors of
    // this one alone.
    log.lines.clear();
    Light* l = Woken<Light>("Sun", [&](Light& light) { light.*c.member = c.bad; });
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.field;
    EXPECT_TRUE(log.Contains(std::string("'Sun': ") + c.field)) << c.field;
    // This also shows that the NaN is gone, as NaN would not equal anything.
    EXPECT_EQ(l->*c.member, defaults.*c.member) << c.field;
  }
}

TEST_F(LightTest, FogThatEndsBeforeItStartsIsSwitchedOffWithOneError) {
  auto* good = Woken<SceneLighting>("Good", [](SceneLighting& s) {
    s.fog = true;
    s.fogStart = 2;
    s.fogEnd = 9;
  });
  EXPECT_TRUE(good->fog);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The same two distances swapped, so their order is all that differs from the good case.
  auto* bad = Woken<SceneLighting>("Bad", [](SceneLighting& s) {
    s.fog = true;
    s.fogStart = 9;
    s.fogEnd = 2;
  });
  EXPECT_FALSE(bad->fog);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("'Bad'"));
  EXPECT_EQ(SceneLighting::Current(world), good) << "the first in hierarchy order counts";
}
