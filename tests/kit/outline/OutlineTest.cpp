/*
 * Walks two outlines through being hidden, deactivated, restored and destroyed, comparing the
 * registry's list after these changes. The list is compared as an ordered vector, so order matters
 * as well as membership.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "kit/outline/Outline.h"
#include "kit/outline/OutlineRegistry.h"

TEST(Outline, TheRendererSeesEnabledOutlinesOnActiveObjectsOnly) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* bag = world.CreateObject("Bag")->AddComponent<kit::Outline>();
  auto* machine = world.CreateObject("Machine")->AddComponent<kit::Outline>();
  auto& registry = world.GetSystem<kit::OutlineRegistry>();
  using List = std::vector<kit::Outline*>;
  EXPECT_EQ(registry.Enabled(), (List{bag, machine}));

  bag->Show(false);
  EXPECT_EQ(registry.Enabled(), (List{machine}));
  machine->GetGameObject().SetActive(false);
  EXPECT_TRUE(registry.Enabled().empty());
  // SetEnabled(true) undoes the earlier Show(false), so both calls act on the same state.
  bag->SetEnabled(true);
  machine->GetGameObject().SetActive(true);
  EXPECT_EQ(registry.Enabled(), (List{bag, machine}));

  world.Destroy(&bag->GetGameObject());
  // The frame lets the destruction take effect before the list is read.
  world.RunFrame(0.02);
  EXPECT_EQ(registry.Enabled(), (List{machine}));
}
