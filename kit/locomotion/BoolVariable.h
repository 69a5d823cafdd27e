#pragma once

#include "engine/core/Asset.h"

namespace kit {

// A bool shared through its asset path: every object that names the same file reads and
// writes the one value (for instance whether the creature may land).
class BoolVariable : public engine::Asset {
  SKEETER_TYPE(BoolVariable, engine::Asset)

 public:
  bool value = false;

  bool Value() const { return value; }
  void SetValue(bool v) { value = v; }
};

}  // namespace kit
