/*
 * Reparents its object to the bone once, on waking; from then on the transform hierarchy alone
 * carries it along, so it needs no per-frame update.
 */
#include "game/humans/body/BoneAttachment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

SKEETER_REGISTER(BoneAttachment) {
  t.Field("bone", &BoneAttachment::bone);
}

void BoneAttachment::Awake() {
  if (!bone) {
    GetWorld().GetLog().Warning("BoneAttachment on '{}': no bone to hang on; it stays where it is",
                                GetGameObject().Name());
    return;
  }
  GetTransform().SetParent(bone.Get(), true);
}

}  // namespace game
