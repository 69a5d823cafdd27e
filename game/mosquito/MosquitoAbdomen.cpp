/*
 * Tints the abdomen's material and scales one bone by how much blood the mosquito carries. Start
 * looks up the sucking controller, the renderer and the bone; from then on LateUpdate reads
 * BloodFraction each frame and touches material and bone only when the value has changed. Without
 * the controller nothing is shown, while a lacking renderer or bone leaves the other half working.
 */
#include "game/mosquito/MosquitoAbdomen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"

namespace game {

SKEETER_REGISTER(MosquitoAbdomen) {
  t.Field("abdomenRenderer", &MosquitoAbdomen::abdomenRenderer);
  t.Field("materialName", &MosquitoAbdomen::materialName);
  t.Field("abdomenBone", &MosquitoAbdomen::abdomenBone);
  t.Field("abdomenBonePath", &MosquitoAbdomen::abdomenBonePath);
  t.Field("emptyColor", &MosquitoAbdomen::emptyColor);
  t.Field("fullColor", &MosquitoAbdomen::fullColor);
  t.Field("fullSwell", &MosquitoAbdomen::fullSwell);
}

void MosquitoAbdomen::Start() {
  _sucking = GetComponent<MosquitoBloodSuckingController>();
  // A model's insides are made when it is placed, so data names them by what they are.
  if (!abdomenRenderer) {
    for (auto* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
      if (HasAbdomenMaterial(*renderer)) {
        abdomenRenderer = renderer;
        break;
      }
    }
  }
  if (!abdomenBone && !abdomenBonePath.empty()) {
    abdomenBone = GetTransform().Find(abdomenBonePath);
    if (!abdomenBone) {
      GetWorld().GetLog().Warning(
          "MosquitoAbdomen on '{}': no bone '{}' below it; it will not swell", Name(),
          abdomenBonePath);
    }
  }
  // The swell multiplies this scale, so it is read here, before LateUpdate first changes it; read
  // later, it would already contain a swell.
  if (abdomenBone) _restScale = abdomenBone->LocalScale();
}

bool MosquitoAbdomen::HasAbdomenMaterial(const engine::Renderer& renderer) const {
  for (const auto& shared : renderer.materials) {
    if (!shared) continue;
    const std::string& path = shared->AssetPath();
    // The slash makes the match cover the whole last part of the path: "Models/Abdomen" fits
    // "Abdomen", "Models/UpperAbdomen" does not.
    if (path == materialName || path.ends_with("/" + materialName)) return true;
  }
  return false;
}

engine::Material* MosquitoAbdomen::FindMaterial() {
  // The cached copy counts only while abdomenRenderer is still the one it was taken from; another
  // renderer starts a new search.
  if (_material && _materialOwner == abdomenRenderer) return _material;
  _material = nullptr;
  engine::Renderer* renderer = abdomenRenderer.Get();
  if (!renderer) return nullptr;
  for (size_t i = 0; i < renderer->MaterialCount(); ++i) {
    const auto& shared = renderer->materials[i];
    const std::string path = shared ? shared->AssetPath() : std::string();
    if (shared && (path == materialName || path.ends_with("/" + materialName))) {
      _material = renderer->GetMaterial(i);  // this mosquito's own copy to tint
      _materialOwner = abdomenRenderer;
      break;
    }
  }
  return _material;
}

void MosquitoAbdomen::LateUpdate() {
  if (!_sucking) return;
  float fullness = std::clamp(_sucking->BloodFraction(), 0.0f, 1.0f);
  // _fullness starts at -1, outside the clamped range, so the first frame gets through and paints
  // even an empty belly.
  if (fullness == _fullness) return;
  _fullness = fullness;
  if (engine::Material* material = FindMaterial()) {
    material->color = engine::Color{emptyColor.r + (fullColor.r - emptyColor.r) * fullness,
                                    emptyColor.g + (fullColor.g - emptyColor.g) * fullness,
                                    emptyColor.b + (fullColor.b - emptyColor.b) * fullness,
                                    emptyColor.a + (fullColor.a - emptyColor.a) * fullness};
  }
  // Half full with a fullSwell of 1.35, the factor is 1 + 0.35 * 0.5 = 1.175; when empty it is 1,
  // the rest scale.
  if (abdomenBone) abdomenBone->SetLocalScale(_restScale * (1 + (fullSwell - 1) * fullness));
}

}  // namespace game
