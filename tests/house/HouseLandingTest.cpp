#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "house/HouseWorld.h"
#include "kit/locomotion/CreatureController.h"

namespace {

using engine::Vec3;

// The walk-through creature flown by code input straight at a surface: "up" on the stick
// flies along the camera's view, so the camera is pointed where the creature should go.
class HouseLanding : public HouseWorld {
 protected:
  kit::CreatureController* creature = nullptr;
  engine::Transform* camera = nullptr;

  void SetUp() override {
    HouseWorld::SetUp();
    creature = world.FindFirstObjectOfType<kit::CreatureController>();
    ASSERT_NE(creature, nullptr);
    ASSERT_TRUE(creature->CanLand());
    camera = &world.Find("Main Camera")->GetTransform();
    // The follow rig would steer the camera; these flights aim it themselves.
    world.Find("FlyCam")->SetActive(false);
  }

  // Flies from `start` towards `direction` for up to two seconds; the state it ends in.
  int FlyInto(Vec3 start, Vec3 direction) {
    creature->GetTransform().SetPosition(start);
    creature->TakeOff();
    creature->ActivateState(kit::CreatureStates::Fly);
    for (int i = 0; i < 100 && creature->CurrentState() != kit::CreatureStates::Landed; ++i) {
      camera->SetPosition(creature->GetTransform().Position() - direction);
      camera->SetForward(direction);
      creature->SetMovementInput({0, 1});
      world.RunFrame(kFrame);
    }
    return creature->CurrentState();
  }
};

struct Flight {
  const char* what;
  Vec3 start;
  Vec3 direction;
  const char* layer;  // of the surface it meets
  bool lands;
};

TEST_F(HouseLanding, LandsOnFloorsAndFurnitureButNotOnWallsDoorsOrCeilings) {
  const Flight flights[] = {
      {"down onto the dining table", {5.5f, 1.2f, -2.5f}, {0, -1, 0}, "Furniture", true},
      {"down onto the kitchen floor", {2.5f, 0.6f, -2.0f}, {0, -1, 0}, "Ground", true},
      {"into the sofa's back", {-5.0f, 0.75f, -2.0f}, {0, 0, 1}, "Furniture", true},
      {"into the living room's south wall", {-4.0f, 1.5f, -4.0f}, {0, 0, -1}, "Wall", false},
      {"into the open door of the bathroom", {0.9f, 1.2f, 2.0f}, {-1, 0, 0}, "Wall", false},
      {"up into the hall's ceiling", {3.5f, 2.2f, 0.5f}, {0, 1, 0}, "Wall", false},
  };
  for (const Flight& f : flights) {
    SCOPED_TRACE(f.what);
    auto hit = engine::Physics::Raycast(
        world, f.start, f.direction, 3.0f,
        world.Layers().GetMask(f.layer) | world.Layers().GetMask("Ground", "Furniture", "Wall"),
        false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(world.Layers().LayerToName(hit->collider->GetGameObject().Layer()), f.layer);
    int state = FlyInto(f.start, f.direction);
    EXPECT_EQ(state == kit::CreatureStates::Landed, f.lands) << "state " << state;
    // Landed or held back by the surface, it never passes through.
    float travelled = glm::dot(creature->GetTransform().Position() - f.start, f.direction);
    EXPECT_LT(travelled, hit->distance);
  }
}

}  // namespace
