#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// Hangs its object on a bone of the human's model when it wakes, keeping the place the data
// gave it in the human (measured at the model's rest pose), so hand-held things and sucking
// points follow the animated body. A template cannot add children inside a model, hence this.
class BoneAttachment : public engine::Component {
  SKEETER_TYPE(BoneAttachment, engine::Component)

 public:
  engine::Ref<engine::Transform> bone;

 protected:
  void Awake() override;
};

}  // namespace game
