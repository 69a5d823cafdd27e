/*
 * Picks the user's data directory from an explicit path or the environment, and creates it on
 * request. Resolve only chooses and touches no disk; it keeps the source beside the path so that
 * Create can name both in its error. When nothing fits, the source is None, PreferenceFile gives
 * an empty path and Create fails.
 */
#include "engine/prefs/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kAppFolder = "skeeter";

// Empty values read as unset.
const char* Lookup(const DataDirectory::EnvironmentLookup& environment, const char* name) {
  // Calling an empty std::function throws, so a missing lookup reads as no variable set.
  if (!environment) return nullptr;
  const char* value = environment(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

std::string_view DataDirectorySourceName(DataDirectorySource source) {
  switch (source) {
    case DataDirectorySource::Explicit:
      return "--data-dir";
    case DataDirectorySource::SkeeterDataDir:
      return "SKEETER_DATA_DIR";
    case DataDirectorySource::XdgDataHome:
      return "XDG_DATA_HOME";
    case DataDirectorySource::Home:
      return "HOME";
    case DataDirectorySource::None:
      return "none";
  }
  return "none";
}

DataDirectory DataDirectory::Resolve(const std::filesystem::path& explicitDir,
                                     const EnvironmentLookup& environment) {
  if (!explicitDir.empty()) return {explicitDir, DataDirectorySource::Explicit};
  if (const char* dir = Lookup(environment, "SKEETER_DATA_DIR")) {
    return {dir, DataDirectorySource::SkeeterDataDir};
  }
  if (const char* xdg = Lookup(environment, "XDG_DATA_HOME")) {
    std::filesystem::path base(xdg);
    // A relative value falls through to HOME: XDG_DATA_HOME=data with HOME=/home/me gives
    // /home/me/.local/share/skeeter.
    if (base.is_absolute()) return {base / kAppFolder, DataDirectorySource::XdgDataHome};
  }
  if (const char* home = Lookup(environment, "HOME")) {
    return {std::filesystem::path(home) / ".local" / "share" / kAppFolder,
            DataDirectorySource::Home};
  }
  return {{}, DataDirectorySource::None};
}

DataDirectory::EnvironmentLookup DataDirectory::ProcessEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::filesystem::path DataDirectory::PreferenceFile() const {
  if (!IsResolved()) return {};
  return _path / kPreferenceFileName;
}

bool DataDirectory::Create(Log& log) const {
  if (!IsResolved()) {
    log.Error(
        "No data directory: none of --data-dir, SKEETER_DATA_DIR, XDG_DATA_HOME or HOME is set");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(_path, ec);
  // A clear ec alone does not prove that a directory stands at the path, so this looks again and
  // gives a plain file there an error of its own.
  if (!ec && !std::filesystem::is_directory(_path, ec)) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    log.Error("Cannot create the data directory '{}' (from {}): {}", _path.string(),
              DataDirectorySourceName(_source), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
