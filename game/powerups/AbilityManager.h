#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class Button;
class CutscenePlayer;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class MosquitoBloodSuckingController;

// The blood machine's side of the level: the machine button, the machine's animation, the
// ability cards it offers and the two powerup slots the chosen cards fill, in turn 0, 1, 0, ...
// `selectedPowerups` holds the chosen powerups not yet started, one for each slot whose
// powerup was not used, so the machine refuses a third while two wait in the slots.
class AbilityManager : public engine::Component {
  SKEETER_TYPE(AbilityManager, engine::Component)

 public:
  static constexpr int kSlots = 2;
  static engine::Ref<AbilityManager> instance;

  engine::Ref<engine::GameObject> AbilitiesPanel;
  engine::Ref<engine::GameObject> MachineBtn;
  engine::Ref<engine::GameObject> MachineBtnTutorial;
  std::vector<engine::Ref<engine::Button>> AbilityBtns;
  std::vector<engine::Ref<engine::Image>> Abilityicons;
  int AbilitySelectedNo = 0;
  std::vector<PowerupType> selectedPowerups;
  bool MosquitoIsInSaveArea = true;
  engine::Ref<engine::CutscenePlayer> machinePlayableDir;
  bool IsRotating = false;
  float deductionFactor = 20;
  engine::Ref<MosquitoBloodSuckingController> bloodController;

  // Safe-area volumes report here; a scene without the manager just has nobody to tell.
  static void SetMosquitoIsInSaveArea(bool inside);

  void OnMachineBtnClick();
  void AbilityCardBtnClick(PowerupType powerup);
  // An ability card's click: the card adds its powerup while at most one waits, then fills
  // the next slot.
  void ChooseAbilityCard(int powerup);
  // Presses slot `slot` as the player would.
  void PressSlot(int slot);
  // The powerup slot `slot` starts, if it holds one.
  bool SlotPowerup(int slot, PowerupType& out) const;

  engine::Routine MachineAnimation();

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Slot {
    bool filled = false;
    bool waiting = false;  // chosen and not yet started
    PowerupType powerup = PowerupType::InvisiblityPuff;
  };

  void ShowMessage(const char* text) const;
  void RemoveOne(PowerupType powerup);

  std::array<Slot, kSlots> _slots;
};

}  // namespace game
