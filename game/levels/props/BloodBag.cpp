/*
 * Turns pouring into a fill level and tells the hub about it. FillBag adds to the stored amount
 * and derives one fraction from it, which drives the liquid's texture offset, the percentage text
 * and the run log. The capacity comes from the current level, read in Start and again when the hub
 * announces an initialized level. A second hub event turns on the outline.
 */
#include "game/levels/props/BloodBag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/levels/LevelManager.h"
#include "kit/outline/Outline.h"

namespace game {

SKEETER_REGISTER(BloodBag) {
  t.Field("maxAmountInBag", &BloodBag::maxAmountInBag);
  t.Field("fillingMaterial", &BloodBag::fillingMaterial);
  t.Field("percentageText", &BloodBag::percentageText);
  t.Field("animator", &BloodBag::animator);
  t.Method("FillBag", &BloodBag::FillBag);
  t.Method("SetBloodAmount", &BloodBag::SetBloodAmount);
  t.Method("ResetBloodBag", &BloodBag::ResetBloodBag);
}

void BloodBag::Start() {
  if (fillingMaterial) _yOffset = fillingMaterial->mainTextureOffset.y;
  // A bag that comes with the level's template starts after the level was initialized.
  SetBloodAmount();
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnLevelInitialized.Add(this, &BloodBag::SetBloodAmount);
    hub->EOnSuckedNeededBlood.Add(this, &BloodBag::ShowOutline);
  }
}

void BloodBag::SetBloodAmount() {
  if (LevelManager* levels = LevelManager::Instance.Get()) {
    // Without a level, or with one that needs no blood, the capacity set on the component stays in
    // force.
    if (const Level* level = levels->GetCurrentLevel(); level && level->BloodNeeded > 0) {
      maxAmountInBag = static_cast<float>(level->BloodNeeded);
    }
  }
}

void BloodBag::FillBag(float value) {
  // The value is a rate per second: 20 over a frame of 0.05 seconds adds 1.
  float added = GetWorld().GetTime().DeltaTime() * value;
  _bloodAmountInBag += added;
  // A capacity of zero counts as full, which also avoids the division.
  float fraction = maxAmountInBag > 0 ? _bloodAmountInBag / maxAmountInBag : 1.0f;
  // With 50 in a bag of 200 the fraction is 0.25 and the offset 0.08.
  _yOffset = fraction * _maximumOffset;
  if (fillingMaterial) fillingMaterial->mainTextureOffset.y = _yOffset;
  if (percentageText) {
    percentageText->text = fmt::format("{:.0f}%", std::min(fraction * 100, 100.0f));
  }
  float reported = added;
  // With 99.5 in a bag of 100, adding 1 stores 100 and reports 100 rather than 1.
  if (_bloodAmountInBag >= maxAmountInBag) {
    _bloodAmountInBag = maxAmountInBag;
    reported = maxAmountInBag;
  }
  LogPercent(fraction);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->BloodDrainedFromHuman(reported, "NULL");
  }
}

void BloodBag::LogPercent(float fraction) {
  // Cuts off the decimals, while the text rounds: at 99.6 percent the text reads 100% but the log
  // still has 99, so 100 is logged only for a full bag.
  int percent = static_cast<int>(std::min(fraction, 1.0f) * 100);
  if (percent == _loggedPercent) return;
  _loggedPercent = percent;
  RunLog(*this, "bag", "filled",
         {{"percent", percent}, {"amount", _bloodAmountInBag}, {"capacity", maxAmountInBag}});
}

void BloodBag::ResetBloodBag() {
  if (fillingMaterial) fillingMaterial->mainTextureOffset.y = _minimumOffset;
  if (percentageText) percentageText->text = "0";
}

void BloodBag::OnDestroy() {
  // The material is referenced, not owned by value, so the offset written while pouring could
  // otherwise remain on it after the bag is gone.
  ResetBloodBag();
}

void BloodBag::SetFilling(bool filling) {
  if (animator) animator->SetEnabled(filling);
}

void BloodBag::ShowOutline() {
  // A bag without an outline component ignores the event.
  if (auto* outline = GetComponent<kit::Outline>()) outline->Show(true);
}

}  // namespace game
