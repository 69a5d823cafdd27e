#include "game/mosquito/Invisibility.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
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
  if (Status) _orgAlpha.assign(OrgMats.size(), 1);
  for (size_t i = 0; i < OrgMats.size(); ++i) {
    engine::Material* mat = OrgMats[i].Get();
    if (!mat) continue;
    if (Status) _orgAlpha[i] = mat->color.a;
    mat->shader = Status ? InvisibleShader : OrgShader;
    mat->color.a = Status ? InvisibleAlpha : _orgAlpha[i];
  }
  SetLayer(Status ? "Water" : "Animal");
  if (kit::Outline* o = outline.Get()) o->SetEnabled(Status);
  if (engine::ParticleSystem* puff = Effect.Get()) {
    puff->GetGameObject().SetActive(true);
    puff->Play(true);
  }
  RunLog(*this, "mosquito", "invisible", {{"invisible", Status}});
}

void Invisibility::SetLayer(const char* layer) {
  int number = GetWorld().Layers().NameToLayer(layer);
  if (number >= 0) GetGameObject().SetLayer(number);
}

}  // namespace game
