/*
 * Supplies the preference tests with a temporary directory, a log capture and byte-exact file
 * helpers. Tests plant files with WriteFile, let a store open them, then use CorruptCopies to find
 * what it moved aside and ReadFile to compare the bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine::testing {

// A fresh directory per test, removed afterwards.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("skeeter-prefs") {}
};

using CapturedLog = testing_support::CapturedLog;

// Binary mode keeps line endings untouched, and truncation drops any longer previous content. The
// stream is flushed and closed on return.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, which callers use to check for absence.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The copies a store moved aside in `dir`; with a suffix ("-wal"), their sidecars instead.
inline std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& dir,
                                                        const std::string& suffix = "") {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // The live prefs.db and its own sidecars lack this prefix and are skipped.
    bool isCopy = name.starts_with("prefs.db.corrupt-");
    bool hasSuffix = suffix.empty() ? !name.ends_with("-wal") && !name.ends_with("-shm")
                                    : name.ends_with(suffix);
    if (isCopy && hasSuffix) found.push_back(entry.path());
  }
  return found;
}

}  // namespace engine::testing
