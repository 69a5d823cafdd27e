#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/ObjectPlan.h"

namespace engine {

// A scene load in progress (SceneManager). A routine can wait on it:
// co_await operation->UntilDone();
class SceneLoadOperation : public std::enable_shared_from_this<SceneLoadOperation> {
 public:
  SceneLoadOperation(std::string name, std::filesystem::path file, std::string displayPath,
                     bool async, int64_t requestFrame)
      : _name(std::move(name)),
        _file(std::move(file)),
        _display(std::move(displayPath)),
        _async(async),
        _requestFrame(requestFrame) {}

  const std::string& SceneName() const { return _name; }
  // 0 while waiting, 0.9 once the scene is built and waits to be switched to, 1 once it is
  // the active scene. A failed load stays at 0.
  float Progress() const;
  // Done when the scene is active, or the load failed.
  bool IsDone() const { return _stage == Stage::Done || _stage == Stage::Failed; }
  bool Succeeded() const { return _stage == Stage::Done; }
  WaitUntil UntilDone() const {
    auto self = shared_from_this();
    return WaitUntil{[self] { return self->IsDone(); }};
  }

  // While false, an asynchronous load waits at 0.9 with its scene built and asleep.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  enum class Stage { Waiting, Ready, Switching, Done, Failed };
  struct Root {
    Ref<GameObject> object;
    bool active = true;
    bool persistent = false;
  };

  std::string _name;
  std::filesystem::path _file;
  std::string _display;
  bool _async;
  int64_t _requestFrame;
  int64_t _readyFrame = 0;
  Stage _stage = Stage::Waiting;
  ScenePlan _plan;
  SceneId _scene = 0;
  std::vector<Root> _roots;
};

inline float SceneLoadOperation::Progress() const {
  switch (_stage) {
    case Stage::Ready:
    case Stage::Switching:
      return 0.9f;
    case Stage::Done:
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace engine
