#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// Where a data directory came from, in order of precedence.
enum class DataDirectorySource { Explicit, SkeeterDataDir, XdgDataHome, Home, None };

std::string_view DataDirectorySourceName(DataDirectorySource source);

// The user's data directory (the preference store and other saved state live here).
class DataDirectory {
 public:
  // Looks up an environment variable; returns null when it is not set.
  using EnvironmentLookup = std::function<const char*(const char*)>;

  static constexpr const char* kPreferenceFileName = "prefs.db";

  // `explicitDir` is the --data-dir option; empty when not given.
  static DataDirectory Resolve(const std::filesystem::path& explicitDir,
                               const EnvironmentLookup& environment);
  static EnvironmentLookup ProcessEnvironment();

  const std::filesystem::path& Path() const { return _path; }
  DataDirectorySource Source() const { return _source; }
  bool IsResolved() const { return _source != DataDirectorySource::None; }
  // <dir>/prefs.db; empty when no directory could be resolved.
  std::filesystem::path PreferenceFile() const;

  // Creates the directory and its parents; logs one error naming the path on failure.
  bool Create(Log& log) const;

 private:
  DataDirectory(std::filesystem::path path, DataDirectorySource source)
      : _path(std::move(path)), _source(source) {}

  std::filesystem::path _path;
  DataDirectorySource _source;
};

}  // namespace engine

// Precedence: --data-dir, then $SKEETER_DATA_DIR, then $XDG_DATA_HOME/skeeter, then
// $HOME/.local/share/skeeter. Empty variables count as unset, and a relative XDG_DATA_HOME is
// ignored, as the XDG base directory rules ask.
