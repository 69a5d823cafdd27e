/*
 * Binds the serialized names of a tutorial step's texts, waits and call lists to its fields, so
 * that steps can be read from data written under these names.
 */
#include "game/tutorial/TutorialStep.h"

namespace game {

SKEETER_DESCRIBE_RECORD(TutorialStep) {
  r.Field("StepDescription", &TutorialStep::StepDescription);
  r.Field("StepEndingDescription", &TutorialStep::StepEndingDescription);
  r.Field("DelayBeforeEndStep", &TutorialStep::DelayBeforeEndStep);
  r.Field("DelayBeforeStartingTutorial", &TutorialStep::DelayBeforeStartingTutorial);
  r.Field("WaitToStartTheStep", &TutorialStep::WaitToStartTheStep);
  r.Field("EOnStepStart", &TutorialStep::EOnStepStart);
  r.Field("EOnStepEnd", &TutorialStep::EOnStepEnd);
}

}  // namespace game
