/*
 * Drives renderer components through a real world and checks what they hand to drawing: materials,
 * line points, live particles and the collected draw list. Each test builds its own Stage, so no
 * objects or log entries pass between tests. Particle time moves only when a test calls RunFrame
 * or Simulate, which lets the counts be worked out by hand from rate, lifetime and frame length.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/LogCapture.h"

using engine::Vec3;

namespace {

// The order of the members matters: the capture is built from the world's log, so the world must
// come first, and it is destroyed last.
struct Stage {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
};

TEST(Renderer, OwnMaterialIsACopyTheSharedOneDoesNotSee) {
  Stage s;
  auto shared = std::make_shared<engine::Material>();
  shared->SetAssetPath("materials/skin");
  shared->color = {1, 0, 0, 1};
  auto* a = s.world.CreateObject("A")->AddComponent<engine::MeshRenderer>();
  auto* b = s.world.CreateObject("B")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(engine::Ref<engine::Material>(shared.get()));

  // The first GetMaterial call makes a copy for this renderer and later calls return that same
  // copy. From then on MaterialAt(0) gives the copy for a, while b still draws with the shared
  // material.
  engine::Material* own = a->GetMaterial();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(own, a->GetMaterial());  // made once
  EXPECT_EQ(own->AssetPath(), "materials/skin (Instance)");
  own->color = {0, 1, 0, 1};
  EXPECT_EQ(a->MaterialAt(0), own);
  EXPECT_EQ(b->MaterialAt(0), shared.get());
  EXPECT_EQ(shared->color, (engine::Color{1, 0, 0, 1}));

  // A new shared material replaces the copy.
  a->SetSharedMaterial(engine::Ref<engine::Material>(shared.get()));
  // Assigning drops the copy even though the shared material is the same one as before, so the own
  // pointer is not read past this point.
  EXPECT_FALSE(a->HasOwnMaterial());
  EXPECT_EQ(shared->RenderQueue(), engine::Material::kOpaqueQueue);
  // With no queue set by hand, the queue follows the shader as it is at the time of the call.
  shared->shader = engine::ShaderKind::Transparent;
  EXPECT_EQ(shared->RenderQueue(), engine::Material::kTransparentQueue);
}

TEST(LineRenderer, PointCountAndPositions) {
  Stage s;
  auto* frog = s.world.CreateObject("Frog");
  frog->GetTransform().SetPosition({10, 0, 0});
  auto* tongue = frog->AddComponent<engine::LineRenderer>();
  EXPECT_EQ(tongue->PositionCount(), 0);
  tongue->SetPositionCount(2);
  tongue->SetPosition(0, {0, 1, 0});
  tongue->SetPosition(1, {0, 1, 3});
  EXPECT_EQ(tongue->PositionCount(), 2);
  EXPECT_EQ(tongue->GetPosition(1), Vec3(0, 1, 3));

  tongue->useWorldSpace = false;
  // With useWorldSpace off, points are relative to the object: (0, 1, 3) on a frog at x = 10 gives
  // (10, 1, 3). The stored points don't change when the flag does.
  EXPECT_EQ(tongue->WorldPositions()[1], Vec3(10, 1, 3));
  tongue->useWorldSpace = true;
  EXPECT_EQ(tongue->WorldPositions()[1], Vec3(0, 1, 3));

  // Index 5 is out of range for two points. Repeating the same mistake must log one error, not
  // three.
  for (int i = 0; i < 3; ++i) tongue->SetPosition(5, {1, 1, 1});
  EXPECT_EQ(s.log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(s.log.Contains("line on 'Frog': SetPosition of point 5"));
  // Shrinking keeps the leading points, and a negative count is taken as zero.
  tongue->SetPositionCount(1);
  EXPECT_EQ(tongue->GetPosition(0), Vec3(0, 1, 0));
  tongue->SetPositionCount(-3);
  EXPECT_EQ(tongue->PositionCount(), 0);
}

// A stopped emitter with its first frame taken, as a scene leaves one before playing.
engine::ParticleSystem* Emitter(Stage& s, const char* name, engine::Transform* parent = nullptr) {
  auto* o = s.world.CreateObject(name, parent);
  auto* p = o->AddComponent<engine::ParticleSystem>();
  // The first argument leaves children alone, the second also removes live particles, so a test
  // starts from a count of zero.
  p->Stop(false, true);
  p->rateOverTime = 10;
  p->startLifetime = 1;
  return p;
}

TEST(ParticleSystem, PlayEmitsStopLetsParticlesDie) {
  Stage s;
  auto* p = Emitter(s, "Smoke");
  EXPECT_FALSE(p->IsPlaying());
  p->rateOverTime = 8;
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  // A step of 0.125 s is exact in binary and at 8 a second yields one particle per frame, so
  // rounding can't shift the count.
  for (int i = 0; i < 4; ++i) s.world.RunFrame(0.125);  // half a second at 8 a second
  EXPECT_EQ(p->ParticleCount(), 4u);

  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsAlive());
  for (int i = 0; i < 5; ++i) s.world.RunFrame(0.125);  // the first one is a second old
  EXPECT_EQ(p->ParticleCount(), 3u);
  // At 1.5 s the last particle, born at 0.5 s, reaches its lifetime of 1 as well.
  for (int i = 0; i < 3; ++i) s.world.RunFrame(0.125);
  EXPECT_EQ(p->ParticleCount(), 0u);
  EXPECT_FALSE(p->IsAlive());

  p->Play();
  p->Emit(4);
  // Clear removes particles without stopping emission; Stop with a true second argument does both,
  // so the system is no longer alive at once.
  p->Clear();
  EXPECT_EQ(p->ParticleCount(), 0u);
  EXPECT_TRUE(p->IsPlaying());
  p->Stop(true, true);
  EXPECT_FALSE(p->IsAlive());
}

TEST(ParticleSystem, PlayAndStopReachTheChildren) {
  Stage s;
  auto* freeze = Emitter(s, "Freeze");
  auto* sparks = Emitter(s, "Sparks", &freeze->GetTransform());
  freeze->Play();
  EXPECT_TRUE(sparks->IsPlaying());
  freeze->Stop();
  // Passing false asks about this system alone, without its children.
  EXPECT_FALSE(sparks->IsPlaying(false));
  sparks->Play(false);
  EXPECT_FALSE(freeze->IsPlaying(false));
  EXPECT_TRUE(freeze->IsPlaying());  // with children: one of them plays
  // Stopping only the parent must leave the child running.
  freeze->Stop(false);
  EXPECT_TRUE(sparks->IsPlaying());
}

TEST(ParticleSystem, OnceSystemStopsAfterItsDurationAndBurstsFire) {
  Stage s;
  auto* p = Emitter(s, "Crack");
  p->looping = false;
  p->duration = 1;
  p->rateOverTime = 0;
  // Each burst is a time and a count: 6 particles at the start and 4 half a second in.
  p->bursts = {{0, 6}, {0.5f, 4}};
  p->startLifetime = 0.5f;
  p->Play();
  EXPECT_EQ(p->ParticleCount(), 6u);                  // the burst at 0 comes with Play
  for (int i = 0; i < 3; ++i) s.world.RunFrame(0.2);  // 0.6 s
  EXPECT_EQ(p->ParticleCount(), 4u);                  // the first burst died at 0.5
  // Now at 1.2 s, past the duration of 1, so a system that doesn't loop has stopped by itself.
  for (int i = 0; i < 3; ++i) s.world.RunFrame(0.2);
  EXPECT_FALSE(p->IsPlaying());
  for (int i = 0; i < 3; ++i) s.world.RunFrame(0.2);
  EXPECT_FALSE(p->IsAlive());
}

TEST(ParticleSystem, ParticlesFlyForwardAndFall) {
  Stage s;
  auto* p = Emitter(s, "Spray");
  // Without spread or radius the particle leaves straight along +z, so its path can be computed
  // exactly.
  p->shapeAngle = 0;
  p->shapeRadius = 0;
  p->startSpeed = 2;
  p->gravityModifier = 1;
  p->startColor = {0, 1, 0, 1};
  p->Emit(1);
  // Advances the stopped system directly, with no world frame. Speed 2 over 0.5 s gives z = 1, and
  // gravity gives a vertical speed of -4.905.
  p->Simulate(0.5f);
  const engine::Particle& q = p->Particles().front();
  EXPECT_NEAR(q.position.z, 1.0f, 1e-5f);
  EXPECT_NEAR(q.velocity.y, -9.81f * 0.5f, 1e-4f);
  EXPECT_EQ(q.color, (engine::Color{0, 1, 0, 1}));
}

TEST(DrawList, HoldsEnabledRenderersOfActiveObjects) {
  Stage s;
  auto* shown = s.world.CreateObject("Shown")->AddComponent<engine::MeshRenderer>();
  auto* off = s.world.CreateObject("Off")->AddComponent<engine::LineRenderer>();
  auto* hidden = s.world.CreateObject("Hidden");
  auto* inHidden = s.world.CreateObject("Child", &hidden->GetTransform())
                       ->AddComponent<engine::ParticleSystem>();
  off->SetEnabled(false);
  hidden->SetActive(false);
  // Two separate reasons to be left out: off is disabled itself, while inHidden is enabled but
  // sits under an inactive parent.
  EXPECT_EQ(engine::CollectDrawList(s.world), std::vector<engine::Renderer*>{shown});
  off->SetEnabled(true);
  hidden->SetActive(true);
  auto all = engine::CollectDrawList(s.world);
  // The vectors are compared in order too, and here that is the order in which the objects were
  // created.
  EXPECT_EQ(all, (std::vector<engine::Renderer*>{shown, off, inHidden}));
  EXPECT_EQ(all[2]->Kind(), engine::RendererKind::Particles);
}

}  // namespace
