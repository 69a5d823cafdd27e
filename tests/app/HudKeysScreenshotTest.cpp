#include <gtest/gtest.h>

#include <string>

#include "ScreenshotFixture.h"
#include "app/render/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"

namespace {

using namespace screenshot_test;

// Near-white pixels (the labels' text) in a box given in fractions of the picture.
int WhitePixelsIn(const app::Snapshot& s, double x0, double y0, double x1, double y1) {
  int n = 0;
  for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y) {
    for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
      const uint8_t* p = s.At(x, y);
      n += p[0] > 220 && p[1] > 220 && p[2] > 220;
    }
  }
  return n;
}

// The mosquito's level in flight: the sprint button's label under it, drawn with the keys,
// then with a pad, then with nothing bound on the pad. Pictures go to build/.../hud-keys-shots.
class HudKeyShots : public ScreenshotFixture {
 protected:
  void SetUp() override {
    ScreenshotFixture::SetUp();
    if (IsSkipped()) return;
    StartInMosquitoLevel("hud-keys-shots");
  }

  std::string Label(const char* path) const {
    auto* text = world.Find(path)->GetComponent<engine::Text>();
    return text->IsActiveAndEnabled() ? text->text : "";
  }
  // The strip under the sprint button, at the bottom centre.
  static int SprintLabelInk(const app::Snapshot& s) {
    return WhitePixelsIn(s, 0.50, 0.935, 0.61, 0.975);
  }
};

TEST_F(HudKeyShots, TheSprintLabelIsDrawnWithTheKeyThenThePadButtonThenNotAtAll) {
  const char* sprint = "PlayerCanvas/Controls/SprintButton/Key";
  app::Snapshot keys = Shoot("keys").front();
  EXPECT_EQ(Label(sprint), "Left Shift");
  EXPECT_EQ(Label("PlayerCanvas/Controls/PauseButton/Key"), "Escape");

  world.GetSystem<engine::InputSystem>().SetLastDevice(engine::InputDevice::Pad);
  app::Snapshot pad = Shoot("pad").front();
  EXPECT_EQ(Label(sprint), "RB");
  EXPECT_EQ(Label("PlayerCanvas/Controls/PauseButton/Key"), "Start");

  world.GetSystem<engine::ControlBindings>().Set("Sprint", {{"Left Shift"}, "", {}});
  app::Snapshot none = Shoot("pad-unbound").front();
  EXPECT_EQ(Label(sprint), "");

  // "Left Shift" has more letters than "RB"; with no label the strip shows no text at all.
  EXPECT_GT(SprintLabelInk(keys), SprintLabelInk(pad));
  EXPECT_GT(SprintLabelInk(pad), 20);
  EXPECT_LT(SprintLabelInk(none), 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
