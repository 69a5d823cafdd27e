#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "kit/ads/HouseAdCard.h"

namespace kit {

// Reads a catalogue file: {"cards": [{"image", "title", "text", "micros"}, ...]}. A card that
// is not such an object is skipped with an error naming the file and its place; a file that
// cannot be read gives an error and no cards.
std::vector<HouseAdCard> ReadHouseAdCatalogue(const std::filesystem::path& file, engine::Log& log);

}  // namespace kit
