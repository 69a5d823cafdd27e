#include "engine/ui/Graphic.h"

namespace engine {

SKEETER_REGISTER(Graphic) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
