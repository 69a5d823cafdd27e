#include "engine/prefs/FailureStreak.h"

namespace engine {

FailureStreak::Report FailureStreak::Failed(double now) {
  if (!_active) {
    _active = true;
    _lastReport = now;
    _unreported = 0;
    return {true, 0, 0};
  }
  ++_unreported;
  // A clock that jumps back must not hold the counts back for ever.
  if (now - _lastReport < _interval && now >= _lastReport) return {};
  Report report{false, _unreported, now - _lastReport};
  _lastReport = now;
  _unreported = 0;
  return report;
}

int FailureStreak::Recovered() {
  if (!_active) return -1;
  _active = false;
  int left = _unreported;
  _unreported = 0;
  return left;
}

}  // namespace engine
