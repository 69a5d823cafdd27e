#pragma once

#include <string>
#include <string_view>

namespace engine {

class Asset;

// An asset file that holds other assets, named in data as "file#part" (a model's clips:
// "models/Human.glb#Walk"). The parts live as long as their container.
class AssetContainer {
 public:
  virtual ~AssetContainer() = default;
  // Null when there is no such part.
  virtual Asset* FindPart(std::string_view name) const = 0;
  // "a, b, c": what there is, for the error about a part that is not.
  virtual std::string PartNames() const = 0;
};

}  // namespace engine
