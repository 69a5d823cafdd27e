#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mosquito/MosquitoArea.h"

namespace engine {
class Camera;
}
namespace kit {
class CreatureController;
}

namespace game {

class MosquitoBloodSuckingController;
class SprintController;

// Connects the player's buttons, the safe areas and the cameras to the mosquito's locomotion
// controller: forwards sprint, suck and fill presses with their sounds and haptics, sets the
// flight speeds of the area, and switches between the flying and the sucking views.
class MosquitoInputController : public engine::Component {
  SKEETER_TYPE(MosquitoInputController, engine::Component)

 public:
  engine::Ref<MosquitoBloodSuckingController> _bloodSuckingController;
  engine::Ref<SprintController> _sprintController;
  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::Camera> SecondaryCamera;
  bool Filling = false;
  bool Sucking = false;
  bool IsFlying = false;

  void OnSprintButtonDown();
  void OnSprintButtonUp();
  void OnBloodSuckButtonDown();
  void OnBloodSuckButtonUp();
  void OnBloodFillButtonDown();
  void OnBloodFillButtonUp();
  void OnFlyingStart();
  void OnEnteredSafeArea();
  void OnExitedSafeArea();
  // `Speedmul` is accepted for old bindings and changes nothing.
  void SpeedChange(MosquitoArea Area, float Speedmul = 1);
  // True: the flying view (the real mosquito seen); false: the sucking view (the dummy seen).
  void HandleAnimalLayer(bool status);
  void DisableControls();

 protected:
  void Start() override;

 private:
  void StartHold(bool& held, int clip);
  void EnterArea(MosquitoArea area);
  void SetCullingLayer(engine::Camera* camera, int layer, bool visible);

  engine::Ref<kit::CreatureController> _currentAnimal;
};

}  // namespace game
