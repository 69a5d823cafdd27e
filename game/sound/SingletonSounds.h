#pragma once

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// A lazily found or made single instance of T, for sound helpers that may be asked for
// before any scene holds one. The lookup finds T in the world; with none it makes an object
// "(singleton) T" that survives scene loads. More than one in the world is logged as an error
// and the first is used.
template <class T>
class SingletonSounds : public engine::Component {
 public:
  static const engine::TypeInfo& StaticType() { return engine::Component::StaticType(); }

  static inline bool applicationIsQuitting = false;

  static T* instance(engine::World& world) {
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) _instance = Find(world);
    return _instance.Get();
  }

  void Create() {}

 protected:
  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static T* Find(engine::World& world) {
    const std::string typeName = T::StaticType().Name();
    std::vector<T*> found = world.FindObjectsOfType<T>(true);
    if (found.size() > 1) {
      world.GetLog().Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopening the scene might fix it.");
      return found.front();
    }
    if (found.empty()) {
      engine::GameObject* made = world.CreateObject("(singleton) " + typeName);
      T* component = made->AddComponent<T>();
      world.MarkPersistent(made);
      world.GetLog().Info(
          "[Singleton] An instance of {} is needed in the scene, so '{} (GameObject)' was created "
          "with DontDestroyOnLoad.",
          typeName, made->Name());
      return component;
    }
    world.GetLog().Info("[Singleton] Using instance already created: {}",
                        found.front()->GetGameObject().Name());
    return found.front();
  }

  static inline engine::Ref<T> _instance;
  static inline std::mutex _lock;
};

}  // namespace game
