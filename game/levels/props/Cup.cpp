/*
 * Handles a cup's physics contacts. OnCollisionEnter lets only hits on the layer "Ground" through
 * and passes the spot to CollidedWithGround, which informs the event hub, plays the fall sound,
 * spawns the crack effect and logs the fall. The _thrown flag gates that second step and is also
 * what CanThrow reports.
 */
#include "game/levels/props/Cup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/core/GameAssets.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/levels/props/PropSounds.h"

namespace game {

SKEETER_REGISTER(Cup) {
  t.Field("_thrown", &Cup::_thrown);
}

void Cup::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.GetGameObject();
  if (!other || other->Layer() != engine::Physics::NameToLayer(GetWorld(), "Ground")) return;
  // A collision can arrive without contact points; the cup's own position then stands in for the
  // place it hit.
  engine::Vec3 at =
      collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().position;
  CollidedWithGround(at);
}

void Cup::CollidedWithGround(engine::Vec3 position) {
  if (_thrown) return;
  // The hub is told before _thrown is set, so CanThrow still returns true during this call.
  if (auto* hub = GameEventHandler::Instance.Get()) hub->ThrowableCollided(position);
  _thrown = true;
  PropSounds::Play(&SoundsSO::SFX_ObjectFallen);
  auto* assets = GameAssets::Instance.Get();
  if (auto* crack = assets ? assets->CrackExplosionVFX.Get() : nullptr) {
    // The effect sits 1.5 above the landing spot: a hit at y = 0 puts it at y = 1.5.
    engine::Instantiate(*crack, position + engine::Vec3{0, kEffectHeight, 0},
                        engine::Quat{1, 0, 0, 0});
  }
  RunLog(*this, "cup", "fell",
         {{"cup", Name()}, {"position", {position.x, position.y, position.z}}});
}

}  // namespace game
