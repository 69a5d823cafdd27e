#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of an object, local to its parent, and its place in the
// hierarchy. Every object has exactly one, created with it.
class Transform : public Component {
  SKEETER_TYPE(Transform, Component)

 public:
  Vec3 LocalPosition() const { return _localPosition; }
  Quat LocalRotation() const { return _localRotation; }
  Vec3 LocalScale() const { return _localScale; }
  Vec3 LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  // Scale in world space, ignoring any skew from rotated parents.
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  void SetForward(Vec3 forward) { SetRotation(LookRotation(forward, kUp)); }
  void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
  void LookAt(const Transform& target, Vec3 worldUp = kUp) { LookAt(target.Position(), worldUp); }
  void Translate(Vec3 delta, bool local = true);
  void Rotate(Vec3 eulerDegrees, bool local = true);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

  // Hierarchy. With worldPositionStays the object keeps its world pose; without it the local
  // values stay and the world pose follows the new parent.
  Transform* Parent() const { return _parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  size_t ChildCount() const { return _children.size(); }
  Transform* GetChild(size_t index) const;
  const std::vector<Transform*>& Children() const { return _children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  bool IsChildOf(const Transform& ancestor) const;
  // A child by name or "a/b/c" path below this transform, active or not.
  Transform* Find(std::string_view path) const;

 private:
  friend class World;
  void MarkDirty();
  void Refresh() const;
  void DetachFromParent();

  Vec3 _localPosition{0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;

  mutable bool _dirty = true;
  mutable Mat4 _localToWorld{1};
  mutable Vec3 _worldPosition{0};
  mutable Quat _worldRotation{1, 0, 0, 0};
  mutable Vec3 _worldScale{1};
};

}  // namespace engine
