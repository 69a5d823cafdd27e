/*
 * Adds the component to its world's OutlineRegistry when enabled and removes it when disabled, and
 * registers its fields and Show by name.
 */
#include "kit/outline/Outline.h"

#include "engine/core/World.h"
#include "kit/outline/OutlineRegistry.h"

namespace kit {

SKEETER_REGISTER(Outline) {
  t.Field("color", &Outline::color).Field("width", &Outline::width).Method("Show", &Outline::Show);
}

void Outline::OnEnable() {
  GetWorld().GetSystem<OutlineRegistry>().Add(*this);
}

void Outline::OnDisable() {
  GetWorld().GetSystem<OutlineRegistry>().Remove(*this);
}

}  // namespace kit
