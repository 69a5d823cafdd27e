/*
 * Describes the three fields of a skin record under their string names.
 */
#include "game/ui/panels/SkinSprite.h"

namespace game {

SKEETER_DESCRIBE_RECORD(SkinSprite) {
  r.Field("skinName", &SkinSprite::skinName);
  r.Field("skinOutline", &SkinSprite::skinOutline);
  r.Field("skinFill", &SkinSprite::skinFill);
}

}  // namespace game
