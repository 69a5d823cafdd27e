#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A designer data asset (objectives, human states, sound sets, skins, ...). Loaded once per
// path and shared: every reference to the same path gets the same asset, and it keeps its
// run-time state for as long as the program runs.
class Asset : public Object {
  SKEETER_TYPE(Asset, Object)

 public:
  const std::string& AssetPath() const { return _assetPath; }
  void SetAssetPath(std::string path) { _assetPath = std::move(path); }
  // Called once after its fields are read, for derived data to settle.
  virtual void OnLoaded() {}

 private:
  std::string _assetPath;
};

}  // namespace engine
