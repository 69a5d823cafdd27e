#include "game/mosquito/Invisibility.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/RunLog.h"
#include "kit/outline/Outline.h"

namespace game {

SKEETER_REGISTER(Invisibility) {
  t.Field("outline", &Invisibility::outline);
  t.Field("OrgMats", &Invisibility::OrgMats);
  t.Field("OrgShader", &Invisibility::OrgShader);
  t.Field("InvisibleShader", &Invisibility::InvisibleShader);
  t.Field("InvisibleAlpha", &Invisibility::InvisibleAlpha);
  t.Field("Effect", &Invisibility::Effect);
  t.Method("GoInvisible", &Invisibility::GoInvisible);
}

void Invisibility::GoInvisible(bool Status) {
  if (Status == _invisible) return;
  _invisible = Status;
  if (Status) _orgAlpha.clear();
  for (engine::Material* mat : Looks()) {
    if (Status) _orgAlpha.emplace_back(mat, mat->color.a);
    mat->shader = Status ? InvisibleShader : OrgShader;
    if (Status) {
      mat->color.a = InvisibleAlpha;
      continue;
    }
    for (const auto& [changed, alpha] : _orgAlpha) {
      if (changed == mat) mat->color.a = alpha;
    }
  }
  SetLayer(Status ? "Water" : "Animal");
  if (kit::Outline* o = outline.Get()) o->SetEnabled(Status);
  if (engine::ParticleSystem* puff = Effect.Get()) {
    puff->GetGameObject().SetActive(true);
    puff->Play(true);
  }
  RunLog(*this, "mosquito", "invisible", {{"invisible", Status}});
}

std::vector<engine::Material*> Invisibility::Looks() {
  std::vector<engine::Material*> out;
  auto renderers = GetGameObject().GetComponentsInChildren<engine::Renderer>(true);
  for (const auto& listed : OrgMats) {
    engine::Material* shared = listed.Get();
    if (!shared) continue;
    bool drawn = false;
    for (engine::Renderer* renderer : renderers) {
      for (size_t i = 0; i < renderer->MaterialCount(); ++i) {
        if (renderer->SharedMaterial(i) != shared) continue;
        out.push_back(renderer->GetMaterial(i));
        drawn = true;
      }
    }
    if (!drawn) out.push_back(shared);
  }
  return out;
}

void Invisibility::SetLayer(const char* layer) {
  int number = GetWorld().Layers().NameToLayer(layer);
  if (number >= 0) GetGameObject().SetLayer(number);
}

}  // namespace game
