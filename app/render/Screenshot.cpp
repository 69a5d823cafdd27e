/*
 * Reads the framebuffer back into a top-down image and writes such images as PNG files with
 * stb_image_write.
 */
#include "app/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

namespace app {

namespace {
constexpr int kPngCompression = 1;  // the default (8) costs ~90 ms a 720p frame
}

Snapshot Screenshot::Read(int width, int height) {
  Snapshot s;
  s.width = width;
  s.height = height;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  // Rows must come without padding for the arithmetic below; an alignment of 8 would pad every row
  // of an odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  s.rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // OpenGL delivers the bottom row first, so at height 720 output row 0 comes from row 719.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&s.rgba[static_cast<size_t>(y) * row],
                &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  }
  for (size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;  // the window is opaque
  return s;
}

bool Screenshot::WritePng(const Snapshot& shot, const std::string& file, std::string& error) {
  // This is a global of the library and stays set for later writes.
  stbi_write_png_compression_level = kPngCompression;
  if (shot.width < 1 || shot.height < 1 ||
      !stbi_write_png(file.c_str(), shot.width, shot.height, 4, shot.rgba.data(), shot.width * 4)) {
    error = "cannot write the screenshot " + file;
    return false;
  }
  return true;
}

}  // namespace app
