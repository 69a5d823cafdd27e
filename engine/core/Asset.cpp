#include "engine/core/Asset.h"

namespace engine {

SKEETER_REGISTER(Asset) {}

}  // namespace engine
