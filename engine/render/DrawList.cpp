/*
 * Gathers the world's renderers and drops the disabled ones, leaving the rest in the order they
 * were found.
 */
#include "engine/render/DrawList.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

std::vector<Renderer*> CollectDrawList(const World& world) {
  std::vector<Renderer*> renderers = world.FindObjectsOfType<Renderer>();
  std::erase_if(renderers, [](const Renderer* r) { return !r->Enabled(); });
  return renderers;
}

}  // namespace engine
