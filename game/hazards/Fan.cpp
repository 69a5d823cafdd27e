/*
 * Runs a fan as two independent halves. Update handles what is seen: it turns the marker towards
 * the mosquito and spins the blades. The trigger callbacks handle the push: entry opens a visit
 * and resets the distance counter, each stay step moves the creature and adds to the counter, and
 * exit closes the visit and logs the total. The flag _inStream ties the three callbacks together,
 * so a stay or exit without a recorded entry does nothing.
 */
#include "game/hazards/Fan.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/hazards/Hazard.h"
#include "game/powerups/SoundSetClip.h"
#include "kit/locomotion/CreatureController.h"
#include "kit/locomotion/SphereMover.h"

namespace game {

namespace {
constexpr float kFindDelay = 2;
constexpr float kEndOfStream = 0.3f;  // of the push at the fan
}  // namespace

SKEETER_REGISTER(Fan) {
  t.Field("attentionImage", &Fan::attentionImage);
  t.Field("pushSpeed", &Fan::pushSpeed);
  t.Field("streamLength", &Fan::streamLength);
  t.Field("blades", &Fan::blades);
  t.Field("bladeSpeed", &Fan::bladeSpeed);
  t.Field("bladeAxis", &Fan::bladeAxis);
  t.Method("FanPushed", &Fan::FanPushed);
  t.Method("PlayWindSwooshSound", &Fan::PlayWindSwooshSound);
}

void Fan::Start() {
  StartRoutine(&Fan::FindPlayer);
}

engine::Routine Fan::FindPlayer() {
  co_await engine::WaitSeconds{kFindDelay};
  // Looked up once; if no creature exists at this moment, the marker never turns.
  _playerTransform = Hazard::FindMosquito(GetWorld());
}

void Fan::Update() {
  engine::Transform* player = _playerTransform.Get();
  engine::Transform* marker = attentionImage.Get();
  if (player && marker) Hazard::FaceHorizontally(*marker, *player);
  if (engine::Transform* b = blades.Get()) {
    float turn = bladeSpeed * GetWorld().GetTime().DeltaTime();
    // Multiplying on the right turns the blades about their own axis, whatever their current
    // rotation. At 900 degrees a second, a frame of 1/60 s adds 15 degrees.
    b->SetLocalRotation(b->LocalRotation() * glm::angleAxis(glm::radians(turn), bladeAxis));
  }
}

void Fan::FanPushed() {
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->FanPushed();
}

void Fan::PlayWindSwooshSound() {
  PlaySoundSetClip(&SoundsSO::SFX_Swoosh);
}

float Fan::PushSpeedAt(engine::Vec3 position) const {
  if (streamLength <= 0) return 0;
  const engine::Transform& fan = GetTransform();
  // The share of the stream already travelled, clamped so that a position behind the fan gets the
  // full push and one beyond the end gets the weakest. With the defaults, 1.25 m downstream gives
  // 0.5, hence 2.5 * (1 - 0.7 * 0.5) = 1.625 m/s.
  float along =
      std::clamp(glm::dot(position - fan.Position(), fan.Forward()) / streamLength, 0.0f, 1.0f);
  // Still a breeze at the stream's end, so a mosquito left in it is carried out.
  return pushSpeed * (1 - (1 - kEndOfStream) * along);
}

void Fan::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Animal") || _inStream) return;
  _inStream = true;
  _pushed = 0;
  RunLog(*this, "hazard", "fan-entered", {{"hazard", Name()}});
  FanPushed();
  PlayWindSwooshSound();
}

void Fan::OnTriggerStay(engine::Collider& other) {
  if (!_inStream || !other.CompareTag("Animal")) return;
  auto* animal = other.GetComponent<kit::CreatureController>();
  if (!animal) return;
  engine::Transform& mosquito = animal->GetTransform();
  float step = PushSpeedAt(mosquito.Position()) * GetWorld().GetTime().FixedDeltaTime();
  if (step <= 0) return;
  engine::Vec3 from = mosquito.Position();
  auto moved = kit::SphereMover::Move(GetWorld(), from, GetTransform().Forward() * step,
                                      animal->radius, animal->collisionMask.bits, &mosquito);
  mosquito.SetPosition(moved.position);
  // Counts the distance really moved, so a step blocked by an obstacle adds little or nothing.
  _pushed += glm::length(moved.position - from);
}

void Fan::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  if (!_inStream) return;
  // A collider that no longer exists cannot be checked for its tag and is taken as the mosquito
  // leaving, so the visit still ends.
  if (const engine::Collider* gone = other.Get(); gone && !gone->CompareTag("Animal")) return;
  _inStream = false;
  RunLog(*this, "hazard", "fan-left", {{"hazard", Name()}, {"pushed", _pushed}});
}

}  // namespace game
