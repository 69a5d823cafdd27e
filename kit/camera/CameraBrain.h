#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/camera/BrainUpdateMethod.h"
#include "kit/camera/CameraPose.h"

namespace kit {

class VirtualCamera;

// Sits on the real camera and puts it where the live virtual camera is (see VirtualCamera).
// `updateMethod` says in which phase the rig and the camera move; `blendUpdateMethod` in
// which phase a cut between two virtual cameras advances its blend of `blendTime` seconds.
// With no live virtual camera the brain leaves the camera alone.
class CameraBrain : public engine::Component {
  SKEETER_TYPE(CameraBrain, engine::Component)

 public:
  BrainUpdateMethod updateMethod = BrainUpdateMethod::LateUpdate;
  BrainUpdateMethod blendUpdateMethod = BrainUpdateMethod::LateUpdate;
  float blendTime = 0.4f;

  void SetUpdateMethod(BrainUpdateMethod method) { updateMethod = method; }
  void SetBlendUpdateMethod(BrainUpdateMethod method) { blendUpdateMethod = method; }
  VirtualCamera* LiveCamera() const { return _live.Get(); }
  bool IsBlending() const { return _blendLeft > 0; }

 protected:
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void Step(BrainUpdateMethod phase, float deltaTime);
  void Follow(float deltaTime);
  void Apply(const CameraPose& pose, const VirtualCamera& live);

  engine::Ref<VirtualCamera> _live;
  CameraPose _blendFrom;
  float _blendLeft = 0;
};

}  // namespace kit
