#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "kit/joystick/Joystick.h"

using engine::Vec2;

namespace {

// A designer-bound call target for the persistent part of the touch-down list.
class TouchCounter : public engine::Component {
  SKEETER_TYPE(TouchCounter, engine::Component)

 public:
  int count = 0;
  void Count() { ++count; }
};

SKEETER_REGISTER(TouchCounter) {
  t.Method("Count", &TouchCounter::Count);
}

}  // namespace

// An 800 x 600 screen with a 200 x 200 stick centred at (200, 150) and its handle.
class JoystickTest : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  kit::Joystick* stick = nullptr;
  engine::RectTransform* handle = nullptr;
  const Vec2 center{200, 150};

  void SetUp() override {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(800, 600);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* bg = world.CreateObject("Stick", &canvas->GetTransform());
    auto* rect = bg->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {200, 200};
    rect->anchoredPosition = center;
    bg->AddComponent<engine::Image>();
    stick = bg->AddComponent<kit::Joystick>();
    engine::GameObject* knob = world.CreateObject("Handle", &bg->GetTransform());
    handle = knob->AddComponent<engine::RectTransform>();
    handle->sizeDelta = {60, 60};
    knob->AddComponent<engine::Image>()->raycastTarget = false;
    stick->handle = handle;
  }

  engine::UiSystem& Ui() { return world.GetSystem<engine::UiSystem>(); }
};

TEST_F(JoystickTest, AxisFollowsTheFingerWithDeadZoneAndLimit) {
  struct Case {
    Vec2 offset;
    Vec2 axis;
    Vec2 handleOffset;
  };
  Case cases[] = {
      {{50, 0}, {0.5f, 0}, {50, 0}},
      {{0, -80}, {0, -0.8f}, {0, -80}},
      {{5, 5}, {0, 0}, {5, 5}},              // inside the dead zone; the handle still follows
      {{300, 400}, {0.6f, 0.8f}, {60, 80}},  // beyond the rim: clamped to length 1
  };
  Ui().PointerDown(0, center + Vec2(1, 0));
  ASSERT_TRUE(stick->IsPressed());
  for (const Case& c : cases) {
    Ui().PointerMove(0, center + c.offset);
    EXPECT_NEAR(stick->Axis().x, c.axis.x, 1e-4f);
    EXPECT_NEAR(stick->Axis().y, c.axis.y, 1e-4f);
    Vec2 h = handle->ScreenPosition() - center;
    EXPECT_NEAR(h.x, c.handleOffset.x, 1e-3f);
    EXPECT_NEAR(h.y, c.handleOffset.y, 1e-3f);
  }
  Ui().PointerUp(0, center + Vec2(300, 400));
  EXPECT_FALSE(stick->IsPressed());
  EXPECT_EQ(stick->Axis(), Vec2(0));
  EXPECT_NEAR(glm::length(handle->ScreenPosition() - center), 0, 1e-3f);
}

TEST_F(JoystickTest, TouchDownListenersFireAndRunTimeOnesCanAllBeRemoved) {
  auto* counter = world.CreateObject("Counter")->AddComponent<TouchCounter>();
  ASSERT_TRUE(stick->onTouchDown.AddPersistent(counter, "Count"));
  int first = 0, second = 0, ups = 0;
  stick->onTouchDown.AddListener([&] { ++first; });
  stick->onTouchDown.AddListener([&] { ++second; });
  stick->onTouchUp.AddListener([&] { ++ups; });

  Ui().PointerDown(0, center);
  Ui().PointerDown(1, center + Vec2(10, 0));  // a second finger does not touch down again
  Ui().PointerUp(1, center);
  Ui().PointerUp(0, center);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(counter->count, 1);

  stick->onTouchDown.RemoveAllListeners();
  Ui().PointerDown(0, center);
  Ui().PointerUp(0, center);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(counter->count, 2) << "the designer's call stays";
}

// The HUD hidden under a held stick: the touch ends with one touch-up, the stick recentres,
// and the finger's later lift changes nothing.
TEST_F(JoystickTest, HiddenWhileHeldItTouchesUpOnceAndRecentres) {
  int ups = 0;
  stick->onTouchUp.AddListener([&] { ++ups; });
  Ui().PointerDown(0, center + Vec2(80, 0));
  ASSERT_GT(stick->Axis().x, 0.5f);
  stick->GetGameObject().SetActive(false);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(stick->IsPressed());
  EXPECT_EQ(stick->Axis(), Vec2(0));
  Ui().PointerUp(0, center + Vec2(80, 0));
  EXPECT_EQ(ups, 1);
  stick->GetGameObject().SetActive(true);
  stick->GetGameObject().SetActive(false);
  EXPECT_EQ(ups, 1) << "hiding a free stick is no touch-up";
}

TEST_F(JoystickTest, WithoutAFingerItReadsTheExternalFeedThenTheInputAxis) {
  stick->inputAxis = "Move";
  world.GetSystem<engine::InputSystem>().SetAxis("Move", {0, 1});
  EXPECT_EQ(stick->Axis(), Vec2(0, 1));
  stick->SetExternalAxis({-0.5f, 0});
  EXPECT_EQ(stick->Axis(), Vec2(-0.5f, 0));
  Ui().PointerDown(0, center + Vec2(100, 0));
  EXPECT_EQ(stick->Axis(), Vec2(1, 0)) << "a finger wins";
  Ui().PointerUp(0, center);
  stick->ClearExternalAxis();
  world.RunFrame(0.02);
  EXPECT_EQ(stick->Axis(), Vec2(0, 1));
  EXPECT_NEAR((handle->ScreenPosition() - center).y, 100, 1e-3f) << "the handle shows it";

  stick->SetPressed(true);
  EXPECT_TRUE(stick->IsPressed());
  stick->SetPressed(false);
  EXPECT_FALSE(stick->IsPressed());
}

// A panel over the stick takes the keys' axis from it as it would a finger: the completion
// panel's WASD walks its buttons and no longer flies the mosquito behind it. A hidden stick
// that nothing covers still reads its keys (the level's first second, before it grows in).
TEST_F(JoystickTest, TheInputAxisDoesNotReachAStickAPanelCovers) {
  stick->inputAxis = "Move";
  world.GetSystem<engine::InputSystem>().SetAxis("Move", {0, 1});
  EXPECT_EQ(stick->Axis(), Vec2(0, 1));
  stick->GetGameObject().SetActive(false);
  EXPECT_EQ(stick->Axis(), Vec2(0, 1)) << "hidden, uncovered";

  engine::GameObject* panel = world.CreateObject("Panel");
  panel->AddComponent<engine::Canvas>()->sortingOrder = 10;
  auto* dim = panel->AddComponent<engine::RectTransform>();
  dim->anchorMin = {0, 0};
  dim->anchorMax = {1, 1};
  auto* image = panel->AddComponent<engine::Image>();
  EXPECT_EQ(stick->Axis(), Vec2(0)) << "hidden under the panel";
  stick->GetGameObject().SetActive(true);
  EXPECT_EQ(stick->Axis(), Vec2(0)) << "shown under the panel";
  image->raycastTarget = false;
  EXPECT_EQ(stick->Axis(), Vec2(0, 1)) << "a see-through layer lets it through";
}
