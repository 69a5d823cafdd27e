#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers, as data files write them ("layer": "Water"). Starts with
// the built-in names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI");
// the game names the rest.
class LayerNames {
 public:
  static constexpr int kLayerCount = 32;
  // Add() hands out numbers from here up; lower ones are the built-in block.
  static constexpr int kFirstUserLayer = 8;

  LayerNames();

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  // Empty when the layer has no name or is out of range.
  std::string_view LayerToName(int layer) const;

  // Names a layer; false for a number outside 0..31, an empty name or a name another layer
  // already has.
  bool SetName(int layer, std::string_view name);
  // Names the lowest unnamed layer from kFirstUserLayer up and returns it; a name already in
  // the table returns its layer. -1 when the name is empty or every layer is taken.
  int Add(std::string_view name);

 private:
  std::array<std::string, kLayerCount> _names;
};

}  // namespace engine
