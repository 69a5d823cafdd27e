#include "engine/render/Skin.h"

namespace engine {

SKEETER_REGISTER(Skin) {}

}  // namespace engine
