/*
 * Guards the recording of ad impressions behind a start in two steps. PreInitialize stores a key,
 * Initialize compares its own key with it and reports a code, and from then on each impression is
 * kept in memory and appended to the ledger as a JSON line.
 */
#include "kit/attribution/AttributionTracker.h"

#include <nlohmann/json.hpp>

namespace kit {

void AttributionTracker::UseDirectory(const std::filesystem::path& directory) {
  _ledger = directory.empty() ? EventLogFile{} : EventLogFile(directory / kLedgerName);
}

void AttributionTracker::PreInitialize(const std::string& appKey) {
  _preKey = appKey;
}

void AttributionTracker::Initialize(const std::string& appKey, const AttributionConfig& config,
                                    const std::function<void(int code)>& done) {
  int code = kOk;
  // Tested first: without PreInitialize the stored key is empty too, and two empty keys would
  // compare equal.
  if (appKey.empty()) {
    code = kNoAppKey;
  } else if (appKey != _preKey) {
    code = kNotPreInitialized;
  }
  _config = config;
  _started = code == kOk;
  if (_log && config.logEnabled) {
    _log->Info("Attribution: start {} (code {})", _started ? "succeeded" : "failed", code);
  }
  // Called after the state is set, so the callback can track impressions at once.
  if (done) done(code);
}

bool AttributionTracker::TrackAdImpression(const ImpressionRecord& r) {
  if (!_started) return false;
  // Kept in memory whatever becomes of the ledger write.
  _tracked.push_back(r);
  _ledger.Append(nlohmann::json{{"adNetwork", r.adNetwork},
                                {"mediationPlatform", r.mediationPlatform},
                                {"adUnitId", r.adUnitId},
                                {"adType", r.adType},
                                {"ecpm", r.ecpm},
                                {"currency", r.currency},
                                {"rendered", r.rendered}}
                     .dump(),
                 _log);
  return true;
}

void AttributionTracker::Reset() {
  _started = false;
  _preKey.clear();
  _tracked.clear();
}

}  // namespace kit
