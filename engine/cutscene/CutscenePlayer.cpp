/*
 * Runs a cut-scene's timeline. Play() sorts the cues into one list, notes which objects may be
 * switched and their present flags, and shows time 0; from then on Update() moves the play head
 * through Advance(), which wraps, holds or stops at the end. Evaluate() applies the tracks first
 * and then runs the cues passed, so calls see objects already in place. Cues and event listeners
 * can call back into the player, so the state is set before they run and tested again afterwards.
 */
#include "engine/cutscene/CutscenePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/PlayheadStep.h"
#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(CutscenePlayer) {
  t.Field("duration", &CutscenePlayer::duration)
      .Field("playOnAwake", &CutscenePlayer::playOnAwake)
      .Field("wrapMode", &CutscenePlayer::wrapMode)
      .Field("useUnscaledTime", &CutscenePlayer::useUnscaledTime)
      .Field("activationTracks", &CutscenePlayer::activationTracks)
      .Field("transformTracks", &CutscenePlayer::transformTracks)
      .Field("cues", &CutscenePlayer::cues)
      .Field("animatorCues", &CutscenePlayer::animatorCues)
      .Method("Play", &CutscenePlayer::Play)
      .Method("Stop", &CutscenePlayer::Stop)
      .Method("Pause", &CutscenePlayer::Pause)
      .Method("Skip", &CutscenePlayer::Skip);
}

// A positive `duration` wins even when tracks run past it. Otherwise the latest track end, key or
// cue counts, and an empty timeline lasts 0 seconds.
double CutscenePlayer::Duration() const {
  if (duration > 0) return duration;
  float end = 0;
  for (const ActivationTrack& a : activationTracks) end = std::max(end, a.end);
  for (const TransformTrack& t : transformTracks) {
    for (const TransformKey& k : t.keys) end = std::max(end, k.time);
  }
  for (const CutsceneCue& c : cues) end = std::max(end, c.time);
  for (const AnimatorCue& c : animatorCues) end = std::max(end, c.time);
  return end;
}

CallList& CutscenePlayer::CallsAt(float time) {
  // Times are compared exactly, so two listeners share a cue only when they pass the same float.
  for (CutsceneCue& c : cues) {
    if (c.time == time) return c.calls;
  }
  cues.push_back({time, {}});
  // The timeline holds indexes made when playback began; without a rebuild the new cue would not
  // run until the next Play().
  if (_state != CutsceneState::Stopped) BuildTimeline();
  return cues.back().calls;
}

void CutscenePlayer::BuildTimeline() {
  _timeline.clear();
  for (size_t i = 0; i < animatorCues.size(); ++i) {
    _timeline.push_back({animatorCues[i].time, true, i});
  }
  for (size_t i = 0; i < cues.size(); ++i) _timeline.push_back({cues[i].time, false, i});
  // Animator cues go first at equal times so that calls find the parameters set. The stable sort
  // keeps cues of one kind and time in their list order.
  std::stable_sort(_timeline.begin(), _timeline.end(), [](const Entry& a, const Entry& b) {
    return a.time < b.time || (a.time == b.time && a.isAnimatorCue && !b.isAnimatorCue);
  });
}

void CutscenePlayer::Run(const Entry& entry) {
  if (entry.isAnimatorCue) {
    // The entry may come from a copy of the timeline made before an earlier call changed the
    // lists, so the index is checked again.
    if (entry.index < animatorCues.size()) animatorCues[entry.index].Apply();
  } else if (entry.index < cues.size()) {
    // A copy: a call may add cues, which moves the list.
    CallList calls = cues[entry.index].calls;
    calls.Invoke();
  }
}

void CutscenePlayer::OnEnable() {
  if (playOnAwake) Play();
}

void CutscenePlayer::OnDisable() {
  Stop();
}

void CutscenePlayer::Play() {
  if (_state == CutsceneState::Playing) return;
  // Resuming keeps the time, the skipped flag and the recorded object flags; only a start from
  // Stopped goes through the set-up below.
  if (_state == CutsceneState::Paused) {
    _state = CutsceneState::Playing;
    return;
  }
  BuildTimeline();
  for (TransformTrack& t : transformTracks) {
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });
  }
  // Both lists run parallel to activationTracks. They must be filled before Evaluate() switches
  // anything, or Revert would restore what the cut-scene itself had set.
  _activeBefore.clear();
  _switchable.clear();
  for (const ActivationTrack& a : activationTracks) {
    _activeBefore.push_back(a.target && a.target->ActiveSelf());
    _switchable.push_back(CanSwitch(a));
  }
  // Must come before Evaluate(), which runs no cues while stopped. A cue at time 0 may already
  // pause or stop the player.
  _state = CutsceneState::Playing;
  _skipped = false;
  _time = 0;
  _playFrame = GetWorld().GetTime().FrameCount();
  Evaluate(0, 0, true);
}

void CutscenePlayer::Stop() {
  if (_state == CutsceneState::Stopped) return;
  // Stopped first: switching objects below may disable this very component.
  _state = CutsceneState::Stopped;
  _time = 0;
  ApplyPostPlayback();
  // Raised last, when state, time and objects are settled, so a listener that calls Play() starts
  // a new run.
  onStopped.Raise(*this);
}

