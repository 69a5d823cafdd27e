#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "kit/analytics/EventLogFile.h"

namespace kit {

enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType {
  Undefined,
  Video,
  RewardedVideo,
  Playable,
  Interstitial,
  OfferWall,
  Banner,
  AppOpen
};

std::string_view GAAdActionName(GAAdAction action);
std::string_view GAAdTypeName(GAAdType type);

// The game-analytics service, kept on this machine: design and ad events are appended as JSON
// lines to "analytics_events.jsonl" in the data directory (rotated at a size limit), and the
// remote settings are read from "remote_settings.json" there (an object of key -> text).
// Design event ids follow the rules such services publish: 1 to 5 parts separated by ':',
// each 1 to 32 letters, digits, blanks or - _ . ( ) ! ?. An id that breaks them is refused
// with a warning naming it, as the service would drop it.
class GameAnalytics {
 public:
  static constexpr const char* kEventLogName = "analytics_events.jsonl";
  static constexpr const char* kRemoteSettingsName = "remote_settings.json";

  // Empty: no files (events are only handed to the observer).
  void UseDirectory(const std::filesystem::path& directory,
                    uint64_t logLimitBytes = EventLogFile::kDefaultLimit);
  void UseLog(engine::Log* log) { _log = log; }
  const EventLogFile& EventLog() const { return _events; }

  // Starts the service: the remote settings are read and, once ready, the listener hears of it.
  void Initialize();
  bool IsInitialized() const { return _initialized; }

  // False (and a warning) when the id breaks the rules; the event is then not recorded.
  bool NewDesignEvent(std::string_view eventId);
  void NewAdEvent(GAAdAction action, GAAdType type, std::string_view network,
                  std::string_view placement);
  // The revenue of one ad impression (the interstitials the game subscribes).
  void NewAdImpression(std::string_view network, std::string_view adUnit, int64_t micros,
                       std::string_view currency);

  // Empty when the id is valid, else what is wrong with it.
  static std::string CheckEventId(std::string_view eventId);

  bool IsRemoteConfigsReady() const { return _remoteReady; }
  // The remote text of `key`, or `fallback` while the settings are not ready or lack the key.
  std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view fallback) const;
  // Called whenever remote settings arrive (at Initialize, and at each ReloadRemoteSettings).
  std::function<void()> OnRemoteConfigsUpdated;
  // Reads the remote-settings file again (a new download, for this local service).
  void ReloadRemoteSettings();

  // Every recorded event as its JSON line, for the runner's log and tests.
  std::function<void(const std::string& line)> OnRecorded;

  // Back to a fresh, unstarted service (tests).
  void Reset();

 private:
  void Record(const std::string& line);
  void ReadRemoteSettings();
  void Warn(const std::string& text) const;

  engine::Log* _log = nullptr;
  std::filesystem::path _directory;
  EventLogFile _events;
  bool _initialized = false;
  bool _remoteReady = false;
  std::map<std::string, std::string, std::less<>> _remote;
};

}  // namespace kit
