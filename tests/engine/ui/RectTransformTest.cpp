/*
 * Checks how anchors, pivot, size, offset and canvas scale turn into rectangles on the screen, and
 * how an image's fill amount and native size are set. The expected numbers are for a screen of 800
 * x 600 with the origin at the bottom left and y going up. A rectangle is written as its
 * lower-left corner followed by its size.
 */
#include <cmath>

#include "UiTestSupport.h"

using namespace engine;

TEST_F(UiTest, RectsFollowAnchorsPivotsAndSizes) {
  struct Case {
    const char* what;
    // Written in the order lower anchor, upper anchor, pivot, size, offset. The size is added to
    // the span between the anchors, so it is the full size only where the two anchors meet.
    Placement p;
    Rect expected;
  };
  // The top-right case, traced: the anchor is (800, 600), the offset moves the pivot to (790,
  // 590), and the pivot is the element's own top-right corner, so the lower left is (740, 540).
  // With stretched anchors a size of -20 leaves 800 - 20 = 780, a margin of 10 on each side.
  const Case cases[] = {
      {"centred",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}},
       {{350, 275}, {100, 50}}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 20}}, {{10, 20}, {30, 40}}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}}, {{740, 540}, {50, 50}}},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}},
       {{10, 10}, {780, 580}}},
      {"band across the middle, pivot at its foot",
       {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 100}, {0, 0}},
       {{0, 300}, {800, 100}}},
      {"pivot offset",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}},
       {{400, 200}, {100, 100}}},
  };
  for (const Case& c : cases) {
    GameObject* o = Element(c.what, canvasObject, c.p);
    ExpectRect(o->GetComponent<RectTransform>()->ScreenRect(), c.expected, c.what);
  }
  // Nested: a quarter of a centred 200 x 200 parent.
  GameObject* parent = Element("parent", canvasObject, {.size = {200, 200}});
  GameObject* child = Element("child", parent, {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}});
  ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(), {{300, 200}, {100, 100}},
             "nested");
}

TEST_F(UiTest, CanvasScalesWithTheScreen) {
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {400, 300};
  GameObject* o = Element("corner", canvasObject, {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, 0}});
  // The scale is 800 / 400 = 2 and applies to the offset as well as the size: the right edge is at
  // 800 - 20 = 780, and 780 - 200 gives 580.
  ExpectRect(o->GetComponent<RectTransform>()->ScreenRect(), {{580, 500}, {200, 100}}, "x2");

  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  canvas->referenceResolution = {800, 600};
  // Match 0 takes the width's ratio, 1600 / 800 = 2, and match 1 the height's, 600 / 600 = 1.
  // Halfway is the geometric mean, so ratios of 0.5 and 2 cancel out to 1, where a plain average
  // would give 1.25.
  for (Case c : {Case{{1600, 600}, 0, 2}, Case{{1600, 600}, 1, 1},
                 Case{{1600, 600}, 0.5f, std::sqrt(2.0f)}, Case{{400, 1200}, 0.5f, 1}}) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // A ScreenRect for another screen size uses that size.
  canvas->matchWidthOrHeight = 1;
  ExpectRect(o->GetComponent<RectTransform>()->ScreenRect({1600, 1200}), {{1380, 1100}, {200, 100}},
             "explicit screen size");
}

TEST_F(UiTest, ScaleAndRotationTurnAboutThePivotAndReachChildren) {
  GameObject* box = Element("box", canvasObject, {.size = {100, 100}});
  GameObject* child = Element("child", box, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}});
  box->GetTransform().SetLocalScale({2, 2, 1});
  ExpectRect(box->GetComponent<RectTransform>()->ScreenRect(), {{300, 200}, {200, 200}}, "scaled");
  ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(), {{300, 200}, {20, 20}},
             "child of scaled");

  // The scale is put back first, so that the corners below show the turn alone.
  box->GetTransform().SetLocalScale({1, 1, 1});
  box->GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto corners = child->GetComponent<RectTransform>()->ScreenCorners();
  // The child's bottom-left sat at the box's bottom-left (350, 250); a quarter turn
  // counter-clockwise about (400, 300) takes it to (450, 250).
  EXPECT_NEAR(corners[0].x, 450, 1e-3f);
  // Corner 0 stays the child's own bottom-left corner through the turn; on the screen it is now
  // the lower right one.
  EXPECT_NEAR(corners[0].y, 250, 1e-3f);
}

TEST_F(UiTest, ScreenPositionMovesThePivot) {
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1600, 1200};  // half scale
  GameObject* parent = Element("parent", canvasObject, {{1, 0}, {1, 0}, {1, 0}, {300, 300}, {}});
  GameObject* marker = Element("marker", parent, {.size = {40, 40}});
  auto* rect = marker->GetComponent<RectTransform>();
  // The setter has to undo both the parent's place and the half scale. The marker's anchor, the
  // parent's middle, is at (725, 75), so reaching (123, 456) takes an offset of (-1204, 762) in
  // canvas units.
  rect->SetScreenPosition({123, 456});
  EXPECT_NEAR(rect->ScreenPosition().x, 123, 1e-3f);
  EXPECT_NEAR(rect->ScreenPosition().y, 456, 1e-3f);
  ExpectRect(rect->ScreenRect(), {{113, 446}, {20, 20}}, "marker");
}

TEST_F(UiTest, FillAmountIsClampedFromCodeAndFromData) {
  auto* image = ImageAt("bar", canvasObject, {100, 100});
  // NaN compares false with everything, so a simple clamp could let it through; here it must
  // become 0.
  for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {NAN, 0.0f}}) {
    image->SetFillAmount(in);
    EXPECT_FLOAT_EQ(image->FillAmount(), out) << in;
  }
  struct Errors : FieldContext {
    void Error(const std::string&, const std::string& m) override { errors.push_back(m); }
    std::vector<std::string> errors;
  } ctx;
  const FieldInfo* field = Image::StaticType().FindField("fillAmount");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->read(static_cast<Object*>(image), Json(7.5), ctx, "/fillAmount"));
  EXPECT_FLOAT_EQ(image->FillAmount(), 1);
  // A value of the wrong type is refused with one error and leaves the amount as it was, which is
  // why the write below still gives 1.
  EXPECT_FALSE(field->read(static_cast<Object*>(image), Json("full"), ctx, "/fillAmount"));
  EXPECT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(field->write(static_cast<const Object*>(image), ctx), Json(1.0));
}

TEST_F(UiTest, NativeSizeTakesTheSpritesPixels) {
  auto texture = Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
  Sprite sprite;
  sprite.texture = texture.get();
  // The sprite is smaller than its texture, so taking the texture's size by mistake would show.
  sprite.rect = {0, 0, 48, 24};
  GameObject* o = Element("icon", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  auto* image = o->AddComponent<Image>();
  image->SetNativeSize();  // no sprite: nothing happens
  EXPECT_EQ(o->GetComponent<RectTransform>()->sizeDelta, Vec2(0, 0));
  image->sprite = &sprite;
  image->SetNativeSize();
  // The anchors were stretched over the whole canvas, yet the result is exactly the sprite's size:
  // the anchors have closed up on the lower one, and the centred pivot now sits on the screen's
  // corner.
  ExpectRect(o->GetComponent<RectTransform>()->ScreenRect(), {{-24, -12}, {48, 24}}, "native");
  sprite.pixelsPerUnit = 200;  // a high-resolution sprite shows at half its pixels
  image->SetNativeSize();
  EXPECT_EQ(o->GetComponent<RectTransform>()->sizeDelta, Vec2(24, 12));
}
