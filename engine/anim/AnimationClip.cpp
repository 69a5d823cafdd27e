#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/KeyBracket.h"

namespace engine {

SKEETER_DESCRIBE_RECORD(ClipKey) {
  r.Field("time", &ClipKey::time).Field("value", &ClipKey::value);
}

SKEETER_DESCRIBE_RECORD(ClipCurve) {
  r.Field("path", &ClipCurve::path)
      .Field("property", &ClipCurve::property)
      .Field("keys", &ClipCurve::keys);
}

SKEETER_DESCRIBE_RECORD(ClipEvent) {
  r.Field("time", &ClipEvent::time)
      .Field("function", &ClipEvent::function)
      .Field("argument", &ClipEvent::argument);
}

SKEETER_REGISTER(AnimationClip) {
  t.Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events);
}

Vec3 ClipCurve::Sample(float time) const {
  KeyBracket<ClipKey> k = BracketKeys(keys, time);
  if (!k.before) return Vec3(0);
  return glm::mix(k.before->value, k.after->value, k.fraction);
}

void AnimationClip::OnLoaded() {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  for (ClipCurve& c : curves) std::stable_sort(c.keys.begin(), c.keys.end(), byTime);
  std::stable_sort(events.begin(), events.end(), byTime);
}

float AnimationClip::Duration() const {
  if (length > 0) return length;
  float last = 0;
  for (const ClipCurve& c : curves) {
    for (const ClipKey& k : c.keys) last = std::max(last, k.time);
  }
  for (const ClipEvent& e : events) last = std::max(last, e.time);
  return last > 0 ? last : 1.0f;
}

}  // namespace engine
