#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AiTasks.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// The props a human holds at its tasks (a book, a newspaper, a spoon, ...), shown one task at a
// time and hidden together when the human leaves work.
class EnemyPropsHandler : public engine::Component {
  SKEETER_TYPE(EnemyPropsHandler, engine::Component)

 public:
  engine::Ref<engine::GameObject> book;
  engine::Ref<engine::GameObject> newspaper;
  engine::Ref<engine::GameObject> spoon;
  engine::Ref<engine::GameObject> Cloth;
  engine::Ref<engine::GameObject> ShowerHead;
  engine::Ref<engine::GameObject> JacquizeEffect;
  engine::Ref<engine::GameObject> BowlSpoon;
  // Which props a designer fills in for this human; the code does not read them.
  bool HasBook = false;
  bool HasNewspaper = false;
  bool HasSpoon = false;
  bool HasCloth = false;
  bool TakingShower = false;
  bool TakingShowerInJacquize = false;
  bool HasBowlSpoon = false;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::Material> OrgMat;
  engine::Ref<engine::Material> TransparentMat;
  // Every prop field in order, empty ones included; built at creation.
  std::vector<engine::Ref<engine::GameObject>> props;

  bool ShowShowerFields() const { return TakingShower || TakingShowerInJacquize; }
  void ActivateProp(AiTasks task);
  void DeactivateAllProps();

 protected:
  void Awake() override;

 private:
  void Show(const engine::Ref<engine::GameObject>& prop, AiTasks task);
};

}  // namespace game
