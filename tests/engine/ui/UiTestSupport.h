/*
 * Lets UI tests build a small element tree and check the rectangles that come out of it. SetUp
 * sizes the screen and creates the canvas before a test body runs, so canvasObject can serve as a
 * parent from the first line of a test. ImageAt fills in a Placement and passes it to Element,
 * which creates the object under its parent and copies the layout values across. ExpectRect then
 * compares a computed rectangle with the expected one.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

// A world with an 800 x 600 screen and one canvas at scale 1.
class UiTest : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;

  void SetUp() override {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(800, 600);
    canvasObject = world.CreateObject("canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
  }

  engine::UiSystem& Ui() { return world.GetSystem<engine::UiSystem>(); }

  // With no field changed, both anchors and the pivot sit at one half, which centres a 100 x 100
  // element on its parent.
  struct Placement {
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};
    engine::Vec2 pivot{0.5f};
    engine::Vec2 size{100, 100};
    engine::Vec2 position{0};
  };

  engine::GameObject* Element(std::string name, engine::GameObject* parent, Placement p) {
    engine::GameObject* o = world.CreateObject(std::move(name), &parent->GetTransform());
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = p.anchorMin;
    r->anchorMax = p.anchorMax;
    r->pivot = p.pivot;
    r->sizeDelta = p.size;
    r->anchoredPosition = p.position;
    return o;
  }

  // An image of `size` with its centre at `center` on the canvas.
  engine::Image* ImageAt(std::string name, engine::GameObject* parent, engine::Vec2 center,
                         engine::Vec2 size = {100, 100}) {
    Placement p;
    // Both anchors collapse to the parent's zero corner while the pivot stays at one half, so
    // position is the centre measured from that corner: centre {100, 100} with the default size
    // spans 50 to 150 on both axes.
    p.anchorMin = p.anchorMax = {0, 0};
    p.size = size;
    p.position = center;
    return Element(std::move(name), parent, p)->AddComponent<engine::Image>();
  }
};

// Allows 0.001 of rounding per component; `what` labels a failure.
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected,
                       const std::string& what) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
  EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}
