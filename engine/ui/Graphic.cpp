/*
 * Registers the fields shared by drawable elements and reports to UiSystem each time one is
 * switched on or off.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SKEETER_REGISTER(Graphic) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnEnable() {
  GetWorld().GetSystem<UiSystem>().Changed();
}

void Graphic::OnDisable() {
  GetWorld().GetSystem<UiSystem>().Changed();
}

}  // namespace engine
