/*
 * Keeps the mosquito's area in one field and compares before storing, so setting the same area
 * again logs nothing.
 */
#include "game/mosquito/MosquitoAreaHandler.h"

#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(MosquitoAreaHandler) {
  t.Field("CurrentMosquitoArea", &MosquitoAreaHandler::CurrentMosquitoArea);
}

void MosquitoAreaHandler::SetMosquitoArea(MosquitoArea area) {
  if (area != CurrentMosquitoArea) {
    RunLog(*this, "mosquito", "area", {{"area", EnumName(area)}});
  }
  CurrentMosquitoArea = area;
}

}  // namespace game
