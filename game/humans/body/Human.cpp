/*
 * Switches a human's sucking points on and off by group and colours its body material. The enable
 * and disable methods of the header all end in EnablePoints, which sets whether a point can be sat
 * on and shows or hides its mark to match. HandleSuckingPointsWhenPerformingTask picks the group
 * from the current level and the task.
 */
#include "game/humans/body/Human.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/levels/LevelManager.h"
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
  t.Method("EnableAllFrontBloodSuckingPoints", &Human::EnableAllFrontBloodSuckingPoints);
  t.Method("DisableAllFrontBloodSuckingPoints", &Human::DisableAllFrontBloodSuckingPoints);
  t.Method("EnableAllBackBloodSuckingPoints", &Human::EnableAllBackBloodSuckingPoints);
  t.Method("DisableAllBackBloodSuckingPoints", &Human::DisableAllBackBloodSuckingPoints);
}

void Human::Awake() {
  SetDefaultSkinColor();
}

void Human::SetDefaultSkinColor() {
  SetSkinColor(defaultColor);
}

void Human::SetRedSkinColor() {
  // Turning red needs the component enabled; going back to the default colour does not, so a
  // disabled human can still lose its red.
  if (Enabled()) SetSkinColor(redColor);
}

// The level is tested first and outweighs the side: a "Front" task in a Task level turns every
// listed point off, while in another level it turns the back off and the front on. A null task
// names no side and so enables all points.
void Human::HandleSuckingPointsWhenPerformingTask(const EnemyAiTask* task) {
  LevelManager* levels = LevelManager::Instance.Get();
  Level* level = levels ? levels->GetCurrentLevel() : nullptr;
  const std::string side = task ? task->BloodSuckingDirection : std::string();
  if (level && level->Type == LevelType::Task) {
    DisableAllBloodSuckingPoints();
  } else if (side == frontDirection) {
    // Off comes before on, so a point listed in both groups ends up enabled.
    DisableAllBackBloodSuckingPoints();
    EnableAllFrontBloodSuckingPoints();
  } else if (side == backDirection) {
    DisableAllFrontBloodSuckingPoints();
    EnableAllBackBloodSuckingPoints();
  } else {
    EnableAllBloodSuckingPoints();
  }
}

BloodSuckingPoint* Human::GetRandomSuckingPoint() {
  if (bloodSuckingPoints.empty()) return nullptr;
  // The index is used without a clamp, so the draw has to stay below the size: 0 to 3 for four
  // points. An empty entry can be drawn, so the result may be null even when the list is not
  // empty.
  int index = GetWorld().GetRandom().Range(0, static_cast<int>(bloodSuckingPoints.size()));
  return bloodSuckingPoints[static_cast<size_t>(index)].Get();
}

void Human::SetSkinColor(engine::Color color) {
  // The colour is written to the material object itself, so whatever else draws with that same
  // object changes too.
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
