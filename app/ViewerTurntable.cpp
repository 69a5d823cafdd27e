/*
 * Each frame turns the object about the up axis by degreesPerSecond times the frame's delta time,
 * then checks the animator, then writes the caption. The clip check comes before the caption
 * because it stores the state name in _playing, which the caption looks up in clips to work out
 * its number.
 */
#include "app/ViewerTurntable.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/World.h"

namespace app {

SKEETER_REGISTER(ViewerTurntable) {
  t.Field("degreesPerSecond", &ViewerTurntable::degreesPerSecond)
      .Field("passes", &ViewerTurntable::passes)
      .Field("fadeSeconds", &ViewerTurntable::fadeSeconds);
}

void ViewerTurntable::Update() {
  engine::Transform& t = GetTransform();
  float turn = degreesPerSecond * GetWorld().GetTime().DeltaTime();
  t.SetLocalRotation(glm::angleAxis(glm::radians(turn), engine::kUp) * t.LocalRotation());
  NextClipWhenDone();
  ShowCaption();
}

void ViewerTurntable::NextClipWhenDone() {
  engine::Animator* a = animator.Get();
  if (!a || clips.empty()) return;
  _playing = std::string(a->CurrentStateName(0));
  // Without the transition check, a fade still under way could start another and skip a clip.
  if (clips.size() < 2 || a->IsInTransition(0)) return;
  if (a->NormalizedTime(0) < static_cast<float>(passes)) return;
  _index = (_index + 1) % clips.size();
  a->CrossFade(clips[_index], fadeSeconds, 0);
}

void ViewerTurntable::ShowCaption() {
  engine::Text* text = caption.Get();
  if (!text) return;
  if (clips.empty()) {
    text->text = title + "  (no clips)";
  } else {
    auto at = std::find(clips.begin(), clips.end(), _playing);
    text->text =
        fmt::format("{}  -  {}  ({} of {})", title, _playing, at - clips.begin() + 1, clips.size());
  }
}

}  // namespace app
