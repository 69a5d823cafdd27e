#include "game/humans/body/Human.h"

#include "engine/render/Material.h"
#include "game/mosquito/BloodSuckingPoint.h"

namespace game {

SKEETER_REGISTER(Human) {
  t.Field("bodyMaterial", &Human::bodyMaterial);
  t.Field("redColor", &Human::redColor);
  t.Field("defaultColor", &Human::defaultColor);
  t.Field("bloodSuckingPoints", &Human::bloodSuckingPoints);
  t.Field("frontBloodSuckingPoints", &Human::frontBloodSuckingPoints);
  t.Field("backBloodSuckingPoints", &Human::backBloodSuckingPoints);
  t.Method("SetDefaultSkinColor", &Human::SetDefaultSkinColor);
  t.Method("SetRedSkinColor", &Human::SetRedSkinColor);
  t.Method("EnableAllBloodSuckingPoints", &Human::EnableAllBloodSuckingPoints);
  t.Method("DisableAllBloodSuckingPoints", &Human::DisableAllBloodSuckingPoints);
}

void Human::Awake() { SetDefaultSkinColor(); }

void Human::SetDefaultSkinColor() { SetSkinColor(defaultColor); }

void Human::SetRedSkinColor() {
  if (Enabled()) SetSkinColor(redColor);
}

void Human::SetSkinColor(engine::Color color) {
  if (bodyMaterial) bodyMaterial->color = color;
}

void Human::EnablePoints(const std::vector<engine::Ref<BloodSuckingPoint>>& points, bool on) {
  for (const auto& point : points) {
    if (!point) continue;
    point->ToggleCanSitOnPoint(on);
    if (on) {
      point->ShowGlowingCircleOrRash();
    } else {
      point->HideGlowingCircle();
    }
  }
}

}  // namespace game
