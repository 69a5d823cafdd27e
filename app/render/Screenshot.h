#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The pixels of the current framebuffer, rows from the top, RGBA.
struct Snapshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Channel values of the pixel at (x, y) from the top-left corner.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class Screenshot {
 public:
  // Reads what has been drawn (before the buffers are swapped).
  static Snapshot Read(int width, int height);
  // A PNG at a low compression level (fast enough for every frame of a test run). False
  // with `error` set when the file cannot be written.
  static bool WritePng(const Snapshot& shot, const std::string& file, std::string& error);
};

}  // namespace app
