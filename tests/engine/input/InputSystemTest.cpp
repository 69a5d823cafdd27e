/*
 * Feeds the input system by hand and checks what readers see within a frame, across frames and
 * through events. Edges and taps show at once and last until RunFrame has passed, while a held
 * button stays held. The fixture turns each event into a short string, so a test can compare a
 * whole sequence, order included.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace {

class InputSystemTest : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  // Initialised from world, so it has to stay declared after it.
  engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
  std::vector<std::string> events;

  InputSystemTest() {
    input.Events().Add([this](const engine::InputEvent& e) {
      // Indexed by the number of the event's kind, so the order here must match the enum's: kind 1
      // reads as "press".
      static const char* kinds[] = {"axis", "press", "release", "tap"};
      events.push_back(std::string(kinds[static_cast<int>(e.kind)]) + " " + e.name);
    });
  }
};

// What a component reading the controls in its Update sees.
struct Seen {
  bool held, pressed, released, tapped;
  bool operator==(const Seen&) const = default;
};

Seen Look(const engine::InputSystem& in, const char* name) {
  return {in.ButtonHeld(name), in.ButtonPressedThisFrame(name), in.ButtonReleasedThisFrame(name),
          in.Tap(name)};
}

TEST_F(InputSystemTest, EdgesBelongToTheFrameTheyArriveBefore) {
  input.PressButton("Suck");
  input.TapButton("Land");
  EXPECT_EQ(Look(input, "Suck"), (Seen{true, true, false, false}));
  // A tap never counts as held, pressed or released.
  EXPECT_EQ(Look(input, "Land"), (Seen{false, false, false, true}));
  world.RunFrame(0.02);
  EXPECT_EQ(Look(input, "Suck"), (Seen{true, false, false, false})) << "still held, edge gone";
  EXPECT_EQ(Look(input, "Land"), (Seen{false, false, false, false}));
  input.ReleaseButton("Suck");
  EXPECT_EQ(Look(input, "Suck"), (Seen{false, false, true, false}));
  world.RunFrame(0.02);
  EXPECT_EQ(Look(input, "Suck"), (Seen{false, false, false, false}));
  EXPECT_EQ(events, (std::vector<std::string>{"press Suck", "tap Land", "release Suck"}));
}

TEST_F(InputSystemTest, ATapIsTakenOnceAFrameAndStillSeenByEveryone) {
  EXPECT_FALSE(input.TakeTap("UiSubmit")) << "never tapped";
  input.TapButton("UiSubmit");
  EXPECT_TRUE(input.TakeTap("UiSubmit"));
  EXPECT_FALSE(input.TakeTap("UiSubmit")) << "the second reader finds it taken";
  EXPECT_TRUE(input.Tap("UiSubmit")) << "a plain look still sees it";
  world.RunFrame(0.02);
  input.TapButton("UiSubmit");
  EXPECT_TRUE(input.TakeTap("UiSubmit")) << "the next frame's tap is new";
}

TEST_F(InputSystemTest, PressesFromTwoSourcesNestAndStrayReleasesAreIgnored) {
  input.ReleaseButton("Fill");  // nothing held
  input.PressButton("Fill");    // a key
  input.PressButton("Fill");    // a pad button
  input.ReleaseButton("Fill");
  // Presses are counted: two presses less one release leaves one. Only the first press and the
  // last release send events, and the stray release at the top does not push the count below zero.
  EXPECT_TRUE(input.ButtonHeld("Fill")) << "the pad still holds it";
  input.ReleaseButton("Fill");
  EXPECT_FALSE(input.ButtonHeld("Fill"));
  EXPECT_EQ(events, (std::vector<std::string>{"press Fill", "release Fill"}));
}

TEST_F(InputSystemTest, AxesClampAndReleaseAllLetsGo) {
  // The x of 2 is clamped to 1; -0.5 is in range and stays.
  input.SetAxis("Move", {2, -0.5f});
  EXPECT_EQ(input.Axis("Move"), engine::Vec2(1, -0.5f));
  EXPECT_EQ(input.Axis("Never"), engine::Vec2(0));
  input.SetAxis("Move", {1, -0.5f});  // unchanged: no event
  input.PressButton("Sprint");
  // Drops the earlier events, so the list below holds just what ReleaseAll sends: buttons first,
  // then axes.
  events.clear();
  input.ReleaseAll();
  EXPECT_EQ(input.Axis("Move"), engine::Vec2(0));
  EXPECT_FALSE(input.ButtonHeld("Sprint"));
  EXPECT_TRUE(input.ButtonReleasedThisFrame("Sprint"));
  EXPECT_EQ(events, (std::vector<std::string>{"release Sprint", "axis Move"}));
}

}  // namespace
