/*
 * Holds a tree of local poses and works out world poses only when they are read. Setters store
 * local values and mark the subtree dirty; the world getters call Refresh, which first brings the
 * parents up to date through their own getters. World-space setters convert into the parent's
 * space and go through the local ones. The walk in MarkDirty relies on one invariant: below a
 * dirty transform, everything is dirty too.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/FastMath.h"
#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(Transform) {}

void Transform::MarkDirty() {
  if (_dirty) return;  // children were marked when this one was
  _dirty = true;
  for (Transform* c : _children) c->MarkDirty();
}

void Transform::Refresh() const {
  if (!_dirty) return;
  // Translation * rotation * scale, written out: the same values without two matrix products.
  Mat4 local = glm::mat4_cast(_localRotation);
  local[0] *= _localScale.x;
  local[1] *= _localScale.y;
  local[2] *= _localScale.z;
  local[3] = Vec4(_localPosition, 1.0f);
  if (_parent) {
    // Reading the parent refreshes it first, so a transform never becomes clean while one above it
    // is still dirty.
    _localToWorld = AffineProduct(_parent->LocalToWorld(), local);
    _worldRotation = Renormalized(_parent->Rotation() * _localRotation);
    _worldScale = _parent->LossyScale() * _localScale;
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
  }
  _worldPosition = Vec3(_localToWorld[3]);
  _dirty = false;
}

void Transform::SetLocalPosition(Vec3 p) {
  _localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  _localRotation = Renormalized(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  _localScale = s;
  MarkDirty();
}

Vec3 Transform::Position() const {
  Refresh();
  return _worldPosition;
}

Quat Transform::Rotation() const {
  Refresh();
  return _worldRotation;
}

Vec3 Transform::LossyScale() const {
  Refresh();
  return _worldScale;
}

const Mat4& Transform::LocalToWorld() const {
  Refresh();
  return _localToWorld;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - Position();
  // A target at almost the same point gives no usable direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Translate(Vec3 delta, bool local) {
  // A local delta is turned but not scaled: under a parent of scale 2, moving by 1 still covers 1
  // world unit.
  SetPosition(Position() + (local ? Rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, bool local) {
  Quat r = QuatFromEuler(eulerDegrees);
  if (local) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(_localRotation * r);
  } else {
    SetRotation(r * Rotation());
  }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1));
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // A cycle would make Root and IsChildOf loop without end.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    GetWorld().GetLog().Error("Cannot make '{}' a child of its own descendant '{}'", Name(),
                              parent->Name());
    return;
  }
  // The world pose must be read before detaching, while the old parent still counts in it.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  bool wasRoot = _parent == nullptr;
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    if (parent) {
      // The fields are set directly because the single MarkDirty below covers all three.
      _localPosition = parent->InverseTransformPoint(worldPos);
      _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
      Vec3 ps = parent->LossyScale();
      // World scale 4 under a parent of scale 2 becomes local 2; an axis the parent flattens to 0
      // cannot be divided out and gets 0.
      _localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      _localPosition = worldPos;
      _localRotation = worldRot;
      _localScale = worldScale;
    }
  }
  _dirty = false;  // force the walk below to reach every child
  MarkDirty();
  // Told last, when both child lists and the parent link are final.
  GetWorld().OnParentChanged(GetGameObject(), wasRoot);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

Transform* Transform::GetChild(size_t index) const {
  return index < _children.size() ? _children[index] : nullptr;
}

int Transform::SiblingIndex() const {
  if (!_parent) return GetWorld().RootIndex(GetGameObject());
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) {
    GetWorld().SetRootIndex(GetGameObject(), index);
    return;
  }
  auto& s = _parent->_children;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index counts places among the remaining siblings: moving A to 2 in A, B, C gives B, C, A.
  // A negative or too large index means the end.
  size_t at = index < 0 ? s.size() : std::min(static_cast<size_t>(index), s.size());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Takes one path part per round and goes into the first child of that name, without trying later
// namesakes if the rest of the path fails. An empty path gives null, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->_children) {
      if (c->Name() == part) {
        next = c;
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

}  // namespace engine
