#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// The bind pose of a skeleton: for each joint, the matrix that takes a mesh vertex from the
// model's space into that joint's space as it stood when the mesh was bound. Shared by every
// renderer drawing the same skinned mesh (a model's instances all use the model's skin).
class Skin : public Asset {
  SKEETER_TYPE(Skin, Asset)

 public:
  std::vector<Mat4> inverseBindMatrices;

  size_t JointCount() const { return inverseBindMatrices.size(); }
};

}  // namespace engine
