#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Field.h"

namespace engine {

// Reading designer files. Files are JSON with comments allowed (// and /* */).

// Lists and objects may nest this deep in a file.
inline constexpr int kMaxJsonDepth = 512;

// The parsed document; null, with one error giving line and column, when the text is not
// JSON or nests too deep. Errors go to `errors` with an empty pointer (the whole file).
std::shared_ptr<const Json> ParseJson(std::string_view text, FieldContext& errors);

// `parent` + "/" + key, with the key escaped as JSON pointers need (~0 and ~1).
std::string PointerTo(const std::string& parent, std::string_view key);
std::string PointerTo(const std::string& parent, size_t index);

}  // namespace engine
