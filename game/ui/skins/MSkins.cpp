/*
 * Describes a model skin's fields to the engine; SkinsHandler reads them when applying a skin.
 */
#include "game/ui/skins/MSkins.h"

#include "engine/core/GameObject.h"

namespace game {

SKEETER_DESCRIBE_RECORD(MSkins) {
  r.Field("Name", &MSkins::Name)
      .Field("Icon", &MSkins::Icon)
      .Field("Bodytexture", &MSkins::Bodytexture)
      .Field("skinObjects", &MSkins::skinObjects);
}

}  // namespace game
