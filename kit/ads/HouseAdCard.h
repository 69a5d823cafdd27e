#pragma once

#include <cstdint>
#include <string>

namespace kit {

// One advertisement of the local catalogue: a picture (a UI image path), a title and a line
// of text, with the revenue its impressions report.
struct HouseAdCard {
  std::string image;
  std::string title;
  std::string text;
  int64_t micros = 0;
};

}  // namespace kit
