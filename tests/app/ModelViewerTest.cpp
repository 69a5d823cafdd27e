/*
 * Builds the model viewer's stage in a fresh world, steps it at sixty frames a second and checks
 * the outcome in drawn pixels, in the turntable's state and in the log. The first test needs
 * OpenGL: it draws offscreen, reads the picture back and finds the pixels to compare by projecting
 * world points through the main camera. The other two draw nothing, so they also run where no
 * context can be had.
 */
#include <gtest/gtest.h>

#include <set>

#include "OffscreenGl.h"
#include "app/ModelViewer.h"
#include "app/ViewerTurntable.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/LogCapture.h"

namespace {

constexpr int kW = 320, kH = 180;

// The family's shared model and its walk.
struct Subject {
  std::string model = "models/Human.glb", clip = "Walk";
};
Subject Walker() {
  return {};
}

class ModelViewerTest : public ::testing::Test {
 protected:
  OffscreenGl& gl = OffscreenGl::Shared(kW, kH);
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  // Must come after the world whose log it captures: it is built later and destroyed first.
  testing_support::LogCapture log{world.GetLog()};

  ModelViewerTest() {
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
    world.GetSystem<engine::RenderSystem>().Assets().SetDefaultFontPath(SKEETER_DEFAULT_FONT);
  }

  // The figure's box in the world, as its bones stand now.
  engine::Bounds Figure() {
    auto skinned = world.FindObjectsOfType<engine::SkinnedMeshRenderer>();
    EXPECT_FALSE(skinned.empty()) << "the model is skinned";
    // The union starts from a real renderer's box, because a default box would add its own place
    // to the result.
    engine::Bounds box = skinned.empty() ? engine::Bounds{} : skinned[0]->WorldBounds();
    for (auto* r : skinned) {
      box = engine::Bounds::FromMinMax(glm::min(box.Min(), r->WorldBounds().Min()),
                                       glm::max(box.Max(), r->WorldBounds().Max()));
    }
    return box;
  }

  // Screen points count y from the bottom and snapshot rows from the top, hence the flip: y 0
  // reads row 179. A point outside the picture is clamped to the nearest edge pixel.
  std::array<int, 3> PixelAt(const app::Snapshot& s, engine::Vec3 world) {
    engine::Vec3 p = engine::Camera::Main(this->world)->WorldToScreenPoint(world);
    const uint8_t* c = s.At(std::clamp(static_cast<int>(p.x), 0, kW - 1),
                            std::clamp(kH - 1 - static_cast<int>(p.y), 0, kH - 1));
    return {c[0], c[1], c[2]};
  }
};

int Brightness(std::array<int, 3> c) {
  return c[0] + c[1] + c[2];
}

int Difference(std::array<int, 3> a, std::array<int, 3> b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace

TEST_F(ModelViewerTest, TheModelMidClipStandsOnTheStageWithItsShadowCastBesideIt) {
  SKIP_WITHOUT_GL(gl);
  Subject subject = Walker();
  ASSERT_TRUE(app::BuildModelViewer(world, subject.model, subject.clip));
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  for (int i = 0; i < 20; ++i) world.RunFrame(1.0 / 60);  // a third of a second in
  renderer.Draw(kW, kH);
  app::Snapshot s = app::Screenshot::Read(kW, kH);
  std::string error;
  app::Screenshot::WritePng(s, SKEETER_TEST_BINARY_DIR "/model-viewer.png", error);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  engine::Bounds figure = Figure();
  engine::Vec3 centre = figure.center;
  engine::Vec3 light = engine::Light::Key(world)->Direction();
  // Where the light through the figure's legs (a quarter of its height) meets the stage, and
  // the same spot mirrored to the figure's other side, where nothing stands in the light.
  engine::Vec3 legs{centre.x, figure.Min().y + figure.extents.y * 0.5f, centre.z};
  // The light points down, so light.y is negative and the quotient is the distance along the ray
  // to height 0: from 0.4 up with light.y -0.8 it is 0.5, and 0.4 - 0.5 * 0.8 = 0.
  engine::Vec3 shadow = legs + light * (legs.y / -light.y);
  shadow.y = 0;
  engine::Vec3 open{2 * centre.x - shadow.x, 0, shadow.z};
  // Three half-heights above the centre is well clear of the head, which is one half-height up.
  std::array<int, 3> background = PixelAt(s, {centre.x, centre.y + figure.extents.y * 3, centre.z});
  EXPECT_GT(Difference(PixelAt(s, centre), background), 40) << "the figure is drawn";
  EXPECT_GT(Difference(PixelAt(s, centre), PixelAt(s, open)), 40) << "the figure is not stage";
  // Brightness sums three channels, so 45 means about 15 levels on each.
  EXPECT_LT(Brightness(PixelAt(s, shadow)), Brightness(PixelAt(s, open)) - 45)
      << "its shadow darkens the lit stage";
}

TEST_F(ModelViewerTest, AClipTheModelLacksIsNamedAndTheViewerCyclesAllItsClips) {
  Subject subject = Walker();
  // A missing clip is only logged; the build still succeeds, unlike with a missing model.
  ASSERT_TRUE(app::BuildModelViewer(world, subject.model, "NoSuchClip"));
  EXPECT_TRUE(log.Contains("no clip 'NoSuchClip'"));
  auto* turntable = world.FindObjectsOfType<app::ViewerTurntable>().at(0);
  ASSERT_GE(turntable->clips.size(), 2u);
  turntable->passes = 1;
  // Each clip plays its passes, then the next one fades in.
  std::set<std::string> seen;
  // The set grows only when a new clip plays. The cap of 7200 frames, 120 simulated seconds, ends
  // the loop if the turntable gets stuck.
  for (int i = 0; i < 60 * 120 && seen.size() < turntable->clips.size(); ++i) {
    world.RunFrame(1.0 / 60);
    seen.insert(turntable->Playing());
  }
  EXPECT_EQ(seen.size(), turntable->clips.size());
}

TEST_F(ModelViewerTest, AModelThatDoesNotLoadLeavesTheStageAndOneError) {
  EXPECT_FALSE(app::BuildModelViewer(world, "models/Missing.glb", ""));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("models/Missing.glb"));
  EXPECT_NE(world.Find("Stage"), nullptr);
}
