#pragma once

#include <functional>
#include <map>
#include <string>

namespace kit {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing
};
enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentState { Denied, Granted };

const char* DependencyStatusName(DependencyStatus status);
const char* ConsentTypeName(ConsentType type);

// The app-analytics service, kept on this machine: a dependency check, the four consent
// flags and the collection switch, which the game sets and the runner's log shows.
class AppAnalytics {
 public:
  // The answer the dependency check gives (a test can make it fail).
  DependencyStatus availability = DependencyStatus::Available;

  void CheckAndFixDependencies(const std::function<void(DependencyStatus)>& done) const {
    if (done) done(availability);
  }
  void SetConsent(const std::map<ConsentType, ConsentState>& consent);
  void SetAnalyticsCollectionEnabled(bool enabled) { _collection = enabled; }

  bool CollectionEnabled() const { return _collection; }
  // Denied until set.
  ConsentState Consent(ConsentType type) const;

  void Reset();

 private:
  std::map<ConsentType, ConsentState> _consent;
  bool _collection = false;
};

}  // namespace kit
