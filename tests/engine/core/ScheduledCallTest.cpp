#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using engine::World;

namespace {

struct Lamp : engine::Component {
  SKEETER_TYPE(Lamp, engine::Component)
 public:
  int flashes = 0;
  void Flash() { ++flashes; }
};

SKEETER_REGISTER(Lamp) {
  t.Method("Flash", &Lamp::Flash);
}

}  // namespace

TEST(ScheduledCalls, RunAfterTheirDelayInGameTime) {
  World world = QuietWorld();
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->Invoke("Flash", 0.3f);
  EXPECT_TRUE(lamp->IsInvoking("Flash"));
  world.RunFrame(0.1);
  world.RunFrame(0.1);
  EXPECT_EQ(lamp->flashes, 0);
  world.GetTime().SetTimeScale(0);
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1);
  EXPECT_EQ(lamp->flashes, 0);
  world.GetTime().SetTimeScale(1);
  world.RunFrame(0.1);
  EXPECT_EQ(lamp->flashes, 1);
  EXPECT_FALSE(lamp->IsInvoking("Flash"));
}

TEST(ScheduledCalls, CancelAndRepeat) {
  World world = QuietWorld();
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->Invoke("Flash", 0.1f);
  lamp->CancelInvoke("Flash");
  world.RunFrame(0.2);
  EXPECT_EQ(lamp->flashes, 0);
  lamp->InvokeRepeating("Flash", 0.0f, 0.25f);
  for (int i = 0; i < 10; ++i) world.RunFrame(0.1);  // due at 0.2, 0.45, 0.7, 0.95, 1.2
  EXPECT_EQ(lamp->flashes, 5);
  EXPECT_TRUE(lamp->IsInvoking());
  lamp->CancelInvoke();
  EXPECT_FALSE(lamp->IsInvoking());
}

TEST(ScheduledCalls, EndWithTheirOwnerButSurviveDeactivation) {
  World world = QuietWorld();
  auto* o = world.CreateObject("l");
  auto* lamp = o->AddComponent<Lamp>();
  lamp->Invoke("Flash", 0.1f);
  o->SetActive(false);
  world.RunFrame(0.2);
  EXPECT_EQ(lamp->flashes, 1);  // an inactive object still gets its scheduled calls
  lamp->Invoke("Flash", 0.5f);
  world.Destroy(o);
  world.RunFrame(0.1);
  EXPECT_EQ(world.Calls().Count(), 0u);
  world.RunFrame(1.0);  // nothing left to call into a freed object
}

TEST(ScheduledCalls, UnknownMethodIsReportedWithTypeAndName) {
  World world = QuietWorld();
  std::string error;
  world.GetLog().AddSink([&](engine::LogLevel, std::string_view t) { error = t; });
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->Invoke("Flsh", 0.1f);
  EXPECT_FALSE(lamp->IsInvoking());
  EXPECT_NE(error.find("Lamp"), std::string::npos);
  EXPECT_NE(error.find("Flsh"), std::string::npos);
}
