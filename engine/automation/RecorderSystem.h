#pragma once

#include "engine/automation/Recorder.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// The world's recorder, so components reach it through GetWorld():
//   GetWorld().GetSystem<RecorderSystem>().Publish("hub", "EOnLevelInitialized");
class RecorderSystem : public WorldSystem {
 public:
  explicit RecorderSystem(World& world) : WorldSystem(world) {}

  Recorder& GetRecorder() { return _recorder; }
  void Publish(std::string_view kind, std::string_view name,
               nlohmann::json args = nlohmann::json::object()) {
    _recorder.Publish(kind, name, std::move(args));
  }

 private:
  Recorder _recorder;
};

}  // namespace engine
