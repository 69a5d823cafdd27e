#pragma once

#include <memory>

#include "engine/core/EnumInfo.h"
#include "engine/render/Mesh.h"

namespace engine {

// The built-in shapes, centred on the origin unless said otherwise: a unit cube, a sphere of
// radius 0.5, a capsule and a cylinder of radius 0.5 and height 2 along y, a 10 x 10 plane
// facing up, a unit quad facing -z and a cone of radius 0.5 with its base at y = 0 and its
// tip at y = 1.
enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone };
SKEETER_ENUM(PrimitiveType, None, Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone)

// A new mesh of the shape (empty for None); its faces point outwards.
std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type);

}  // namespace engine
