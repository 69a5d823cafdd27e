/*
 * Runs a loop of pick, fly and rest between PickNewTarget and Update. PickNewTarget draws a random
 * target and sets isMoving; Update flies towards it, and on arrival clears isMoving and schedules
 * the next pick. With no waypoints a pick changes nothing.
 */
#include "game/mosquito/MosquitoMainMenu.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr float kArrivedDistance = 1;
constexpr float kTurnRate = 30;  // share of the way turned per second, capped at all of it
}  // namespace

SKEETER_REGISTER(MosquitoMainMenu) {
  t.Field("waypoints", &MosquitoMainMenu::waypoints);
  t.Field("speed", &MosquitoMainMenu::speed);
  t.Field("waitTime", &MosquitoMainMenu::waitTime);
  t.Field("currentTarget", &MosquitoMainMenu::currentTarget);
  t.Field("isMoving", &MosquitoMainMenu::isMoving);
  t.Method("PickNewTarget", &MosquitoMainMenu::PickNewTarget);
}

void MosquitoMainMenu::Start() {
  PickNewTarget();
}

void MosquitoMainMenu::PickNewTarget() {
  if (waypoints.empty()) return;
  engine::Random& random = GetWorld().GetRandom();
  engine::Transform* next = nullptr;
  // Redraws until the target differs from the current one; the size test lets a lone waypoint be
  // picked again instead of looping forever.
  do {
    next = waypoints[random.Range(0, static_cast<int>(waypoints.size()))].Get();
  } while (next == currentTarget.Get() && waypoints.size() > 1);
  currentTarget = next;
  isMoving = true;
}

void MosquitoMainMenu::Update() {
  engine::Transform* target = currentTarget.Get();
  if (!isMoving || !target) return;
  float dt = GetWorld().GetTime().DeltaTime();
  engine::Transform& self = GetTransform();
  self.SetPosition(engine::MoveTowards(self.Position(), target->Position(), speed * dt));
  engine::Vec3 toTarget = target->Position() - self.Position();
  if (glm::length(toTarget) > 1e-5f) {
    // A 1/60 s frame covers half of the turn; from 1/30 s upwards the cap makes it the full turn.
    float share = std::clamp(dt * kTurnRate, 0.0f, 1.0f);
    engine::Vec3 facing = glm::mix(self.Forward(), glm::normalize(toTarget), share);
    // Opposite directions can cancel out to almost zero, which can't be normalized; the old facing
    // is then kept.
    if (glm::length(facing) > 1e-5f) self.SetForward(glm::normalize(facing));
  }
  if (glm::distance(self.Position(), target->Position()) < kArrivedDistance) {
    // Cleared so that Update doesn't schedule further picks during the rest.
    isMoving = false;
    Invoke(&MosquitoMainMenu::PickNewTarget, waitTime);
  }
}

}  // namespace game
