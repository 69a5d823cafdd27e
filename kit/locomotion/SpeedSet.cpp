/*
 * Exposes a set's name and its speed list as fields.
 */
#include "kit/locomotion/SpeedSet.h"

namespace kit {

SKEETER_DESCRIBE_RECORD(SpeedSet) {
  r.Field("name", &SpeedSet::name).Field("speeds", &SpeedSet::speeds);
}

}  // namespace kit
