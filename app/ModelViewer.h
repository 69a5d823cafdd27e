#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// `skeeter --view models/Human.glb [--clip Walk]`: the model standing on a round wooden stage
// that turns under the scene light, its clips cycling (or the named one looping), captioned
// with the model and the clip playing. `model` is an asset path. False when the model does
// not load (its error is logged); the stage and caption still show.
bool BuildModelViewer(engine::World& world, const std::string& model, const std::string& clip);

}  // namespace app
