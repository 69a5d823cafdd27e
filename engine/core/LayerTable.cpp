/*
 * Keeps a fixed array of layer names and turns names into numbers and bit masks. An empty string
 * marks an unnamed slot, so SetName and Add refuse empty names. Both also look the name up with
 * NameToLayer before storing it, which keeps a name from standing for two layers.
 */
#include "engine/core/LayerTable.h"

namespace engine {

LayerTable::LayerTable(Log& log) : _log(log) {
  _names[0] = "Default";
  _names[1] = "TransparentFX";
  _names[2] = "Ignore Raycast";
  _names[4] = "Water";
  _names[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (_names[layer] == name) return layer;
  }
  return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return {};
  // The view points into the table's own string, so renaming the layer can invalidate it.
  return _names[layer];
}

bool LayerTable::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    _log.Error("Layer table: cannot name layer {} '{}': layers are 0..{}", layer, name,
               kLayerCount - 1);
    return false;
  }
  if (name.empty()) {
    _log.Error("Layer table: cannot give layer {} an empty name", layer);
    return false;
  }
  int existing = NameToLayer(name);
  // Giving a layer the name it already has is allowed.
  if (existing >= 0 && existing != layer) {
    _log.Error("Layer table: cannot name layer {} '{}': layer {} already has that name", layer,
               name, existing);
    return false;
  }
  _names[layer] = std::string(name);
  return true;
}

int LayerTable::Add(std::string_view name) {
  if (name.empty()) {
    _log.Error("Layer table: cannot add a layer with an empty name");
    return -1;
  }
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  // Unnamed slots below kFirstUserLayer, such as 3, are passed over; only SetName can fill them.
  for (int layer = kFirstUserLayer; layer < kLayerCount; ++layer) {
    if (_names[layer].empty()) {
      _names[layer] = std::string(name);
      return layer;
    }
  }
  _log.Error("Layer table: cannot add layer '{}': layers {}..{} are all named", name,
             kFirstUserLayer, kLayerCount - 1);
  return -1;
}

uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      _log.Warning("Layer table: no layer is named '{}'; it is left out of the mask", name);
      continue;
    }
    // "Default" and "UI" give 1 | 32 = 33; a repeated name sets the same bit again.
    mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
