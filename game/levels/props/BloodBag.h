#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Material;
class Text;
}  // namespace engine

namespace game {

// The level's blood bag: what the mosquito pours in, shown by the liquid's texture offset and a
// percentage, and reported to the blood objectives on the hub.
class BloodBag : public engine::Component {
  SKEETER_TYPE(BloodBag, engine::Component)

 public:
  static constexpr float _maximumOffset = 0.32f;
  static constexpr float _minimumOffset = -0.02f;

  float maxAmountInBag = 0;
  engine::Ref<engine::Material> fillingMaterial;
  engine::Ref<engine::Text> percentageText;
  engine::Ref<engine::Animator> animator;

  // Adds value x frame time and reports it (or the whole capacity once full) on the hub.
  void FillBag(float value);
  void SetBloodAmount();
  void ResetBloodBag();
  // The filling animation plays while the mosquito pours.
  void SetFilling(bool filling);

  float BloodAmountInBag() const { return _bloodAmountInBag; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowOutline();
  // The run log hears each whole percent once, not every frame of pouring.
  void LogPercent(float fraction);

  float _bloodAmountInBag = 0;
  float _yOffset = 0;
  int _loggedPercent = -1;
};

}  // namespace game
