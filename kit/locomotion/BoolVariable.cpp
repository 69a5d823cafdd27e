/*
 * Registers the shared bool and its setter by name.
 */
#include "kit/locomotion/BoolVariable.h"

namespace kit {

SKEETER_REGISTER(BoolVariable) {
  t.Field("value", &BoolVariable::value).Method("SetValue", &BoolVariable::SetValue);
}

}  // namespace kit
