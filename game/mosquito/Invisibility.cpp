/*
 * Switches the mosquito's materials, layer and outline between a visible and an invisible state.
 * GoInvisible gathers the body materials with Looks and the skin pieces' materials with
 * SkinPieceLooks, then runs each through Fade or Restore. Fade records the old shader and alpha in
 * _before, and Restore finds that record again by the material's address. The lists are gathered
 * anew in both directions, so a material may turn up for restoring that was never faded.
 */
#include "game/mosquito/Invisibility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/RunLog.h"
#include "game/mosquito/MosquitoSkinsChanger.h"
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

namespace {
bool Contains(const std::vector<engine::Material*>& list, const engine::Material* mat) {
  return std::find(list.begin(), list.end(), mat) != list.end();
}
}  // namespace

void Invisibility::GoInvisible(bool Status) {
  // A repeated request must stop here: a second fade would first clear the records and then store
  // the faded look, such as alpha 0.3, as the one to return to.
  if (Status == _invisible) return;
  _invisible = Status;
  // Restore uses the first record that matches, so records of an earlier fade would win over the
  // new ones if they stayed.
  if (Status) _before.clear();
  const std::vector<engine::Material*> body = Looks();
  for (engine::Material* mat : body) {
    if (Status) {
      Fade(*mat, InvisibleAlpha);
    } else {
      Restore(*mat, &OrgShader);
    }
  }
  for (engine::Material* mat : SkinPieceLooks(body)) {
    if (Status) {
      // A piece with alpha 0.5 and an InvisibleAlpha of 0.3 fades to 0.15, so it stays fainter
      // than the body at 0.3.
      Fade(*mat, mat->color.a * InvisibleAlpha);
    } else {
      Restore(*mat, nullptr);
    }
  }
  SetLayer(Status ? "Water" : "Animal");
  if (kit::Outline* o = outline.Get()) o->SetEnabled(Status);
  if (engine::ParticleSystem* puff = Effect.Get()) {
    // The effect plays in both directions, and its object is switched on first because an inactive
    // one would not play.
    puff->GetGameObject().SetActive(true);
    puff->Play(true);
  }
  RunLog(*this, "mosquito", "invisible", {{"invisible", Status}});
}

void Invisibility::Fade(engine::Material& mat, float alpha) {
  // The record has to be made before the two assignments below overwrite what it stores.
  _before.push_back({&mat, mat.shader, mat.color.a});
  mat.shader = InvisibleShader;
  mat.color.a = alpha;
}

void Invisibility::Restore(engine::Material& mat, const engine::ShaderKind* shader) {
  // Body materials pass OrgShader and get it even without a record, though their alpha then stays
  // as it is. Skin pieces pass null and take their shader from the record; without one they are
  // left unchanged.
  if (shader) mat.shader = *shader;
  for (const Before& before : _before) {
    if (before.material != &mat) continue;
    mat.shader = shader ? *shader : before.shader;
    mat.color.a = before.alpha;
    return;
  }
}

std::vector<engine::Material*> Invisibility::Looks() {
  std::vector<engine::Material*> out;
  // Passing true includes inactive children, so hidden parts change along with the visible ones.
  auto renderers = GetGameObject().GetComponentsInChildren<engine::Renderer>(true);
  for (const auto& listed : OrgMats) {
    engine::Material* shared = listed.Get();
    if (!shared || Contains(out, shared)) continue;
    bool drawn = false;
    for (engine::Renderer* renderer : renderers) {
      for (size_t i = 0; i < renderer->MaterialCount(); ++i) {
        if (renderer->SharedMaterial(i) != shared) continue;
        engine::Material* own = renderer->GetMaterial(i);
        // Two slots may yield the same material; listing it once keeps it from being faded and
        // recorded twice.
        if (!Contains(out, own)) out.push_back(own);
        drawn = true;
      }
    }
    if (!drawn) out.push_back(shared);
  }
  return out;
}

// Every slot of the pieces, worn or not, so a piece put on while invisible is see-through too.
std::vector<engine::Material*> Invisibility::SkinPieceLooks(
    const std::vector<engine::Material*>& body) {
  std::vector<engine::Material*> out;
  for (auto* changer : GetGameObject().GetComponentsInChildren<MosquitoSkinsChanger>(true)) {
    for (const auto& piece : changer->Skins) {
      engine::GameObject* object = piece.Get();
      if (!object) continue;
      for (auto* renderer : object->GetComponentsInChildren<engine::Renderer>(true)) {
        for (size_t i = 0; i < renderer->MaterialCount(); ++i) {
          engine::Material* mat = renderer->GetMaterial(i);
          // Materials already in the body list are left out, since they have been faded by now: a
          // second pass would turn 0.3 into 0.09.
          if (!Contains(body, mat) && !Contains(out, mat)) out.push_back(mat);
        }
      }
    }
  }
  return out;
}

void Invisibility::SetLayer(const char* layer) {
  int number = GetWorld().Layers().NameToLayer(layer);
  // A negative number means the name is not a known layer; the object then keeps the layer it has.
  if (number >= 0) GetGameObject().SetLayer(number);
}

}  // namespace game
