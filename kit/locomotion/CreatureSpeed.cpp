/*
 * Exposes a speed's name, movement rate and turning rate under string field names.
 */
#include "kit/locomotion/CreatureSpeed.h"

namespace kit {

SKEETER_DESCRIBE_RECORD(CreatureSpeed) {
  r.Field("name", &CreatureSpeed::name)
      .Field("position", &CreatureSpeed::position)
      .Field("rotation", &CreatureSpeed::rotation);
}

}  // namespace kit
