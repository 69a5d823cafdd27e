/*
 * Turns events into single lines of JSON and passes each to a rotating log file and then to an
 * optional observer; design events must pass an id check first, ad events are recorded as they
 * come. Remote settings flow the other way: a JSON file in the same directory is read into a map
 * of texts, from which lookups are answered once a load has been made. UseDirectory belongs before
 * Initialize, because the settings are read from the directory known at that moment. Recording
 * does not depend on the service having been started.
 */
#include "kit/analytics/GameAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileReader.h"

namespace kit {

namespace {

// The messages in CheckEventId spell out 5 and 32 as text, so they must change along with these
// limits.
constexpr size_t kMaxParts = 5;
constexpr size_t kMaxPartLength = 32;
constexpr uint64_t kRemoteSettingsLimit = 64 * 1024;

// Fixed ASCII ranges keep the answer independent of the locale, and the bytes of accented letters
// are refused.
bool AllowedInId(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view(" -_.()!?").find(c) != std::string_view::npos;
}

}  // namespace

std::string_view GAAdActionName(GAAdAction action) {
  switch (action) {
    case GAAdAction::Clicked:
      return "Clicked";
    case GAAdAction::Show:
      return "Show";
    case GAAdAction::FailedShow:
      return "FailedShow";
    case GAAdAction::RewardReceived:
      return "RewardReceived";
    case GAAdAction::Request:
      return "Request";
    case GAAdAction::Loaded:
      return "Loaded";
    // There is no default label, so the compiler can warn when a new action lacks a name; values
    // outside the enum also reach the final return.
    case GAAdAction::Undefined:
      break;
  }
  return "Undefined";
}

std::string_view GAAdTypeName(GAAdType type) {
  switch (type) {
    case GAAdType::Video:
      return "Video";
    case GAAdType::RewardedVideo:
      return "RewardedVideo";
    case GAAdType::Playable:
      return "Playable";
    case GAAdType::Interstitial:
      return "Interstitial";
    case GAAdType::OfferWall:
      return "OfferWall";
    case GAAdType::Banner:
      return "Banner";
    case GAAdType::AppOpen:
      return "AppOpen";
    case GAAdType::Undefined:
      break;
  }
  return "Undefined";
}

void GameAnalytics::UseDirectory(const std::filesystem::path& directory, uint64_t logLimitBytes) {
  _directory = directory;
  // A default EventLogFile has an empty path, so IsOpen() is false for it.
  _events =
      directory.empty() ? EventLogFile{} : EventLogFile(directory / kEventLogName, logLimitBytes);
}

void GameAnalytics::Initialize() {
  // Set before the reload, so a listener called from it already sees the service as initialized.
  _initialized = true;
  ReloadRemoteSettings();
}

// The directory, the log and both callbacks are kept, so a later Initialize reads the same
// settings file.
void GameAnalytics::Reset() {
  _initialized = false;
  _remoteReady = false;
  _remote.clear();
}

// Cuts the id at each ':' and returns the first problem found. For "a:b" the first part ends at 1,
// the next starts at 2 and runs to the end. An empty id, a leading or trailing ':' and "::" all
// fail as an empty part.
std::string GameAnalytics::CheckEventId(std::string_view id) {
  size_t parts = 0;
  size_t start = 0;
  while (true) {
    size_t end = id.find(':', start);
    std::string_view part = id.substr(start, end == std::string_view::npos ? id.npos : end - start);
    ++parts;
    if (part.empty()) return "part " + std::to_string(parts) + " is empty";
    if (part.size() > kMaxPartLength) {
      return "part " + std::to_string(parts) + " \"" + std::string(part) +
             "\" is longer than 32 characters";
    }
    for (char c : part) {
      if (!AllowedInId(c)) {
        return "part " + std::to_string(parts) + " holds the character '" + std::string(1, c) +
               "' (letters, digits, blanks and - _ . ( ) ! ? only)";
      }
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Counted last, so an id with six parts and a bad character is reported for the character.
  if (parts > kMaxParts) return std::to_string(parts) + " parts (at most 5)";
  return {};
}

bool GameAnalytics::NewDesignEvent(std::string_view eventId) {
  if (std::string problem = CheckEventId(eventId); !problem.empty()) {
    Warn("Analytics: design event \"" + std::string(eventId) + "\" dropped: " + problem);
    return false;
  }
  // The check leaves only ASCII in the id, which dump() can always write; it throws on invalid
  // UTF-8.
  Record(nlohmann::json{{"event", eventId}}.dump());
  return true;
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, std::string_view network,
                               std::string_view placement) {
  // A braced list of pairs that each start with a string becomes a JSON object. dump() without an
  // indent adds no line breaks and escapes those inside texts, so one event stays one line.
  Record(nlohmann::json{{"adAction", GAAdActionName(action)},
                        {"adType", GAAdTypeName(type)},
                        {"adNetwork", network},
                        {"adPlacement", placement}}
             .dump());
}

void GameAnalytics::NewAdImpression(std::string_view network, std::string_view adUnit,
                                    int64_t micros, std::string_view currency) {
  Record(nlohmann::json{
      {"adImpression", network}, {"adUnit", adUnit}, {"micros", micros}, {"currency", currency}}
             .dump());
}

void GameAnalytics::Record(const std::string& line) {
  _events.Append(line, _log);
  // Called whatever Append returned, so the observer gets the line even when no file took it.
  if (OnRecorded) OnRecorded(line);
}

std::string GameAnalytics::GetRemoteConfigsValueAsString(std::string_view key,
                                                         std::string_view fallback) const {
  if (!_remoteReady) return std::string(fallback);
  // The map's transparent comparator lets find take the view without building a string.
  auto it = _remote.find(key);
  return it == _remote.end() ? std::string(fallback) : it->second;
}

void GameAnalytics::ReloadRemoteSettings() {
  ReadRemoteSettings();
  // Set even when the file is missing or refused; lookups then find an empty map and give their
  // fallback. The listener comes last, so it can read the new values.
  _remoteReady = true;
  if (OnRemoteConfigsUpdated) OnRemoteConfigsUpdated();
}

// Outside input: anything but an object of texts and numbers is refused with a warning that
// names the file, and the settings stay empty (every key reads its default). The file is left
// as it is.
void GameAnalytics::ReadRemoteSettings() {
  // Cleared before any return, so values of an earlier read do not outlive a missing or refused
  // file.
  _remote.clear();
  if (_directory.empty()) return;
  std::filesystem::path file = _directory / kRemoteSettingsName;
  engine::FileReader::Result read = engine::FileReader::Read(file, kRemoteSettingsLimit);
  if (read.problem == engine::FileReader::Problem::Missing) return;
  if (!read) {
    Warn("Remote settings " + file.string() + " " + read.error + "; using the defaults");
    return;
  }
  // The false turns exceptions off: a syntax error gives a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Warn("Remote settings " + file.string() +
         " is not a JSON object of settings; using the defaults");
    return;
  }
  for (auto& [key, value] : j.items()) {
    // Texts are taken without their JSON quotes, while a number keeps its JSON spelling, so 3 is
    // stored as "3". Any other kind of value costs only its own key.
    if (value.is_string()) {
      _remote[key] = value.get<std::string>();
    } else if (value.is_number()) {
      _remote[key] = value.dump();
    } else {
      Warn("Remote settings " + file.string() + ": \"" + key +
           "\" is neither text nor a number; ignored");
    }
  }
}

void GameAnalytics::Warn(const std::string& text) const {
  // The text is an argument and not the format, so braces in an id or a file name are printed
  // unchanged.
  if (_log) _log->Warning("{}", text);
}

}  // namespace kit
