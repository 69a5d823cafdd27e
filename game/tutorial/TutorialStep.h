#pragma once

#include <string>

#include "engine/core/CallList.h"
#include "engine/core/Field.h"

namespace game {

// One guided step: the instruction shown while it runs, the line shown when it ends, its
// waits, and the designer-bound actions run at its start and its end.
struct TutorialStep {
  SKEETER_RECORD(TutorialStep)
  std::string StepDescription;
  std::string StepEndingDescription;
  float DelayBeforeEndStep = 0;
  // Read from the first step only.
  float DelayBeforeStartingTutorial = 0;
  float WaitToStartTheStep = 0.1f;
  engine::CallList EOnStepStart;
  engine::CallList EOnStepEnd;

  // The manager runs the lists itself; these are for designer tools.
  void StartStep() const { EOnStepStart.Invoke(); }
  void EndStep() const { EOnStepEnd.Invoke(); }
};

}  // namespace game
