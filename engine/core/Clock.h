#pragma once

#include <chrono>

namespace engine {

// Where real time comes from. The game uses the steady clock; tests inject a manual one.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since some fixed start.
  virtual double Now() = 0;
};

class SteadyClock : public Clock {
 public:
  double Now() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock : public Clock {
 public:
  double Now() override { return _now; }
  void Advance(double seconds) { _now += seconds; }

 private:
  double _now = 0;
};

}  // namespace engine
