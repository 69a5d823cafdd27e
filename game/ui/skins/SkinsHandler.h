#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/ui/skins/MSkins.h"

namespace engine {
class GameObject;
}

namespace game {

// Dresses a mosquito's model in the equipped skin when its scene starts: the skin's body
// texture on the body and its objects shown. `skins` keeps the order of the skins panel's
// cards, whose index is the saved skin number. Only the renderers below `model` change (each
// gets its own copy of `BodyMaterial`), so other mosquitoes drawn with the same material keep
// their looks. The skin objects take the model's layer, so cameras that hide or show the
// mosquito treat them alike. The latest handler is `instance`.
class SkinsHandler : public engine::Component {
  SKEETER_TYPE(SkinsHandler, engine::Component)

 public:
  static engine::Ref<SkinsHandler> instance;

  std::vector<MSkins> skins;
  // The model it dresses; unset, its own object.
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::Material> BodyMaterial;
  engine::Ref<engine::Texture> DefaultTexture;
  int TestSkinNo = 0;

  // 0 or more: that skin; negative: the plain mosquito. A number past the list shows the
  // plain mosquito and logs an error.
  void ApplySkin(int skinNo);
  void TestSkin() { ApplySkin(TestSkinNo); }

  // The body's own materials below this object, made on first use.
  const std::vector<engine::Material*>& BodyMaterials();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::GameObject& Model() const;
  void PaintBody(const engine::Texture* texture);
  void GiveSkinObjectsTheModelsLayer();

  std::vector<engine::Material*> _bodyMaterials;
  bool _bodyFound = false;
  engine::Color _plainColor;
};

}  // namespace game
