/*
 * Checks component lookup up, down and across an object tree, tags, persistence through the
 * destruction of a scene, the bounds and repeatability of seeded random ranges, and log sinks. The
 * lookup tests build a small tree in a world of their own and compare returned pointers, so they
 * prove which object was found and not just that something was.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using engine::World;

namespace {
struct Marker : engine::Component {
  int id = 0;
};
}  // namespace

TEST(Queries, ComponentsInChildrenParentsAndTheScene) {
  World world = QuietWorld();
  auto* root = world.CreateObject("root");
  auto* a = world.CreateObject("a", &root->GetTransform());
  auto* b = world.CreateObject("b", &a->GetTransform());
  // b gets its marker before a does, so finding ma first below shows that the order follows the
  // tree and not the order of adding.
  auto* mb = b->AddComponent<Marker>();
  mb->id = 2;
  auto* ma = a->AddComponent<Marker>();
  ma->id = 1;
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma);  // depth first, parents before children
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  EXPECT_EQ(b->GetComponentInParent<Marker>(), mb);
  EXPECT_EQ(root->GetComponentInParent<Marker>(), nullptr);
  // This makes b inactive as well, being a's child, so plain lookups miss both markers.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma);
  EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(world.FindFirstObjectOfType<Marker>(true), ma);
  EXPECT_EQ(b->GetComponentInParent<Marker>(), nullptr);
  EXPECT_EQ(b->GetComponentInParent<Marker>(true), mb);
  a->SetActive(true);
  EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(a->GetComponent("Transform"), &a->GetTransform());
}

TEST(Queries, TagsAndPersistentScene) {
  World world = QuietWorld();
  auto* m = world.CreateObject("mosquito");
  m->SetTag("Animal");
  world.CreateObject("human");
  EXPECT_EQ(world.FindObjectsWithTag("Animal"), (std::vector<engine::GameObject*>{m}));
  EXPECT_TRUE(m->CompareTag("Animal"));
  world.MarkPersistent(m);
  world.DestroyScene(world.ActiveScene());
  world.RunFrame(0.0);
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots()[0], m);
  m->SetLayer(40);  // out of range: refused
  EXPECT_EQ(m->Layer(), 0);
}

TEST(Random, RangesKeepTheirBoundsAndRepeatPerSeed) {
  engine::Random a(42), b(42);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    // Both generators must make the same draws in the same order, int then float, or their
    // sequences would part.
    int v = a.Range(7, 10);
    EXPECT_EQ(v, b.Range(7, 10));
    ASSERT_GE(v, 7);
    ASSERT_LT(v, 10);
    // The int range leaves out its upper bound, giving 7, 8 or 9.
    sawMin |= v == 7;
    sawMaxMinusOne |= v == 9;
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(3.0f, 3.0f), 3.0f);
}

TEST(Log, SinksCaptureEveryLevel) {
  engine::Log log;
  log.SetEchoToStderr(false);
  std::vector<std::pair<engine::LogLevel, std::string>> got;
  int id = log.AddSink([&](engine::LogLevel l, std::string_view t) { got.emplace_back(l, t); });
  log.Info("a {}", 1);
  log.Warning("b");
  log.Error("c {}", "x");
  log.RemoveSink(id);
  log.Info("gone");
  // A fourth entry would mean that the removed sink still heard "gone".
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].second, "a 1");
  EXPECT_EQ(got[1].first, engine::LogLevel::Warning);
  EXPECT_EQ(got[2].second, "c x");
}
