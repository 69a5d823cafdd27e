#pragma once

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
// should); a listed material that nothing below draws changes itself. The skin pieces it
// wears (the objects of a MosquitoSkinsChanger below it) fade with the body, each keeping its
// own shader and the share of the body's see-through alpha its own alpha gives.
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
  struct Before {
    const engine::Material* material;  // a key only, never read through
    engine::ShaderKind shader;
    float alpha;
  };

  void SetLayer(const char* layer);
  std::vector<engine::Material*> Looks();
  std::vector<engine::Material*> SkinPieceLooks(const std::vector<engine::Material*>& body);
  void Fade(engine::Material& mat, float alpha);
  void Restore(engine::Material& mat, const engine::ShaderKind* shader);

  bool _invisible = false;
  // Each changed material's look before.
  std::vector<Before> _before;
};

}  // namespace game
