#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// One move of a play head along a timeline of `length` seconds (a clip, a cut-scene), in
// unwrapped time: on a looping timeline 2.5 means half way through the third pass.
struct PlayheadStep {
  double from = 0;
  double to = 0;
  double length = 0;
  bool loop = false;
  bool includeFrom = false;  // a fresh start: cues at `from` itself are passed too

  // A step over more passes than this (a tiny looping clip and a long frame) keeps only the
  // last ones, so one frame never turns into an endless burst of cues.
  static constexpr long kMaxPasses = 1000;
};

// Calls visit(i) for every cue i whose time cueTime(i) (sorted, within 0..length) the play
// head passes during the step, in time order: once per pass, so a step over several loops
// visits a cue once per loop, and a timeline that does not loop visits each cue at most once.
template <class CueTime, class Visit>
void ForEachPassedCue(const PlayheadStep& step, size_t cueCount, CueTime cueTime, Visit visit) {
  if (cueCount == 0 || step.to < step.from) return;
  auto passed = [&](double at) {
    return (at > step.from || (step.includeFrom && at == step.from)) && at <= step.to;
  };
  if (!step.loop || step.length <= 0) {
    for (size_t i = 0; i < cueCount; ++i) {
      if (passed(static_cast<double>(cueTime(i)))) visit(i);
    }
    return;
  }
  long first = static_cast<long>(std::floor(step.from / step.length));
  long last = static_cast<long>(std::floor(step.to / step.length));
  first = std::max(first, last - PlayheadStep::kMaxPasses);
  for (long k = first; k <= last; ++k) {
    double base = static_cast<double>(k) * step.length;
    for (size_t i = 0; i < cueCount; ++i) {
      if (passed(base + static_cast<double>(cueTime(i)))) visit(i);
    }
  }
}

}  // namespace engine
