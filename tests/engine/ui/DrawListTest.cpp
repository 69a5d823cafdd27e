/*
 * Checks what the UI hands to drawing. Active graphics become draw items, either in the render
 * phase of a frame or through a direct BuildDrawList call; ImageGeometry then turns an image item
 * into triangles, cutting a filled image to a polygon. Texts are checked one step earlier, through
 * the lines and baselines that Layout returns. The expected coordinates have y pointing up.
 */
#include "UiTestSupport.h"
#include "engine/ui/ImageGeometry.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the area, and the
// modulo closes the outline. The sign depends on the winding, so the absolute value lets clockwise
// and counter-clockwise outlines both pass. A unit square sums to 2 and gives 1.
float Area(const std::vector<Vec2>& polygon) {
  float twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2& a = polygon[i];
    const Vec2& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

// The mean of the corners, not weighted by area, which is enough to tell which half a shape lies
// in. The polygon must not be empty, as that would divide zero by zero.
Vec2 Centroid(const std::vector<Vec2>& polygon) {
  Vec2 sum{0};
  for (const Vec2& p : polygon) sum += p;
  return sum / static_cast<float>(polygon.size());
}

}  // namespace

TEST_F(UiTest, DrawListIsInDrawingOrderWithGroupAlpha) {
  GameObject* panel = Element("panel", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* a = ImageAt("a", panel, {100, 100});
  a->color = {1, 0, 0, 0.8f};
  Image* hidden = ImageAt("hidden", panel, {100, 100});
  // An inactive object must not produce an item, which is why four are expected and not five.
  hidden->GetGameObject().SetActive(false);
  GameObject* inner = Element("inner", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* label = inner->AddComponent<Text>();
  GameObject* loner = Element("loner", inner, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  auto* ignoring = loner->AddComponent<CanvasGroup>();
  ignoring->alpha = 0.9f;
  // Cuts loner off from both groups above it, so its image keeps 0.9 rather than 0.9 * 0.5 * 0.5.
  ignoring->ignoreParentGroups = true;
  Image* last = loner->AddComponent<Image>();

  GameObject* topObject = world.CreateObject("top");
  topObject->AddComponent<Canvas>()->sortingOrder = 1;
  // First among its siblings but with the higher sorting order: the order must win, so this canvas
  // is drawn last.
  topObject->GetTransform().SetAsFirstSibling();
  Image* top = ImageAt("top", topObject, {50, 50});

  world.RunFrame(0.02);  // the draw list is built in the render phase
  const auto& items = Ui().DrawList();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].graphic.Get(), a);
  EXPECT_EQ(items[1].AsText(), label);
  EXPECT_EQ(items[2].graphic.Get(), last);
  EXPECT_EQ(items[3].graphic.Get(), top);
  // Group alphas multiply down the tree: 0.8 * 0.5 = 0.4 for the image, and 0.5 * 0.5 = 0.25 for
  // the label inside both groups.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(items[0].color.r, 1);
  EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
  EXPECT_FLOAT_EQ(items[2].color.a, 0.9f);
  EXPECT_EQ(items[3].sortingOrder, 1);
  ExpectRect(items[0].bounds, {{50, 50}, {100, 100}}, "a");
  ExpectRect(items[2].bounds, {{0, 0}, {800, 600}}, "last");
}

TEST_F(UiTest, DrawItemsCarryFillAndKeepTheSpriteAspect) {
  // Four by two pixels of four bytes each. The sprite gets only a raw pointer, so this variable
  // must stay in scope while the sprite is in use.
  auto texture = Texture::FromPixels(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255));
  Sprite wide;
  wide.texture = texture.get();
  wide.rect = {0, 0, 4, 2};
  Image* image = ImageAt("image", canvasObject, {400, 300}, {100, 100});
  image->sprite = &wide;
  image->preserveAspect = true;
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->SetFillAmount(0.25f);
  // Builds the list directly, without running a frame.
  Ui().BuildDrawList();
  const UiDrawItem& item = Ui().DrawList().at(0);
  // A 2:1 sprite in a 100 by 100 box keeps the width and halves the height. Centred on (400, 300),
  // the result starts at (350, 275). The bounds stay those of the whole image; the fill is carried
  // separately.
  ExpectRect(item.bounds, {{350, 275}, {100, 50}}, "aspect kept, centred on the pivot");
  EXPECT_EQ(item.sprite.Get(), &wide);
  EXPECT_FLOAT_EQ(item.fillAmount, 0.25f);

  std::vector<UiVertex> triangles;
  ImageGeometry::Build(item, triangles);
  // Two triangles, as a horizontal fill is still a rectangle.
  ASSERT_EQ(triangles.size(), 6u);
  float maxX = 0;
  for (const UiVertex& v : triangles) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 375);  // a quarter of the width, from the left
  // The bottom-left vertex samples the bottom-left of the image (v runs down the rows).
  EXPECT_EQ(triangles[0].position, Vec2(350, 275));
  EXPECT_EQ(triangles[0].uv, Vec2(0, 1));
}

