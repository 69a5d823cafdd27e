/*
 * Turns its object towards a target, or the midpoint of two, plus an offset: at once when enabled,
 * then in each LateUpdate by a share of the turn still left.
 */
#include "engine/cutscene/CutsceneAim.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(CutsceneAim) {
  t.Field("target", &CutsceneAim::target)
      .Field("alsoTarget", &CutsceneAim::alsoTarget)
      .Field("offset", &CutsceneAim::offset)
      .Field("damping", &CutsceneAim::damping);
}

Quat CutsceneAim::Facing() const {
  const Transform& self = GetTransform();
  const Transform* t = target.Get();
  if (!t) return self.Rotation();
  Vec3 point = t->Position();
  if (const Transform* also = alsoTarget.Get()) point = (point + also->Position()) * 0.5f;
  Vec3 to = point + offset - self.Position();
  // Too short to normalise, so the rotation holds.
  if (glm::length(to) < 1e-5f) return self.Rotation();
  return LookRotation(glm::normalize(to));
}

void CutsceneAim::OnEnable() {
  GetTransform().SetRotation(Facing());
}

void CutsceneAim::LateUpdate() {
  float dt = GetWorld().GetTime().DeltaTime();
  // The share follows the frame's length: with damping 0.3 and a 0.1 s frame it is 1 - e^(-1/3),
  // about 0.28. Zero or negative damping gives 1, a snap.
  float f = damping > 0 ? 1.0f - std::exp(-dt / damping) : 1.0f;
  GetTransform().SetRotation(glm::slerp(GetTransform().Rotation(), Facing(), f));
}

}  // namespace engine
