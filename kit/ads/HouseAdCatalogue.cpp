/*
 * Turns a JSON file into ad cards, kept in file order. A fault in the file as a whole ends the
 * read with an empty list, while a fault in one entry costs only that entry.
 */
#include "kit/ads/HouseAdCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileReader.h"

namespace kit {

std::vector<HouseAdCard> ReadHouseAdCatalogue(const std::filesystem::path& file, engine::Log& log) {
  std::vector<HouseAdCard> cards;
  engine::FileReader::Result read =
      engine::FileReader::Read(file, engine::FileReader::kConfigLimit);
  if (!read) {
    log.Error("House-ad catalogue {} {}; no house ads", file.string(), read.error);
    return cards;
  }
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false, /*ignore_comments=*/true);
  if (j.is_discarded() || !j.is_object() || !j.contains("cards") || !j["cards"].is_array()) {
    log.Error("House-ad catalogue {}: expected an object with a \"cards\" list; no house ads",
              file.string());
    return cards;
  }
  const auto& list = j["cards"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& c = list[i];
    // The object test must come first, since value() throws on other types. A missing title or
    // text becomes null and fails, while a missing image or micros gets a default that passes.
    bool ok = c.is_object() && c.value("title", nlohmann::json()).is_string() &&
              c.value("text", nlohmann::json()).is_string() &&
              c.value("image", nlohmann::json("")).is_string() &&
              c.value("micros", nlohmann::json(0)).is_number_integer();
    if (!ok) {
      log.Error(
          "House-ad catalogue {} at /cards/{}: expected title, text, image and micros; "
          "card skipped",
          file.string(), i);
      continue;
    }
    cards.push_back({c.value("image", ""), c["title"].get<std::string>(),
                     c["text"].get<std::string>(), c.value("micros", int64_t{0})});
  }
  return cards;
}

}  // namespace kit
