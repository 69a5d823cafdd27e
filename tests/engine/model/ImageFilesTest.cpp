/*
 * Checks that a PNG loads as a texture, also when a sprite's JSON names it, and that an unreadable
 * one is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ModelFixture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Sprite.h"

namespace model_test {
namespace {

class ImageFiles : public ModelFixture {};

TEST_F(ImageFiles, APngIsATextureThatASpriteInDataCanName) {
  // copy_file does not create missing folders, so the target folder has to exist first.
  std::filesystem::create_directories(root / "ui");
  std::filesystem::copy_file(std::filesystem::path(SKEETER_ASSETS_DIR) / "ui/icon_blood.png",
                             root / "ui/icon_blood.png");
  Write("ui/blood.json",
        R"({"type": "Sprite", "texture": "ui/icon_blood.png", "rect": [0, 0, 64, 64]})");
  engine::Ref<engine::Sprite> sprite = assets->Load<engine::Sprite>("ui/blood.json");
  ASSERT_TRUE(sprite);
  ASSERT_TRUE(sprite->texture);
  EXPECT_EQ(sprite->texture->Width(), 64);
  EXPECT_EQ(sprite->texture->Height(), 64);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ImageFiles, ABrokenPngIsAnErrorNamingIt) {
  Write("ui/broken.png", "not a picture");
  // The load gives back an empty reference, and the log names the file.
  EXPECT_FALSE(assets->Load<engine::Texture>("ui/broken.png"));
  EXPECT_TRUE(log->Contains("ui/broken.png"));
}

}  // namespace
}  // namespace model_test
