/*
 * Checks how a waypoint marker chooses between an object standing in the world and an icon on the
 * canvas, and where it puts each. The fixture wires a camera, a player, a manager and one target
 * together; tests move the target through PlaceTarget and then ask which form is active. A near
 * target in plain view gets the world form, while a far, hidden or off-screen one gets the icon,
 * held inside a margin. The last tests cover the extra screen offset and switching the marker off.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/guidance/WaypointMarker.h"
#include "game/levels/guidance/WaypointMarkerManager.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;

// A camera at the origin looking along +z over a 1280x720 screen, the mosquito beside it,
// and one marked target with a collider the visibility ray can hit.
class Markers : public ::testing::Test {
 protected:
  Markers() {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(1280, 720);
    camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    player = world.CreateObject("Mosquito");
    manager = world.CreateObject("Markers")->AddComponent<game::WaypointMarkerManager>();
    manager->PlayerTransform = &player->GetTransform();
    manager->PlayerCamera = camera;
    auto* canvas = world.CreateObject("Canvas");
    // The canvas has the same size as the screen, so the icon's ScreenPosition can be compared
    // directly with the pixel position the marker computes.
    canvas->AddComponent<engine::RectTransform>()->SetFixedSize({1280, 720});
    screenMarker = world.CreateObject("ScreenMarker", &canvas->GetTransform())
                       ->AddComponent<engine::RectTransform>();
    worldMarker = world.CreateObject("WorldMarker");
    target = world.CreateObject("Target");
    target->AddComponent<engine::BoxCollider>();
    marker = target->AddComponent<game::WaypointMarker>();
    marker->worldMarker = worldMarker;
    marker->uiMarker = screenMarker;
    marker->waypointMarkerManager = manager;
    marker->worldOffset = {0, 0.5f, 0};
  }

  // Tests have to move the target through here: the frames bring both physics and the marker's
  // choice up to date before anything is checked.
  void PlaceTarget(Vec3 at) {
    target->GetTransform().SetPosition(at);
    world.RunFrame(0.02);  // a physics step: the ray sees the collider where it now is
    world.RunFrame(0.02);
  }
  // Each of these two checks demands that the other form is off, so showing both at once satisfies
  // neither.
  bool ScreenForm() const {
    return screenMarker->GetGameObject().ActiveSelf() && !worldMarker->ActiveSelf();
  }
  bool WorldForm() const {
    return worldMarker->ActiveSelf() && !screenMarker->GetGameObject().ActiveSelf();
  }

  engine::World world = testing_support::QuietWorld();
  engine::Camera* camera = nullptr;
  engine::GameObject* player = nullptr;
  game::WaypointMarkerManager* manager = nullptr;
  engine::RectTransform* screenMarker = nullptr;
  engine::GameObject* worldMarker = nullptr;
  engine::GameObject* target = nullptr;
  game::WaypointMarker* marker = nullptr;
};

TEST_F(Markers, ANearbyVisibleTargetGetsTheWorldMarkerFacingTheMosquito) {
  // The player stands 3 m beside the camera. Facing the camera instead would give a dot product of
  // about 0.96 and fail the check below.
  player->GetTransform().SetPosition({3, 0, 0});
  PlaceTarget({0, 0, 10});
  EXPECT_TRUE(marker->PlayerCanSeeTheObject());
  EXPECT_TRUE(WorldForm());
  Vec3 placed = worldMarker->GetTransform().Position();
  EXPECT_NEAR(placed.x, 0, 1e-4);
  EXPECT_NEAR(placed.y, 1.5f, 1e-4);
  EXPECT_NEAR(placed.z, 10, 1e-4);
  Vec3 facing = worldMarker->GetTransform().Forward();
  EXPECT_NEAR(facing.y, 0, 1e-4) << "turned only about the vertical";
  Vec3 toPlayer = glm::normalize(Vec3{3, 0, -10});
  EXPECT_GT(glm::dot(facing, toPlayer), 0.999f);
  // The marker entered itself in the manager's list, exactly once; the fixture only gave it the
  // manager.
  ASSERT_EQ(manager->WaypointMarkers.size(), 1u);
  EXPECT_EQ(manager->WaypointMarkers[0].Get(), marker);
}

TEST_F(Markers, FarHiddenOrOffScreenTargetsGetTheScreenMarker) {
  struct Case {
    const char* what;
    Vec3 at;
    bool blocked;
  };
  // Each case breaks one condition for the world form: distance, clear sight or being inside the
  // view.
  for (auto c :
       {Case{"25 m away with the default switch distance", {0, 0, 25}, false},
        Case{"behind a wall", {0, 0, 10}, true}, Case{"beside the view", {30, 0, 10}, false}}) {
    SCOPED_TRACE(c.what);
    auto* wall = world.CreateObject("Wall");
    // Halfway between the camera and a target at z = 10, so the wall cuts the line of sight when
    // it is active.
    wall->GetTransform().SetPosition({0, 0, 5});
    wall->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.2f};
    wall->SetActive(c.blocked);
    // The wall is in place before these frames run, so the visibility ray can meet it.
    PlaceTarget(c.at);
    EXPECT_TRUE(ScreenForm());
    EXPECT_FALSE(marker->ShowsWorldMarker());
    // The wall goes before the next case, which makes its own and may need an open view.
    world.Destroy(wall);
  }
}

TEST_F(Markers, TheScreenMarkerStaysFiftyPixelsInsideEveryEdge) {
  struct Case {
    const char* what;
    Vec3 at;
    float x, y;  // negative: anywhere inside the margins
  };
  // With a margin of 50 the icon stays within x 50 to 1230 and y 50 to 670, y growing upwards, and
  // the centre is (640, 360). Behind the camera x goes right to the edge on the target's side,
  // however small the sideways distance: 2 m to the right already gives 1230.
  for (auto c :
       {Case{"far right", {100, 0, 10}, 1230, 360}, Case{"high up", {0, 100, 10}, 640, 670},
        Case{"low left", {-100, -100, 10}, 50, 50},
        Case{"behind, to the right", {5, 0, -10}, 1230, 360},
        Case{"behind, to the left", {-5, 0, -10}, 50, 360},
        Case{"behind and below", {2, -40, -10}, 1230, 50}}) {
    SCOPED_TRACE(c.what);
    PlaceTarget(c.at);
    ASSERT_TRUE(ScreenForm());
    Vec3 s = marker->ScreenMarkerPosition();
    EXPECT_NEAR(s.x, c.x, 0.5f);
    EXPECT_NEAR(s.y, c.y, 0.5f);
    EXPECT_GT(s.z, 0) << "behind the camera the depth turns positive too";
    // The computed position and the place where the rectangle really ends up are compared
    // separately, so a mistake in the canvas conversion shows.
    engine::Vec2 shown = screenMarker->ScreenPosition();
    EXPECT_NEAR(shown.x, s.x, 0.5f);
    EXPECT_NEAR(shown.y, s.y, 0.5f);
  }
}

TEST_F(Markers, ScreenOffsetIsAddedAfterTheClamp) {
  // The target far below is clamped to y = 50, and the offset of -30 then takes it to 20. Adding
  // the offset before the clamp would leave it at 50.
  marker->uiOffset = {0, -30, 0};
  PlaceTarget({0, -100, 10});
  EXPECT_NEAR(marker->ScreenMarkerPosition().y, 20, 0.5f);
}

TEST_F(Markers, SwitchingTheMarkerOffHidesBothForms) {
  PlaceTarget({0, 0, 10});
  ASSERT_TRUE(WorldForm());
  // EnableMarkers turns both forms on together, a state the normal choice does not give, so that
  // switching off has two visible objects to hide.
  marker->EnableMarkers();
  EXPECT_TRUE(worldMarker->ActiveSelf() && screenMarker->GetGameObject().ActiveSelf());
  marker->SetEnabled(false);
  EXPECT_FALSE(worldMarker->ActiveSelf());
  EXPECT_FALSE(screenMarker->GetGameObject().ActiveSelf());
  // The target is still near and in view, so an update that ignored the disabled state would bring
  // the world marker back here.
  world.RunFrame(0.02);
  EXPECT_FALSE(worldMarker->ActiveSelf()) << "a disabled marker stays hidden";
}

}  // namespace