void CutscenePlayer::Pause() {
  if (_state == CutsceneState::Playing) _state = CutsceneState::Paused;
}

void CutscenePlayer::Skip() {
  if (_state == CutsceneState::Stopped) return;
  _skipped = true;
  onSkipped.Raise(*this);  // still at the moment it was skipped
  // A listener may have stopped the player; going on would apply the tracks again over the objects
  // that ApplyPostPlayback() has just set.
  if (_state == CutsceneState::Stopped) return;
  _time = Duration();
  ApplyTracks();
  Stop();
}

WaitUntil CutscenePlayer::UntilEndOrSkip() {
  World& world = GetWorld();
  // The end is fixed at the call: at game time 10 with a duration of 4 the wait ends at 14, even
  // if the player is paused, loops or runs on unscaled time.
  double end = world.GetTime().GameTime() + Duration();
  Ref<CutscenePlayer> self(this);
  return WaitUntil{[&world, end, self] {
    // The slack of a routine's timed waits: sums of frame times fall a hair short.
    return !self || self->Skipped() || world.GetTime().GameTime() + 1e-5 >= end;
  }};
}

void CutscenePlayer::SetTime(double seconds) {
  _time = std::clamp(seconds, 0.0, Duration());
  if (_state != CutsceneState::Stopped) ApplyTracks();
}

void CutscenePlayer::Update() {
  if (_state != CutsceneState::Playing) return;
  const engine::Time& time = GetWorld().GetTime();
  if (time.FrameCount() == _playFrame) return;  // Play() already showed this frame's time
  Advance(useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void CutscenePlayer::Advance(double seconds) {
  if (seconds <= 0) return;
  double length = Duration();
  double from = _time;
  double to = from + seconds;
  switch (wrapMode) {
    case CutsceneWrapMode::Loop:
      // fmod by zero would turn the time into NaN.
      if (length <= 0) return;
      _time = std::fmod(to, length);
      // Takes the unwrapped `to`. With length 4, a step of 1 from 3.5 shows the tracks at 0.5,
      // while the cue step runs from 3.5 to 4.5 and so spans the seam.
      Evaluate(from, to, false);
      break;
    case CutsceneWrapMode::Hold:
      _time = std::min(to, length);
      // Once the head rests at the end, nothing is evaluated and the tracks no longer write to
      // their objects.
      if (_time > from) Evaluate(from, _time, false);
      break;
    case CutsceneWrapMode::None:
      _time = std::min(to, length);
      Evaluate(from, _time, false);
      // A cue in this step may have stopped or paused the player. One paused at the very end stops
      // on its first advance after resuming.
      if (_state == CutsceneState::Playing && to >= length) Stop();
      break;
  }
}

void CutscenePlayer::Evaluate(double from, double to, bool includeFrom) {
  ApplyTracks();
  PlayheadStep step{from, to, Duration(), wrapMode == CutsceneWrapMode::Loop, includeFrom};
  // A copy: a call may add run-time calls, which rebuilds the timeline.
  std::vector<Entry> timeline = _timeline;
  ForEachPassedCue(
      step, timeline.size(), [&](size_t i) { return timeline[i].time; },
      [&](size_t i) {
        // Once a cue stops the player, the rest of this step's cues are dropped; after a mere
        // pause they still run.
        if (_state != CutsceneState::Stopped) Run(timeline[i]);
      });
}

// Asked once per start, so the error is logged once for a run and not in each frame.
bool CutscenePlayer::CanSwitch(const ActivationTrack& track) {
  GameObject* o = track.target.Get();
  if (!o) return false;
  // Switching off its own object (or one above it) would stop the cut-scene itself.
  if (GetTransform().IsChildOf(o->GetTransform())) {
    GetWorld().GetLog().Error(
        "cut-scene '{}': an activation track switches '{}', which holds the cut-scene; it is "
        "left alone",
        Name(), o->Name());
    return false;
  }
  return true;
}

void CutscenePlayer::ApplyTracks() {
  double length = Duration();
  for (size_t i = 0; i < activationTracks.size(); ++i) {
    const ActivationTrack& a = activationTracks[i];
    // A track added since Play() has no recorded flag yet and is left alone until the next start.
    if (i >= _switchable.size() || !_switchable[i]) continue;
    GameObject* o = a.target.Get();
    bool active = a.ActiveAt(_time, length);
    if (o && o->ActiveSelf() != active) o->SetActive(active);
  }
  for (const TransformTrack& t : transformTracks) t.Apply(static_cast<float>(_time));
}

void CutscenePlayer::ApplyPostPlayback() {
  for (size_t i = 0; i < activationTracks.size(); ++i) {
    const ActivationTrack& a = activationTracks[i];
    GameObject* o = a.target.Get();
    if (!o || i >= _switchable.size() || !_switchable[i]) continue;
    switch (a.postPlayback) {
      case PostPlayback::Revert:
        if (i < _activeBefore.size()) o->SetActive(_activeBefore[i] != 0);
        break;
      case PostPlayback::Active:
        o->SetActive(true);
        break;
      case PostPlayback::Inactive:
        o->SetActive(false);
        break;
      case PostPlayback::LeaveAsIs:
        break;
    }
  }
}

}  // namespace engine
