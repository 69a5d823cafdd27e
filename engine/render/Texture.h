#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// An image in memory: 8-bit RGBA pixels, rows from the top of the image down. The renderer
// uploads it; nothing here talks to the GPU.
class Texture : public Asset {
  SKEETER_TYPE(Texture, Asset)

 public:
  // Null with `error` set when the file cannot be read or decoded.
  static std::unique_ptr<Texture> Load(const std::filesystem::path& file, std::string* error);
  // Null when the pixel count does not match width x height x 4.
  static std::unique_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};

}  // namespace engine
