/*
 * Decides whether the player must be asked for consent and keeps the answer between runs. An
 * update request loads the store once and parks its callback; the per-frame Update() then settles
 * the status and calls back. Until an update has been answered or Record() is called, the status
 * is Unknown and ads stay refused. Record() and Reset() change answer and status at once and write
 * the file.
 */
#include "kit/consent/ConsentInformation.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/FileReader.h"
#include "engine/core/World.h"

namespace kit {

namespace {
constexpr uint64_t kStoreLimit = 16 * 1024;
}

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "Unknown";
}

// Reads nothing yet: clearing the flag makes the next update request or Reset() load the new file.
// The status stays as it was until then.
void ConsentInformation::UseStoreFile(std::filesystem::path file) {
  _file = std::move(file);
  _storeRead = false;
  _answer.reset();
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> done) {
  ReadStore();
  _parameters = parameters;
  _pending = std::move(done);
  // Taken out of failNextUpdate, so the error fails one request only. A second request before the
  // answer replaces the first one's callback.
  _pendingError = std::exchange(failNextUpdate, std::nullopt);
  _framesToAnswer = 1;
}

// The answer to an update comes a frame later, and only then does the status change.
void ConsentInformation::Update() {
  if (!_pending || --_framesToAnswer > 0) return;
  // Moved out and cleared before the call, so the callback may itself start another update without
  // that request being wiped.
  auto done = std::move(_pending);
  _pending = nullptr;
  // After a failure the status and _updated keep their earlier values. Otherwise a stored answer
  // wins over the geography: it gives Obtained even under NotEEA.
  if (!_pendingError) {
    _updated = true;
    _status = _answer           ? ConsentStatus::Obtained
              : InConsentArea() ? ConsentStatus::Required
                                : ConsentStatus::NotRequired;
  }
  done(std::exchange(_pendingError, std::nullopt));
}

bool ConsentInformation::InConsentArea() const {
  return _parameters.debugSettings.geography != DebugGeography::NotEEA;
}

bool ConsentInformation::CanRequestAds() const {
  return _status == ConsentStatus::Obtained || _status == ConsentStatus::NotRequired;
}

bool ConsentInformation::IsConsentFormAvailable() const {
  return formAvailable && _updated && InConsentArea();
}

ConsentChoice ConsentInformation::Choice() const {
  if (_answer) return *_answer;
  if (_status == ConsentStatus::NotRequired) return {true, true};
  return {};
}

void ConsentInformation::Record(const ConsentChoice& choice) {
  _answer = choice;
  _status = ConsentStatus::Obtained;
  WriteStore();
}

void ConsentInformation::Reset() {
  // Loading first marks the store as read, so a later update cannot bring the old answer back even
  // if the write below fails.
  ReadStore();
  _answer.reset();
  _status = ConsentStatus::Unknown;
  _updated = false;
  WriteStore();
}

// Outside input: a file that is not our small object reads as no answer, with a warning
// naming it; it is kept until the player's next answer overwrites it.
void ConsentInformation::ReadStore() {
  if (_storeRead) return;
  // Set before reading, so a missing or damaged file is tried once per UseStoreFile().
  _storeRead = true;
  if (_file.empty()) return;
  engine::FileReader::Result read = engine::FileReader::Read(_file, kStoreLimit);
  if (read.problem == engine::FileReader::Problem::Missing) return;
  engine::Log& log = GetWorld().GetLog();
  if (!read) {
    log.Warning("Consent store {} {}; asking for consent again", _file.string(), read.error);
    return;
  }
  // Parsing without exceptions turns bad text into a discarded value, which is no object. The
  // object test must stay first, since value() throws on other types; a missing choice yields null
  // and counts as damage.
  nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
  bool ok = j.is_object() && j.contains("answered") && j["answered"].is_boolean() &&
            j.value("personalisedAds", nlohmann::json()).is_boolean() &&
            j.value("analytics", nlohmann::json()).is_boolean();
  if (!ok) {
    log.Warning(
        "Consent store {} is damaged (not the expected JSON object); asking for consent again",
        _file.string());
    return;
  }
  if (j["answered"].get<bool>()) {
    _answer = ConsentChoice{j["personalisedAds"].get<bool>(), j["analytics"].get<bool>()};
  }
}

void ConsentInformation::WriteStore() {
  if (_file.empty()) return;
  nlohmann::json j{{"answered", _answer.has_value()},
                   {"personalisedAds", _answer && _answer->personalisedAds},
                   {"analytics", _answer && _answer->analytics}};
  // Written beside and renamed over, so a crash never leaves half a file.
  std::filesystem::path temp = _file;
  temp += ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump() << '\n';
    if (!out) {
      GetWorld().GetLog().Error(
          "Consent store {} cannot be written; the answer is kept for this run", _file.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, _file, ec);
  if (ec) {
    GetWorld().GetLog().Error(
        "Consent store {} cannot be written ({}); the answer is kept for this run", _file.string(),
        ec.message());
  }
}

}  // namespace kit
