/*
 * Registers the test components' methods under their names, so that animation events can reach
 * them by those names.
 */
#include "AnimRig.h"

namespace anim_test {

SKEETER_REGISTER(EventJournal) {
  t.Method("OnStep", &EventJournal::OnStep)
      .Method("OnStart", &EventJournal::OnStart)
      .Method("OnEnd", &EventJournal::OnEnd)
      .Method("OnHit", &EventJournal::OnHit)
      .Method("Say", &EventJournal::Say);
}

SKEETER_REGISTER(Reactor) {
  t.Method("Cue", &Reactor::Cue);
}

}  // namespace anim_test