TEST(ImageGeometry, FillPolygonsCoverTheirShare) {
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vec2 centroidSide;  // -1 / +1: which half (x, y) the fill lies in, 0: either
  };
  // The polygons lie in a unit square, so area and share can be compared directly. The radial
  // amounts stop on an axis or a diagonal of the square, where the swept area equals the share. In
  // between that need not hold: a sixteenth of a turn from the centre line covers about 0.052, not
  // 0.0625.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {-1, 0}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {1, 0}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.6f, 0.6f, {0, 1}},
      {"radial 360, a quarter clockwise from the bottom",
       FillMethod::Radial360,
       0,
       true,
       0.25f,
       0.25f,
       {-1, -1}},
      {"radial 360, a quarter counter-clockwise",
       FillMethod::Radial360,
       0,
       false,
       0.25f,
       0.25f,
       {1, -1}},
      {"radial 360, an eighth", FillMethod::Radial360, 2, true, 0.125f, 0.125f, {1, 1}},
      {"radial 360, full", FillMethod::Radial360, 0, true, 1, 1, {0, 0}},
      {"radial 180 on the bottom, half clockwise",
       FillMethod::Radial180,
       0,
       true,
       0.5f,
       0.5f,
       {-1, 0}},
      {"radial 90 on the top-right corner, half",
       FillMethod::Radial90,
       2,
       true,
       0.5f,
       0.5f,
       {0, 0}},
      {"radial 90, full", FillMethod::Radial90, 0, false, 1, 1, {0, 0}},
  };
  // Shared by the calls below, so FillPolygon has to replace the old corners; if it added to them,
  // the areas would be wrong from the second case on.
  std::vector<Vec2> polygon;
  for (const Case& c : cases) {
    ImageGeometry::FillPolygon(c.method, c.origin, c.clockwise, c.amount, polygon);
    EXPECT_NEAR(Area(polygon), c.area, 1e-4f) << c.what;
    // Moves the middle of the square to the origin, so the sign on each axis tells the half.
    Vec2 centre = Centroid(polygon) - Vec2(0.5f);
    for (int axis = 0; axis < 2; ++axis) {
      if (c.centroidSide[axis] != 0) {
        EXPECT_GT(centre[axis] * c.centroidSide[axis], 0) << c.what << " axis " << axis;
      }
    }
  }
  // The polygon still holds the full square of the last case, so a zero amount has to clear it.
  ImageGeometry::FillPolygon(FillMethod::Radial360, 0, true, 0, polygon);
  EXPECT_TRUE(polygon.empty());
}

TEST_F(UiTest, TextsWrapAlignAndFit) {
  const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  GameObject* o = Element("label", canvasObject, {.size = {200, 100}});
  auto* text = o->AddComponent<Text>();
  text->font = dejavu;
  text->fontSize = 20;
  text->text = "one two three four five six seven";
  text->alignment = TextAnchor::UpperCenter;
  const Font* font = text->ResolvedFont();
  // Stops the test where the font can't be loaded, since the checks below read through this
  // pointer.
  ASSERT_NE(font, nullptr);

  // Layout returns a reference, so the reads of wrapped come before the same text is laid out
  // again.
  const TextLayout& wrapped = text->Layout({200, 100});
  ASSERT_GT(wrapped.lines.size(), 1u);
  std::string joined;
  for (const TextLine& line : wrapped.lines) {
    EXPECT_LE(line.width, 200) << line.text;
    // Centring leaves half of the unused width on the left of each line.
    EXPECT_NEAR(line.origin.x, (200 - line.width) / 2, 1e-3f) << line.text;
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  // Wrapping may drop only the space at a break: joining the lines with spaces has to restore the
  // text.
  EXPECT_EQ(joined, text->text);
  // The top edge is at y = 100, and the first baseline lies one ascent below it.
  EXPECT_NEAR(wrapped.lines[0].origin.y, 100 - font->Ascent(20), 1e-3f);
  EXPECT_NEAR(wrapped.lines[0].origin.y - wrapped.lines[1].origin.y, font->LineHeight(20), 1e-3f);

  text->wrap = false;
  text->alignment = TextAnchor::LowerRight;
  text->text = "37 / 50\nok";
  const TextLayout& two = text->Layout({200, 100});
  // With wrapping off, the line break written in the text still counts.
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_NEAR(two.lines[1].origin.x + two.lines[1].width, 200, 1e-3f);
  // The block sits on the bottom edge: the last baseline is one line height minus the ascent up.
  EXPECT_NEAR(two.lines[1].origin.y, font->LineHeight(20) - font->Ascent(20), 1e-3f);

  // Best fit: the largest size at which the one line still fits the width.
  text->bestFit = true;
  text->minSize = 8;
  text->maxSize = 80;
  text->text = "00:00";
  const TextLayout& fitted = text->Layout({200, 100});
  float size = fitted.fontSize;
  EXPECT_LE(font->Measure("00:00", size), 200);
  // One size up must be too wide or too tall, unless the search already stopped at maxSize. This
  // accepts a result within one unit of the best size.
  EXPECT_TRUE(font->Measure("00:00", size + 1) > 200 || font->LineHeight(size + 1) > 100 ||
              size == 80);
}

TEST_F(UiTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
  testing_support::LogCapture log(world.GetLog());
  world.GetSystem<RenderSystem>().Assets().SetRoot(SKEETER_TEST_BINARY_DIR);
  GameObject* o = Element("label", canvasObject, {});
  auto* text = o->AddComponent<Text>();
  text->font = "fonts/Nowhere.ttf";
  text->text = "hello";
  // Repeated layouts retry the same missing font, and each must come back empty.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(text->Layout({100, 100}).lines.empty());
  auto* other = Element("other", canvasObject, {})->AddComponent<Text>();
  other->font = "fonts/Nowhere.ttf";
  EXPECT_EQ(other->ResolvedFont(), nullptr);
  // One error for three layouts and a second text: the report is made once per missing font, not
  // per use or per component.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("fonts/Nowhere.ttf"));
}
