#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace game {

class BloodSuckingPoint;
class EnemyAiTask;

// A human's body: its sucking points (all, front, back) and its skin colour.
class Human : public engine::Component {
  SKEETER_TYPE(Human, engine::Component)

 public:
  static inline const std::string frontDirection = "Front";
  static inline const std::string backDirection = "Back";

  engine::Ref<engine::Material> bodyMaterial;
  engine::Color redColor{1, 0.35f, 0.3f, 1};
  engine::Color defaultColor{1, 0.8f, 0.65f, 1};
  std::vector<engine::Ref<BloodSuckingPoint>> bloodSuckingPoints;
  std::vector<engine::Ref<BloodSuckingPoint>> frontBloodSuckingPoints;
  std::vector<engine::Ref<BloodSuckingPoint>> backBloodSuckingPoints;

  void SetDefaultSkinColor();
  void SetRedSkinColor();
  void EnableAllBloodSuckingPoints() { EnablePoints(bloodSuckingPoints, true); }
  void DisableAllBloodSuckingPoints() { EnablePoints(bloodSuckingPoints, false); }
  void EnableAllFrontBloodSuckingPoints() { EnablePoints(frontBloodSuckingPoints, true); }
  void DisableAllFrontBloodSuckingPoints() { EnablePoints(frontBloodSuckingPoints, false); }
  void EnableAllBackBloodSuckingPoints() { EnablePoints(backBloodSuckingPoints, true); }
  void DisableAllBackBloodSuckingPoints() { EnablePoints(backBloodSuckingPoints, false); }

  // At the start of work: no point in a task level, else only the side the task names.
  void HandleSuckingPointsWhenPerformingTask(const EnemyAiTask* task);
  // Null when there are no points.
  BloodSuckingPoint* GetRandomSuckingPoint();
  void CheckMosquitoDistanceFromBloodPoint(engine::Transform* mosquito) { (void)mosquito; }

 protected:
  void Awake() override;

 private:
  static void EnablePoints(const std::vector<engine::Ref<BloodSuckingPoint>>& points, bool on);
  void SetSkinColor(engine::Color color);
};

}  // namespace game
