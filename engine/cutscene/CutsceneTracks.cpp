/*
 * Describes the records a cut-scene is made of, so their fields can be read from data, and works
 * out their effect. An activation track answers whether its object is on at a time, a transform
 * track blends the two keys around a time, and an animator cue sets its parameter according to the
 * parameter's kind. The code here keeps no playback state; deciding when to apply a record is left
 * to the caller.
 */
#include "engine/cutscene/CutsceneTracks.h"

#include "engine/anim/Animator.h"
#include "engine/anim/KeyBracket.h"
#include "engine/core/Transform.h"

namespace engine {

SKEETER_DESCRIBE_RECORD(ActivationTrack) {
  r.Field("target", &ActivationTrack::target)
      .Field("start", &ActivationTrack::start)
      .Field("end", &ActivationTrack::end)
      .Field("postPlayback", &ActivationTrack::postPlayback);
}

SKEETER_DESCRIBE_RECORD(TransformKey) {
  r.Field("time", &TransformKey::time)
      .Field("position", &TransformKey::position)
      .Field("rotation", &TransformKey::rotation)
      .Field("scale", &TransformKey::scale);
}

SKEETER_DESCRIBE_RECORD(TransformTrack) {
  r.Field("target", &TransformTrack::target)
      .Field("worldSpace", &TransformTrack::worldSpace)
      .Field("position", &TransformTrack::position)
      .Field("rotation", &TransformTrack::rotation)
      .Field("scale", &TransformTrack::scale)
      .Field("keys", &TransformTrack::keys);
}

SKEETER_DESCRIBE_RECORD(CutsceneCue) {
  r.Field("time", &CutsceneCue::time).Field("calls", &CutsceneCue::calls);
}

SKEETER_DESCRIBE_RECORD(AnimatorCue) {
  r.Field("time", &AnimatorCue::time)
      .Field("target", &AnimatorCue::target)
      .Field("parameter", &AnimatorCue::parameter)
      .Field("value", &AnimatorCue::value);
}

bool ActivationTrack::ActiveAt(double time, double duration) const {
  if (time < start) return false;
  // The span excludes its end: from 1 to 3 it is on at 1 and off at 3. If the cut-scene also lasts
  // 3 seconds, it is still on at 3.
  return time < end || (time >= duration && end >= duration);
}

void TransformTrack::Apply(float time) const {
  Transform* t = target.Get();
  KeyBracket<TransformKey> k = BracketKeys(keys, time);
  if (!t || !k.before) return;
  float f = k.fraction;
  if (position) {
    Vec3 p = glm::mix(k.before->position, k.after->position, f);
    worldSpace ? t->SetPosition(p) : t->SetLocalPosition(p);
  }
  if (rotation) {
    // Blends the angles and not the quaternions, so keys of 0 and 360 degrees make a full turn,
    // and 350 to 10 goes back through 180 and not across 0.
    Quat q = QuatFromEuler(glm::mix(k.before->rotation, k.after->rotation, f));
    worldSpace ? t->SetRotation(q) : t->SetLocalRotation(q);
  }
  if (scale) t->SetLocalScale(glm::mix(k.before->scale, k.after->scale, f));
}

namespace {

// A bool counts as 1 or 0, and a value that cannot become a float counts as 0.
float AsNumber(const CallArg& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
  std::optional<CallArg> f = ConvertArgument(value, ArgKind::Float);
  return f ? std::get<float>(*f) : 0.0f;
}

}  // namespace

void AnimatorCue::Apply() const {
  Animator* a = target.Get();
  if (!a) return;
  float v = AsNumber(value.value);
  switch (a->ParameterKind(parameter)) {
    case AnimatorParameterKind::Float:
      a->SetFloat(parameter, v);
      break;
    case AnimatorParameterKind::Int:
      // Rounds to the nearest whole number, halves away from zero: 2.5 sets 3 and -2.5 sets -3.
      a->SetInteger(parameter, static_cast<int>(std::lround(v)));
      break;
    case AnimatorParameterKind::Bool:
      a->SetBool(parameter, v != 0);
      break;
    case AnimatorParameterKind::Trigger:
      a->SetTrigger(parameter);
      break;
  }
}

}  // namespace engine
