#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The household tasks a human can work at; the value is the animator's "TaskNo".
enum class AiTasks {
  None = -1,
  Sleeping = 0,
  ReadingNewspaper = 1,
  ReadingBook = 2,
  LookingInWardrobe = 3,
  Cooking = 4,
  SittingOnToilet = 5,
  TakingShowerStanding = 6,
  Cleaning = 7,
  ShowerInJacquize = 8,
  SleepingOnSide = 9,
  EatingSoup = 10
};
SKEETER_ENUM(AiTasks, None, Sleeping, ReadingNewspaper, ReadingBook, LookingInWardrobe, Cooking,
             SittingOnToilet, TakingShowerStanding, Cleaning, ShowerInJacquize, SleepingOnSide,
             EatingSoup)

}  // namespace game
