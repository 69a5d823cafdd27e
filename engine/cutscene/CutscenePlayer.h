#pragma once

#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/cutscene/CutsceneTracks.h"

namespace engine {

// What happens when the play head reaches the end: None stops (and fires onStopped), Hold
// keeps playing the last moment, Loop starts over.
enum class CutsceneWrapMode { None, Hold, Loop };
SKEETER_ENUM(CutsceneWrapMode, None, Hold, Loop)

enum class CutsceneState { Stopped, Playing, Paused };

// A cut-scene on a timeline of `duration` seconds of game time: objects switched on and off,
// objects moved between keys, calls and animator parameters at given times. Play() shows
// time 0 at once (cues at 0 included) and the timeline moves from the next frame on, so
// `duration` seconds after Play() it is at its end. Cues are passed once per pass, however
// long the frame. With playOnAwake it plays each time it becomes enabled; disabling it stops
// it.
class CutscenePlayer : public Component {
  SKEETER_TYPE(CutscenePlayer, Component)

 public:
  float duration = 0;  // seconds; 0 or less: up to the end of the last track
  bool playOnAwake = true;
  CutsceneWrapMode wrapMode = CutsceneWrapMode::None;
  bool useUnscaledTime = false;
  std::vector<ActivationTrack> activationTracks;
  std::vector<TransformTrack> transformTracks;
  std::vector<CutsceneCue> cues;
  std::vector<AnimatorCue> animatorCues;

  // Raised when playback stops: by Stop(), by reaching the end without wrapping, by disabling.
  Event<CutscenePlayer&> onStopped;
  // Raised when Skip() cuts it short.
  Event<CutscenePlayer&> onSkipped;

  void Play();
  void Stop();
  void Pause();
  // Jumps to the end: tracks show the last moment (the calls in between are not made), then
  // it stops as at its end. onSkipped comes first, while Time() still says where the skip
  // fell. Nothing when stopped.
  void Skip();
  // Jumps without passing cues in between; tracks show the new time at once.
  void SetTime(double seconds);

  double Time() const { return _time; }
  double Duration() const;
  CutsceneState State() const { return _state; }
  bool IsPlaying() const { return _state == CutsceneState::Playing; }
  // Skipped since it last began to play.
  bool Skipped() const { return _skipped; }
  // For routines that run alongside: `Duration()` seconds of game time from now, or until the
  // cut-scene is skipped or destroyed, whichever comes first.
  WaitUntil UntilEndOrSkip();

  // The calls at this time of the timeline, a new cue when there is none yet; for run-time
  // listeners. The reference holds until the next cue is added.
  CallList& CallsAt(float time);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // What happens at a moment, in time order; at equal times animator cues come first.
  struct Entry {
    float time = 0;
    bool isAnimatorCue = false;
    size_t index = 0;
  };

  void BuildTimeline();
  void Run(const Entry& entry);
  void Advance(double seconds);
  // Shows the timeline at `_time` and passes the cues between `from` and `to`.
  void Evaluate(double from, double to, bool includeFrom);
  bool CanSwitch(const ActivationTrack& track);
  void ApplyTracks();
  void ApplyPostPlayback();

  CutsceneState _state = CutsceneState::Stopped;
  double _time = 0;
  int64_t _playFrame = -1;
  bool _skipped = false;
  std::vector<Entry> _timeline;
  std::vector<char> _activeBefore;  // per activation track, for Revert
  std::vector<char> _switchable;    // per activation track: its object may be switched
};

}  // namespace engine
