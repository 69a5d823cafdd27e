#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class ParticleSystem;
}
namespace kit {
class Outline;
}

namespace game {

// The invisible mosquito, switched by enabling the component: its materials turn see-through
// and it moves to the layer "Water", out of the humans' sight; disabling brings back the
// materials and the layer "Animal". Starts disabled in the scene. The renderers below it that
// draw a listed material change their own copy of it (so other mosquitoes drawn with the same
// material, and the copies a skin or the filling abdomen already use, go along as they
// should); a listed material that nothing below draws changes itself.
class Invisibility : public engine::Component {
  SKEETER_TYPE(Invisibility, engine::Component)

 public:
  engine::Ref<kit::Outline> outline;
  std::vector<engine::Ref<engine::Material>> OrgMats;
  engine::ShaderKind OrgShader = engine::ShaderKind::Lit;
  engine::ShaderKind InvisibleShader = engine::ShaderKind::Transparent;
  float InvisibleAlpha = 0.3f;
  engine::Ref<engine::ParticleSystem> Effect;

  void GoInvisible(bool Status);
  bool IsInvisible() const { return _invisible; }

 protected:
  void OnEnable() override { GoInvisible(true); }
  void OnDisable() override { GoInvisible(false); }

 private:
  void SetLayer(const char* layer);
  std::vector<engine::Material*> Looks();

  bool _invisible = false;
  // Each changed material's alpha before; keys only, never read through.
  std::vector<std::pair<const engine::Material*, float>> _orgAlpha;
};

}  // namespace game
