#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/CallArg.h"

namespace engine {

// Makes clips in code, for procedural motions (a limb swing, a sting, a swat, a fall):
//   auto swing = AnimationClipBuilder("walk").Length(1).Swing("LegL", {-30, 0, 0}, {30, 0, 0})
//                    .Event(0.5f, "OnStep").Build();
class AnimationClipBuilder {
 public:
  // The name doubles as the clip's asset path in log lines.
  explicit AnimationClipBuilder(std::string name);

  AnimationClipBuilder& Length(float seconds);
  AnimationClipBuilder& Loop(bool loop);
  AnimationClipBuilder& Curve(std::string path, ClipProperty property, std::vector<ClipKey> keys);
  AnimationClipBuilder& Position(std::string path, std::vector<ClipKey> keys);
  // Keys in euler degrees.
  AnimationClipBuilder& Rotation(std::string path, std::vector<ClipKey> keys);
  AnimationClipBuilder& Scale(std::string path, std::vector<ClipKey> keys);
  // Rotations as quaternions, blended by slerp.
  AnimationClipBuilder& Quaternion(std::string path, std::vector<ClipQuatKey> keys);
  // From one rotation to the other at half the length and back at the end, so a loop swings
  // to and fro. Uses the length set so far.
  AnimationClipBuilder& Swing(std::string path, Vec3 fromDegrees, Vec3 toDegrees);
  AnimationClipBuilder& Event(float time, std::string function, CallArg argument = {});

  // The finished clip, keys and events sorted; the builder starts a fresh one afterwards.
  std::shared_ptr<AnimationClip> Build();

 private:
  std::string _name;
  std::shared_ptr<AnimationClip> _clip;
};

}  // namespace engine
