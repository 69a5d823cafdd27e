/*
 * Runs a timed scene from the activation of its own object. OnEnable applies the scene and
 * schedules DisableMe, which switches the object off; that triggers OnDisable, which applies the
 * reverse.
 */
#include "game/humans/body/OnPropAnimationStart.h"

#include "engine/core/GameObject.h"
#include "game/core/RunLog.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/guidance/DestinationArrow.h"

namespace game {

SKEETER_REGISTER(OnPropAnimationStart) {
  t.Field("ObjectsToEnable", &OnPropAnimationStart::ObjectsToEnable);
  t.Field("ObjectsToDisable", &OnPropAnimationStart::ObjectsToDisable);
  t.Field("DisableTime", &OnPropAnimationStart::DisableTime);
  t.Method("DisableMe", &OnPropAnimationStart::DisableMe);
  t.Method("DisableThings", &OnPropAnimationStart::DisableThings);
}

void OnPropAnimationStart::OnEnable() {
  DisableThings(true);
  Invoke(&OnPropAnimationStart::DisableMe, DisableTime);
}

void OnPropAnimationStart::OnDisable() {
  DisableThings(false);
}

void OnPropAnimationStart::DisableMe() {
  // Ending by deactivation keeps one way back: a scene switched off early by other code is also
  // undone through OnDisable.
  GetGameObject().SetActive(false);
}

// True starts the scene and false ends it. No earlier state is saved, so the end sets fixed
// values: an object in ObjectsToEnable that was hidden before the scene is visible after it.
void OnPropAnimationStart::DisableThings(bool status) {
  RunLog(*this, "human", status ? "prop-scene-started" : "prop-scene-ended",
         {{"object", GetGameObject().Name()}});
  LevelManager* levels = LevelManager::Instance.Get();
  if (levels && levels->playerCanvas) levels->playerCanvas->SetActive(!status);
  // Without a manager the level is null and no human is touched, but the two object lists below
  // are still switched.
  StopHumans(levels ? levels->GetCurrentLevel() : nullptr, status);
  SetAllActive(ObjectsToEnable, !status);
  SetAllActive(ObjectsToDisable, status);
  if (levels && levels->arrow) levels->arrow->ToggleArrow(!status);
}

void OnPropAnimationStart::StopHumans(const Level* level, bool status) {
  if (!level) return;
  for (const auto& human : level->Humans) {
    auto* controller = human ? human->GetComponent<EnemyStateController>() : nullptr;
    if (controller) controller->Stop(status);
  }
}

void OnPropAnimationStart::SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                        bool on) {
  for (const auto& object : objects) {
    if (object) object->SetActive(on);
  }
}

}  // namespace game
