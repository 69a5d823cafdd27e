/*
 * Keeps consent answers and the collection switch in memory, and gives the enum values names that
 * can be printed.
 */
#include "kit/analytics/AppAnalytics.h"

namespace kit {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
  }
  // Reached only by a value outside the enumerators above.
  return "UnavailableOther";
}

const char* ConsentTypeName(ConsentType type) {
  switch (type) {
    case ConsentType::AdStorage:
      return "AdStorage";
    case ConsentType::AnalyticsStorage:
      return "AnalyticsStorage";
    case ConsentType::AdUserData:
      return "AdUserData";
    case ConsentType::AdPersonalization:
      return "AdPersonalization";
  }
  return "";
}

// Merges into the stored answers: passing only AdStorage leaves an earlier AnalyticsStorage answer
// in force.
void AppAnalytics::SetConsent(const std::map<ConsentType, ConsentState>& consent) {
  for (auto& [type, state] : consent) _consent[type] = state;
}

ConsentState AppAnalytics::Consent(ConsentType type) const {
  // find leaves the map unchanged, where operator[] would insert an entry.
  auto it = _consent.find(type);
  return it == _consent.end() ? ConsentState::Denied : it->second;
}

// Restores the values of a new object; with the map empty, each type reads as Denied again.
void AppAnalytics::Reset() {
  _consent.clear();
  _collection = false;
  availability = DependencyStatus::Available;
}

}  // namespace kit
