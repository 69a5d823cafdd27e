/*
 * Samples animation curves and prepares a loaded clip for sampling. OnLoaded sorts keys and events
 * by time and normalises rotation keys; the sampling methods then find the two keys around a time
 * and blend between them. The record descriptions expose the fields by name.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/KeyBracket.h"
#include "engine/anim/QuatBlend.h"

namespace engine {

SKEETER_DESCRIBE_RECORD(ClipKey) {
  r.Field("time", &ClipKey::time).Field("value", &ClipKey::value);
}

SKEETER_DESCRIBE_RECORD(ClipQuatKey) {
  r.Field("time", &ClipQuatKey::time).Field("value", &ClipQuatKey::value);
}

SKEETER_DESCRIBE_RECORD(ClipCurve) {
  r.Field("path", &ClipCurve::path)
      .Field("property", &ClipCurve::property)
      .Field("keys", &ClipCurve::keys)
      .Field("rotations", &ClipCurve::rotations);
}

SKEETER_DESCRIBE_RECORD(ClipEvent) {
  r.Field("time", &ClipEvent::time)
      .Field("function", &ClipEvent::function)
      .Field("argument", &ClipEvent::argument);
}

SKEETER_DESCRIBE_RECORD(ClipMark) {
  r.Field("name", &ClipMark::name).Field("time", &ClipMark::time);
}

SKEETER_REGISTER(AnimationClip) {
  t.Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events)
      .Field("marks", &AnimationClip::marks);
}

// Returns the first mark with that name, or null. The pointer refers into marks, so changing that
// list can invalidate it.
const ClipMark* AnimationClip::FindMark(std::string_view name) const {
  for (const ClipMark& m : marks) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

Vec3 ClipCurve::Sample(float time, size_t* cursor) const {
  KeyBracket<ClipKey> k = BracketKeys(keys, time, cursor);
  // With no key to sample the result is zero. Otherwise values 2 and 6 at fraction 0.25 give 3.
  if (!k.before) return Vec3(0);
  return glm::mix(k.before->value, k.after->value, k.fraction);
}

Quat ClipCurve::SampleRotation(float time, size_t* cursor) const {
  // Curves with this property hold Euler angles in keys: the angles are blended first and then
  // converted. Other curves blend the quaternions in rotations.
  if (property == ClipProperty::Rotation) return QuatFromEuler(Sample(time, cursor));
  KeyBracket<ClipQuatKey> k = BracketKeys(rotations, time, cursor);
  if (!k.before) return Quat(1, 0, 0, 0);
  if (k.fraction <= 0) return k.before->value;
  return BlendRotation(k.before->value, k.after->value, k.fraction);
}

float ClipCurve::LastKeyTime() const {
  float last = 0;
  for (const ClipKey& k : keys) last = std::max(last, k.time);
  for (const ClipQuatKey& k : rotations) last = std::max(last, k.time);
  return last;
}

void AnimationClip::OnLoaded() {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  for (ClipCurve& c : curves) {
    // A stable sort keeps keys that share a time in their stored order.
    std::stable_sort(c.keys.begin(), c.keys.end(), byTime);
    std::stable_sort(c.rotations.begin(), c.rotations.end(), byTime);
    for (ClipQuatKey& k : c.rotations) {
      float length = glm::length(k.value);
      // A quaternion too short to normalise becomes the identity, which avoids dividing by nearly
      // zero.
      k.value = length > 1e-8f ? k.value / length : Quat(1, 0, 0, 0);
    }
  }
  std::stable_sort(events.begin(), events.end(), byTime);
}

// A positive length wins. Otherwise the latest key or event decides: keys ending at 1.5 and an
// event at 2 give 2. Marks are not considered, and a clip with nothing after time 0 lasts 1, so
// the result is always positive.
float AnimationClip::Duration() const {
  if (length > 0) return length;
  float last = 0;
  for (const ClipCurve& c : curves) last = std::max(last, c.LastKeyTime());
  for (const ClipEvent& e : events) last = std::max(last, e.time);
  return last > 0 ? last : 1.0f;
}

}  // namespace engine
