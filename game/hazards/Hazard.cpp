/*
 * Shared base of the coils: it turns raw trigger callbacks into paired touch reports and leaves
 * the reaction to the subclass. The first "Animal" collider to enter calls HazardTriggered(true),
 * and the matching exit calls it with false; _touching keeps the two in step. Separately, Start
 * looks the mosquito up after a delay, and Update then turns the marker to it.
 */
#include "game/hazards/Hazard.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/RunLog.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

namespace {
constexpr float kFindDelay = 2;
constexpr float kZeroDirection = 1e-10f;
}  // namespace

SKEETER_REGISTER(Hazard) {
  t.Field("attentionImage", &Hazard::attentionImage);
  t.Method("HazardTriggered", &Hazard::HazardTriggered);
}

void Hazard::Start() {
  StartRoutine(&Hazard::FindPlayer);
}

engine::Routine Hazard::FindPlayer() {
  co_await engine::WaitSeconds{kFindDelay};
  _playerTransform = FindMosquito(GetWorld());
}

engine::Transform* Hazard::FindMosquito(const engine::World& world) {
  auto* animal = world.FindFirstObjectOfType<kit::CreatureController>();
  return animal ? &animal->GetTransform() : nullptr;
}

void Hazard::Update() {
  engine::Transform* player = _playerTransform.Get();
  engine::Transform* marker = attentionImage.Get();
  if (player && marker) FaceHorizontally(*marker, *player);
}

void Hazard::FaceHorizontally(engine::Transform& marker, const engine::Transform& target) {
  engine::Vec3 direction = target.Position() - marker.Position();
  direction.y = 0;
  // Compared with the squared length, so the limit is about 0.00001 m; a shorter direction has no
  // usable heading.
  if (glm::length2(direction) < kZeroDirection) return;
  marker.SetRotation(engine::LookRotation(direction, engine::kUp));
}

MosquitoState Hazard::GetMosquitoState() const {
  engine::Transform* player = _playerTransform.Get();
  // Touches can come before the delayed lookup has finished, so the mosquito is searched for on
  // the spot; the result is not stored.
  if (!player) player = FindMosquito(GetWorld());
  auto* sucking = player ? player->GetComponent<MosquitoBloodSuckingController>() : nullptr;
  return sucking ? sucking->CurrentState : MosquitoState::DoingOtherStuff;
}

void Hazard::OnTriggerEnter(engine::Collider& other) {
  // Further tagged colliders entering during a touch are ignored, so a subclass never gets two
  // entries in a row.
  if (!other.CompareTag("Animal") || _touching) return;
  _touching = true;
  HazardTriggered(true);
}

void Hazard::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  if (!_touching) return;
  if (const engine::Collider* gone = other.Get(); gone && !gone->CompareTag("Animal")) return;
  _touching = false;
  HazardTriggered(false);
}

void Hazard::LogContact(bool status, bool raised) const {
  RunLog(
      *this, "hazard", "contact",
      {{"hazard", Name()}, {"type", GetType().Name()}, {"touching", status}, {"raised", raised}});
}

}  // namespace game
