/*
 * Dresses a mosquito's model by skin number. Start puts the skin objects on the model's layer and
 * applies the saved number; ApplySkin checks the number, shows the skin's objects and passes its
 * texture to PaintBody. PaintBody writes to the materials that BodyMaterials gathers once and
 * keeps, along with the body's plain tint.
 */
#include "game/ui/skins/SkinsHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"

namespace game {

engine::Ref<SkinsHandler> SkinsHandler::instance;

SKEETER_REGISTER(SkinsHandler) {
  t.Field("skins", &SkinsHandler::skins);
  t.Field("model", &SkinsHandler::model);
  t.Field("BodyMaterial", &SkinsHandler::BodyMaterial);
  t.Field("DefaultTexture", &SkinsHandler::DefaultTexture);
  t.Field("TestSkinNo", &SkinsHandler::TestSkinNo);
  t.Method("ApplySkin", &SkinsHandler::ApplySkin);
  t.Method("TestSkin", &SkinsHandler::TestSkin);
}

namespace {
// Recurses through the children so that an object built of nested parts changes layer as a whole.
void SetLayerBelow(engine::Transform& at, int layer) {
  at.GetGameObject().SetLayer(layer);
  for (size_t i = 0; i < at.ChildCount(); ++i) SetLayerBelow(*at.GetChild(i), layer);
}
}  // namespace

void SkinsHandler::Awake() {
  instance = this;
}

engine::GameObject& SkinsHandler::Model() const {
  engine::GameObject* dressed = model.Get();
  return dressed ? *dressed : GetGameObject();
}

void SkinsHandler::GiveSkinObjectsTheModelsLayer() {
  const int layer = Model().Layer();
  for (const MSkins& skin : skins) {
    for (const auto& object : skin.skinObjects) {
      if (auto* o = object.Get()) SetLayerBelow(o->GetTransform(), layer);
    }
  }
}

void SkinsHandler::Start() {
  GiveSkinObjectsTheModelsLayer();
  ApplySkin(PreferenceManager::CurrentSkinNo());
}

const std::vector<engine::Material*>& SkinsHandler::BodyMaterials() {
  if (_bodyFound) return _bodyMaterials;
  // Set before the search, so a missing material or an empty result is remembered too and the
  // warning appears once. Renderers added to the model later are not picked up.
  _bodyFound = true;
  const engine::Material* shared = BodyMaterial.Get();
  if (!shared) return _bodyMaterials;
  // Read from the shared material, which PaintBody never writes to, so the original tint can be
  // restored after any skin.
  _plainColor = shared->color;
  for (auto* renderer : Model().GetComponentsInChildren<engine::Renderer>(true)) {
    for (size_t i = 0; i < renderer->MaterialCount(); ++i) {
      const engine::Material* slot = renderer->SharedMaterial(i);
      // Comparing asset paths as well catches a slot that holds a different object for the same
      // asset.
      if (slot == shared || (slot && slot->AssetPath() == shared->AssetPath())) {
        _bodyMaterials.push_back(renderer->GetMaterial(i));  // this model's own copy
      }
    }
  }
  if (_bodyMaterials.empty()) {
    GetWorld().GetLog().Warning(
        "SkinsHandler on '{}': no renderer below '{}' draws '{}'; skins will not paint the body",
        Name(), Model().Name(), shared->AssetPath());
  }
  return _bodyMaterials;
}

void SkinsHandler::ApplySkin(int skinNo) {
  // The size is cast to int because -1 compared as unsigned would count as past the end and log an
  // error. With five skins, 4 is the last valid number and 5 falls back to the plain body.
  if (skinNo >= static_cast<int>(skins.size())) {
    GetWorld().GetLog().Error("SkinsHandler on '{}': no skin {} (the model has {}); plain body",
                              Name(), skinNo, skins.size());
    skinNo = -1;
  }
  if (skinNo < 0) {
    PaintBody(DefaultTexture.Get());
    RunLog(*this, "skins", "applied", {{"index", -1}, {"skin", ""}});
    return;
  }
  const MSkins& skin = skins[skinNo];
  for (const auto& object : skin.skinObjects) {
    if (auto* o = object.Get()) o->SetActive(true);
  }
  PaintBody(skin.Bodytexture.Get());
  RunLog(*this, "skins", "applied", {{"index", skinNo}, {"skin", skin.Name}});
}

void SkinsHandler::PaintBody(const engine::Texture* texture) {
  // A null texture and the default one both count as the plain body.
  const bool ownColours = texture && texture != DefaultTexture.Get();
  // The first call to BodyMaterials also fills _plainColor, which the loop body reads.
  for (engine::Material* material : BodyMaterials()) {
    material->mainTexture = texture ? texture->AssetPath() : std::string();
    // A skin's texture carries its own colours; the plain body keeps its tint.
    material->color = ownColours ? engine::Color{1, 1, 1, _plainColor.a} : _plainColor;
  }
}

}  // namespace game
