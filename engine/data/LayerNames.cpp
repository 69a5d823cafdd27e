/*
 * Maps layer numbers to names and back over one fixed table, where an empty string marks an
 * unnamed layer and a name belongs to one layer at most.
 */
#include "engine/data/LayerNames.h"

namespace engine {

LayerNames::LayerNames() {
  _names[0] = "Default";
  _names[1] = "TransparentFX";
  _names[2] = "Ignore Raycast";
  _names[4] = "Water";
  _names[5] = "UI";
}

int LayerNames::NameToLayer(std::string_view name) const {
  // Without this check an empty name would match the first unnamed slot, layer 3 at the start.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (_names[i] == name) return i;
  }
  return -1;
}

std::string_view LayerNames::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return {};
  return _names[layer];
}

bool LayerNames::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
  int existing = NameToLayer(name);
  // Giving a layer the name it already has succeeds.
  if (existing >= 0 && existing != layer) return false;
  _names[layer] = std::string(name);
  return true;
}

int LayerNames::Add(std::string_view name) {
  if (name.empty()) return -1;
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  for (int i = kFirstUserLayer; i < kLayerCount; ++i) {
    if (_names[i].empty()) {
      _names[i] = std::string(name);
      return i;
    }
  }
  return -1;
}

}  // namespace engine
