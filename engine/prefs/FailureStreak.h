#pragma once

namespace engine {

// A failure that may repeat thousands of times a second (every write on a full disk): the
// first is reported at once, then only how many more there were, at most once an
// interval, and the end of the streak once. It decides what to say; the caller says it.
class FailureStreak {
 public:
  explicit FailureStreak(double intervalSeconds) : _interval(intervalSeconds) {}

  struct Report {
    bool first = false;  // the first failure of a streak: report it in full
    int repeats = 0;     // else, when non-zero: this many more since the last report
    double seconds = 0;  // over this long
  };
  // One more failure at time `now` (seconds).
  Report Failed(double now);
  // The streak is over; gives the failures not yet reported (their count), or -1 when
  // there was no streak.
  int Recovered();
  bool Active() const { return _active; }
  // Failures since the last report.
  int Unreported() const { return _unreported; }

 private:
  double _interval;
  bool _active = false;
  double _lastReport = 0;
  int _unreported = 0;
};

}  // namespace engine
