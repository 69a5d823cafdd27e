/*
 * Reads an image file into memory, decodes it with stb_image and hands the pixels to FromPixels,
 * which checks them and builds the texture. Each failing step returns null.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include "engine/core/FileReader.h"

namespace engine {

SKEETER_REGISTER(Texture) {}

std::unique_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string* error) {
  FileReader::Result read = FileReader::Read(file, FileReader::kMediaLimit);
  if (!read) {
    if (error) *error = "the file " + read.error;
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the size computed below does not depend
  // on `channels`.
  unsigned char* data =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                            static_cast<int>(read.bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return nullptr;
  }
  // Copied because stb_image's buffer must go back through stbi_image_free.
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return FromPixels(w, h, std::move(pixels));
}

std::unique_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  // A 3x2 image needs exactly 24 bytes. Widening to size_t comes first so the product is not
  // computed in int.
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    return nullptr;
  }
  auto t = std::make_unique<Texture>();
  t->_width = width;
  t->_height = height;
  t->_pixels = std::move(rgba);
  return t;
}

}  // namespace engine
