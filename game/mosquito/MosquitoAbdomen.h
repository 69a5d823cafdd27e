#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class MosquitoBloodSuckingController;

// Shows the blood the mosquito carries: the abdomen's bands turn from pale to red and the
// belly swells as the bar fills towards the level's need.
class MosquitoAbdomen : public engine::Component {
  SKEETER_TYPE(MosquitoAbdomen, engine::Component)

 public:
  // The renderer that draws the abdomen, and the name its model gives the tinted material;
  // unset, the first renderer below this object with that material.
  engine::Ref<engine::Renderer> abdomenRenderer;
  std::string materialName = "Abdomen";
  // The bone that swells the belly; unset, the object at `abdomenBonePath` below this one.
  engine::Ref<engine::Transform> abdomenBone;
  std::string abdomenBonePath;
  engine::Color emptyColor{0.78f, 0.7f, 0.62f, 1};
  engine::Color fullColor{0.78f, 0.05f, 0.08f, 1};
  float fullSwell = 1.35f;

  float Fullness() const { return _fullness; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Material* FindMaterial();
  bool HasAbdomenMaterial(const engine::Renderer& renderer) const;

  engine::Ref<MosquitoBloodSuckingController> _sucking;
  engine::Material* _material = nullptr;
  engine::Ref<engine::Renderer> _materialOwner;
  engine::Vec3 _restScale{1.0f};
  float _fullness = -1;
};

}  // namespace game
