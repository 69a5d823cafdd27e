#pragma once

#include <vector>

namespace engine {

class Renderer;
class World;

// What the renderer draws this frame: every enabled renderer on an active object, in
// hierarchy order. Sorting by camera, queue and depth is the renderer's own business.
std::vector<Renderer*> CollectDrawList(const World& world);

}  // namespace engine
