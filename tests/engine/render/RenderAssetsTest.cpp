/*
 * Checks loading of textures, sprites and fonts by path, including caching, failures, sprite
 * coordinates and text measurement. SetUp writes a small PNG into a directory of its own and makes
 * that the asset root, so relative paths in the tests resolve there.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// An asset root of its own with a 3 x 2 PNG in it.
class RenderAssetsTest : public ::testing::Test {
 protected:
  World world{WorldOptions{.echoLogToStderr = false}};
  RenderAssets& assets = world.GetSystem<RenderSystem>().Assets();
  std::filesystem::path root =
      std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "render_assets_test";

  void SetUp() override {
    std::filesystem::create_directories(root / "ui");
    const unsigned char pixels[3 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                             9,   9, 9, 128, 9, 9,   9, 128, 9, 9, 9,   128};
    // The final 12 is the row stride in bytes: 3 pixels of 4 channels.
    ASSERT_TRUE(stbi_write_png((root / "ui/icon.png").string().c_str(), 3, 2, 4, pixels, 12));
    assets.SetRoot(root);
  }
};

}  // namespace

TEST_F(RenderAssetsTest, LoadsAPngOncePerPath) {
  Texture* t = assets.LoadTexture("ui/icon.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->AssetPath(), "ui/icon.png");
  EXPECT_EQ(t->Pixels()[4 + 1], 255);  // second pixel of the top row is green
  // 12 bytes skip the top row, and 3 more reach the alpha of the next row's first pixel.
  EXPECT_EQ(t->Pixels()[12 + 3], 128);
  // The same pointer, so the file was not turned into a second texture.
  EXPECT_EQ(assets.LoadTexture("ui/icon.png"), t);

  Sprite* s = assets.LoadSprite("ui/icon.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture.Get(), t);
  EXPECT_EQ(s->Size(), Vec2(3, 2));
  EXPECT_EQ(s->Uv(), Vec4(0, 0, 1, 1));
  EXPECT_EQ(assets.LoadSprite("ui/icon.png"), s);
}

TEST_F(RenderAssetsTest, AMissingOrBrokenFileIsLoggedOnceAndReadsAsNull) {
  testing_support::LogCapture log(world.GetLog());
  std::filesystem::path broken = root / "ui/broken.png";
  FILE* f = std::fopen(broken.string().c_str(), "wb");
  std::fputs("not a png", f);
  std::fclose(f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(assets.LoadTexture("ui/missing.png"), nullptr);
    EXPECT_EQ(assets.LoadSprite("ui/missing.png"), nullptr);
    EXPECT_EQ(assets.LoadTexture("ui/broken.png"), nullptr);
    EXPECT_EQ(assets.LoadFont("fonts/missing.ttf"), nullptr);
    EXPECT_EQ(assets.LoadFont("ui/icon.png"), nullptr);  // not a font
  }
  // Fifteen calls but four distinct paths. The missing image is asked for as texture and as sprite
  // and still counts once, so failures have to be remembered.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains("'ui/missing.png'"));
  EXPECT_TRUE(log.Contains("'ui/broken.png'"));
  EXPECT_TRUE(log.Contains("'fonts/missing.ttf'"));
  EXPECT_TRUE(log.Contains("'ui/icon.png'"));
}

TEST_F(RenderAssetsTest, SpriteUvsCoverItsRect) {
  auto texture = Texture::FromPixels(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255));
  ASSERT_NE(texture, nullptr);
  Sprite s;
  s.texture = texture.get();
  s.rect = {1, 0, 2, 1};
  // In a 4 x 2 texture, x from 1 to 3 gives 0.25 to 0.75, and y from 0 to 1 gives 0 to 0.5.
  EXPECT_EQ(s.Uv(), Vec4(0.25f, 0, 0.75f, 0.5f));
  // 4 x 2 pixels need 32 bytes; a buffer of the wrong size gives null.
  EXPECT_EQ(Texture::FromPixels(4, 2, std::vector<uint8_t>(3)), nullptr);
}

TEST_F(RenderAssetsTest, FontsMeasureText) {
  // An absolute path outside the asset root, so this test needs the DejaVu fonts installed there.
  Font* font = assets.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  // Descent is negative, below the baseline, so the difference is the full line height.
  EXPECT_NEAR(font->Ascent(20) - font->Descent(20), 20, 1e-3f);
  float one = font->Measure("a", 20);
  EXPECT_GT(one, 0);
  EXPECT_NEAR(font->Measure("aaa", 20), 3 * one, 1e-3f);
  EXPECT_NEAR(font->Measure("aaa", 40), 6 * one, 1e-3f);
  // Multi-byte characters count once each; a broken sequence does not stop the measure.
  EXPECT_NEAR(font->Measure("\xC3\xA9", 20), font->Advance(U'\u00E9', 20), 1e-4f);
  EXPECT_GT(font->Measure("a\xC3", 20), one);
}
