#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kit/analytics/EventLogFile.h"

namespace kit {

// One paid ad impression as the attribution service takes it.
struct ImpressionRecord {
  std::string adNetwork;
  std::string mediationPlatform;
  std::string adUnitId;
  int adType = -1;
  double ecpm = 0;
  std::string currency;
  bool rendered = false;
};

struct AttributionConfig {
  bool logEnabled = false;
  bool isGDPRArea = false;
  bool debugMode = false;
  bool isCoppaEnabled = false;
  bool isKidsAppEnabled = false;
  bool is2GReportingEnabled = false;
  bool delayDeeplinkEnabled = false;
};

// The ad-revenue attribution service, kept on this machine: impressions are appended to a
// ledger of JSON lines ("attribution_ledger.jsonl" in the data directory). Initialisation
// answers 0 when the application key is usable and a non-zero code otherwise; impressions
// before a successful start are refused.
class AttributionTracker {
 public:
  static constexpr const char* kLedgerName = "attribution_ledger.jsonl";
  static constexpr int kOk = 0;
  static constexpr int kNoAppKey = 101;
  static constexpr int kNotPreInitialized = 102;

  void UseDirectory(const std::filesystem::path& directory);
  void UseLog(engine::Log* log) { _log = log; }

  void PreInitialize(const std::string& appKey);
  void Initialize(const std::string& appKey, const AttributionConfig& config,
                  const std::function<void(int code)>& done);
  bool IsStarted() const { return _started; }

  // False when the service has not started.
  bool TrackAdImpression(const ImpressionRecord& record);
  const std::vector<ImpressionRecord>& Tracked() const { return _tracked; }

  void Reset();

 private:
  engine::Log* _log = nullptr;
  EventLogFile _ledger;
  std::string _preKey;
  AttributionConfig _config;
  bool _started = false;
  std::vector<ImpressionRecord> _tracked;
};

}  // namespace kit
