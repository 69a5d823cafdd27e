#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// Names of the 32 object layers, shared by data files, physics and cameras. Starts with the
// built-in names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); the game
// names the rest.
class LayerTable {
 public:
  // Add() hands out numbers from here up; lower ones are the built-in block.
  static constexpr int kLayerCount = 32;
  static constexpr int kFirstUserLayer = 8;

  explicit LayerTable(Log& log);

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  // Empty when the layer has no name or is out of range.
  std::string_view LayerToName(int layer) const;

  // Names a layer; false (and an error) for a bad number, an empty name or a name in use
  // by another layer.
  bool SetName(int layer, std::string_view name);
  // Names the lowest unnamed layer from kFirstUserLayer up and returns it; a name already
  // in the table returns its layer. -1 when the name is empty or every layer is taken.
  int Add(std::string_view name);

  // Bits of the named layers; unknown names add nothing and log a warning.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;
  template <class... Names>
  uint32_t GetMask(const Names&... names) const {
    return GetMask({std::string_view(names)...});
  }

 private:
  Log& _log;
  std::array<std::string, kLayerCount> _names;
};

}  // namespace engine
