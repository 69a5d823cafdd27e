/*
 * Switches on the objects that go with a human's task and switches the whole set off again.
 * ActivateProp maps a task to one or two prop fields, and Show skips an empty field, activates the
 * object and logs it. Hiding works from the list that Awake builds, so DeactivateAllProps has
 * nothing to hide before Awake has run. Showing a task's props does not hide those of an earlier
 * task: a caller that changes task has to call DeactivateAllProps first.
 */
#include "game/humans/body/EnemyPropsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(EnemyPropsHandler) {
  t.Field("book", &EnemyPropsHandler::book);
  t.Field("newspaper", &EnemyPropsHandler::newspaper);
  t.Field("spoon", &EnemyPropsHandler::spoon);
  t.Field("Cloth", &EnemyPropsHandler::Cloth);
  t.Field("ShowerHead", &EnemyPropsHandler::ShowerHead);
  t.Field("JacquizeEffect", &EnemyPropsHandler::JacquizeEffect);
  t.Field("BowlSpoon", &EnemyPropsHandler::BowlSpoon);
  t.Field("HasBook", &EnemyPropsHandler::HasBook);
  t.Field("HasNewspaper", &EnemyPropsHandler::HasNewspaper);
  t.Field("HasSpoon", &EnemyPropsHandler::HasSpoon);
  t.Field("HasCloth", &EnemyPropsHandler::HasCloth);
  t.Field("TakingShower", &EnemyPropsHandler::TakingShower);
  t.Field("TakingShowerInJacquize", &EnemyPropsHandler::TakingShowerInJacquize);
  t.Field("HasBowlSpoon", &EnemyPropsHandler::HasBowlSpoon);
  t.Field("meshRenderer", &EnemyPropsHandler::meshRenderer);
  t.Field("OrgMat", &EnemyPropsHandler::OrgMat);
  t.Field("TransparentMat", &EnemyPropsHandler::TransparentMat);
  t.Method("DeactivateAllProps", &EnemyPropsHandler::DeactivateAllProps);
}

void EnemyPropsHandler::Awake() {
  // The list holds the references as they are at this moment. A field assigned later can still be
  // shown by ActivateProp but is missed by DeactivateAllProps, and a new prop field has to be
  // added here too.
  props = {book, newspaper, spoon, Cloth, ShowerHead, JacquizeEffect, BowlSpoon};
}

void EnemyPropsHandler::ActivateProp(AiTasks task) {
  switch (task) {
    case AiTasks::ReadingNewspaper:
      Show(newspaper, task);
      break;
    case AiTasks::ReadingBook:
      Show(book, task);
      break;
    case AiTasks::Cooking:
      Show(spoon, task);
      break;
    case AiTasks::Cleaning:
      Show(Cloth, task);
      break;
    // This task has two objects; either may be empty without stopping the other, and each shown
    // one gets its own log line.
    case AiTasks::ShowerInJacquize:
      Show(ShowerHead, task);
      Show(JacquizeEffect, task);
      break;
    case AiTasks::EatingSoup:
      Show(BowlSpoon, task);
      break;
    // A task without a prop changes nothing, so props already showing stay on.
    default:
      break;
  }
}

void EnemyPropsHandler::Show(const engine::Ref<engine::GameObject>& prop, AiTasks task) {
  if (!prop) return;
  prop->SetActive(true);
  RunLog(*this, "human", "prop-shown",
         {{"human", GetGameObject().Name()}, {"prop", prop->Name()}, {"task", EnumName(task)}});
}

void EnemyPropsHandler::DeactivateAllProps() {
  for (const auto& prop : props) {
    if (!prop) continue;
    // Leaving work hides them all at every change of behaviour; only a visible one is news.
    if (prop->ActiveSelf()) {
      RunLog(*this, "human", "prop-hidden",
             {{"human", GetGameObject().Name()}, {"prop", prop->Name()}});
    }
    prop->SetActive(false);
  }
}

}  // namespace game
