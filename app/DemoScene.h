#pragma once

namespace engine {
class World;
}

namespace app {

// What the window shows until the game's own scenes take over: a room of boxes and shapes,
// a line, a particle fountain, an orbiting camera and the "Skeeter" label.
void BuildDemoScene(engine::World& world);

}  // namespace app
