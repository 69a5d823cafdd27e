/*
 * Collects curves and events into one clip held by the builder, whose setters return the builder
 * so they chain. Position, Rotation, Scale and Swing all end in Curve; Quaternion fills the
 * separate rotation key list itself. Keys are stored as given and sorted only when Build hands the
 * clip over.
 */
#include "engine/anim/AnimationClipBuilder.h"

namespace engine {

AnimationClipBuilder::AnimationClipBuilder(std::string name)
    : _name(std::move(name)), _clip(std::make_shared<AnimationClip>()) {
  _clip->SetAssetPath(_name);
}

AnimationClipBuilder& AnimationClipBuilder::Length(float seconds) {
  _clip->length = seconds;
  return *this;
}

AnimationClipBuilder& AnimationClipBuilder::Loop(bool loop) {
  _clip->loop = loop;
  return *this;
}

AnimationClipBuilder& AnimationClipBuilder::Curve(std::string path, ClipProperty property,
                                                  std::vector<ClipKey> keys) {
  _clip->curves.push_back({std::move(path), property, std::move(keys), {}});
  return *this;
}

AnimationClipBuilder& AnimationClipBuilder::Position(std::string path, std::vector<ClipKey> keys) {
  return Curve(std::move(path), ClipProperty::Position, std::move(keys));
}

AnimationClipBuilder& AnimationClipBuilder::Rotation(std::string path, std::vector<ClipKey> keys) {
  return Curve(std::move(path), ClipProperty::Rotation, std::move(keys));
}

AnimationClipBuilder& AnimationClipBuilder::Scale(std::string path, std::vector<ClipKey> keys) {
  return Curve(std::move(path), ClipProperty::Scale, std::move(keys));
}

AnimationClipBuilder& AnimationClipBuilder::Quaternion(std::string path,
                                                       std::vector<ClipQuatKey> keys) {
  ClipCurve curve{std::move(path), ClipProperty::Quaternion, {}, std::move(keys)};
  _clip->curves.push_back(std::move(curve));
  return *this;
}

AnimationClipBuilder& AnimationClipBuilder::Swing(std::string path, Vec3 fromDegrees,
                                                  Vec3 toDegrees) {
  // Without a length set, Duration() falls back to the last key or event added so far, else 1, so
  // call Length first. At a length of 2 the keys fall at 0, 1 and 2.
  float length = _clip->Duration();
  return Rotation(std::move(path),
                  {{0, fromDegrees}, {length * 0.5f, toDegrees}, {length, fromDegrees}});
}

AnimationClipBuilder& AnimationClipBuilder::Event(float time, std::string function,
                                                  CallArg argument) {
  _clip->events.push_back({time, std::move(function), BoundArgument{std::move(argument)}});
  return *this;
}

std::shared_ptr<AnimationClip> AnimationClipBuilder::Build() {
  _clip->OnLoaded();
  // The move leaves _clip null, so a new one follows at once; without it the next call on the
  // builder would dereference null.
  auto done = std::move(_clip);
  _clip = std::make_shared<AnimationClip>();
  _clip->SetAssetPath(_name);
  return done;
}

}  // namespace engine
