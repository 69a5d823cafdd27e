#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of the services singletons: the first live instance stays, a later copy destroys its
// own object. With dontDestroyOnLoad the kept instance survives scene loads.
//
// A derived type registers the designer switch in its own block:
//   SKEETER_REGISTER(AdsManager) { GenericSingleton<AdsManager>::Describe(t); }
template <class T>
class GenericSingleton : public engine::Component {
 public:
  // The type registry sees the derived type directly under Component.
  static const engine::TypeInfo& StaticType() { return engine::Component::StaticType(); }

  bool dontDestroyOnLoad = false;

  static T* Instance() { return _instance.Get(); }

  template <class Builder>
  static void Describe(Builder& t) {
    t.template Field<bool>("dontDestroyOnLoad", &T::dontDestroyOnLoad);
  }

 protected:
  void Awake() override {
    if (_instance && _instance.Get() != this) {
      GetWorld().Destroy(&GetGameObject());
      return;
    }
    _instance = static_cast<T*>(this);
    if (dontDestroyOnLoad) GetWorld().MarkPersistent(&GetGameObject());
  }

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace game
