#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBuildInput.h"

namespace engine {

// What a source gives the navigation mesh: floor whose top is walked on, a solid obstacle
// that nothing is walkable inside or on top of, or nothing at all.
enum class NavSourceKind { Walkable, NotWalkable, Ignore };
SKEETER_ENUM(NavSourceKind, Walkable, NotWalkable, Ignore)

// Marks its object as floor or obstacle for the NavMeshSurface that collects it. The box is
// `size` around `center` in the object's own space, so it moves, turns and scales with the
// transform (position, yaw and lossy scale; see the notes on tilt).
class NavMeshSource : public Component {
  SKEETER_TYPE(NavMeshSource, Component)

 public:
  NavSourceKind kind = NavSourceKind::Walkable;
  Vec3 size{1.0f};
  Vec3 center{0.0f};
  int area = kNavWalkableArea;  // floors only: 0 to kNavMaxAreas - 1, bit 1 << area of a mask

  // The box in world space; empty, with the reason in `error`, when the transform or the
  // fields do not make one (numbers that are not finite, a negative size, a bad area).
  std::optional<NavBox> WorldBox(std::string& error) const;
};

}  // namespace engine

// Notes
//
// The baker takes upright boxes turned about the up axis only. A source on a tilted object
// keeps its yaw (read from its forward, or its right when the forward points straight up or
// down) and is baked upright with its scaled size.
