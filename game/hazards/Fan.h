#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

// A fan that blows the mosquito away. Its trigger volume is the air stream along the fan's
// forward: entering it is felt (a haptic pulse through the hub) and heard (a swoosh), and each
// physics step inside pushes the mosquito downstream, harder near the fan, sliding along
// whatever it is blown against. The blades turn while the fan is on, and its attention marker
// turns to the mosquito like a hazard's.
class Fan : public engine::Component {
  SKEETER_TYPE(Fan, engine::Component)

 public:
  engine::Ref<engine::Transform> attentionImage;
  // Metres a second at the fan, falling off to 30 % of that at `streamLength` downstream.
  float pushSpeed = 2.5f;
  float streamLength = 2.5f;
  engine::Ref<engine::Transform> blades;
  float bladeSpeed = 900;  // degrees a second about `bladeAxis`, in the blades' own space
  engine::Vec3 bladeAxis{0, 0, 1};

  void FanPushed();
  void PlayWindSwooshSound();
  // How fast the stream carries the mosquito at `position`.
  float PushSpeedAt(engine::Vec3 position) const;
  engine::Transform* PlayerTransform() const { return _playerTransform.Get(); }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine FindPlayer();

  engine::Ref<engine::Transform> _playerTransform;
  bool _inStream = false;
  float _pushed = 0;  // metres blown in the current visit
};

}  // namespace game
