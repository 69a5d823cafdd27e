/*
 * Turns tutorial steps kept as raw JSON into records bound to scene objects. Reading the asset
 * checks just the outer shape, an array of objects, and stores the JSON untouched. Build decodes
 * it later through a field context that looks up object paths in the given world and logs what it
 * cannot find.
 */
#include "game/tutorial/TutorialStepList.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {

// "Root/Child/...", inactive objects included: a step may switch on what starts hidden.
engine::GameObject* FindByPath(const engine::World& world, std::string_view path) {
  // For "Tutorial/Box" the root name is "Tutorial" and Find gets "Box". Without a slash, substr(0,
  // npos) takes the whole path as the root name.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (engine::GameObject* root : world.Roots()) {
    if (root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // A root of the right name that lacks the child does not end the search, as another root may
    // share its name.
    if (engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
      return &t->GetGameObject();
    }
  }
  return nullptr;
}

// Resolves the steps' object paths in the running scene; errors name the step list's file.
class SceneContext : public engine::FieldContext {
 public:
  SceneContext(engine::World& world, std::string file) : _world(world), _file(std::move(file)) {}

  void Error(const std::string& pointer, const std::string& message) override {
    _world.GetLog().Error("{}: {}: {}", _file, pointer, message);
  }

  engine::Ref<engine::Object> ResolveReference(const engine::Json& value,
                                               const engine::TypeInfo& expected,
                                               const std::string& pointer) override {
    if (!value.is_string()) {
      Error(pointer, "expected the path of a scene object, found " + value.dump());
      return {};
    }
    engine::GameObject* object = FindByPath(_world, value.get<std::string>());
    if (!object) {
      Error(pointer, fmt::format("no object '{}' in the scene", value.get<std::string>()));
      return {};
    }
    // The path names an object, never a component: when the field expects a component, it is
    // fetched from that object by the expected type.
    if (expected.IsA(engine::Component::StaticType())) {
      engine::Component* c = object->GetComponent(expected);
      if (!c) Error(pointer, fmt::format("'{}' has no {}", object->Name(), expected.Name()));
      return engine::Ref<engine::Object>(c);
    }
    return engine::Ref<engine::Object>(object);
  }

 private:
  engine::World& _world;
  std::string _file;
};

}  // namespace

SKEETER_REGISTER(TutorialStepList) {
  t.Field("Steps", &TutorialStepList::Steps);
}

std::vector<TutorialStep> TutorialStepList::Build(engine::World& world) const {
  SceneContext ctx(world, AssetPath());
  std::vector<TutorialStep> steps;
  // Places in the logged errors start with "/Steps", the field's own position in the file.
  engine::FieldCodec<std::vector<TutorialStep>>::Read(steps, Steps.steps, ctx, "/Steps");
  return steps;
}

}  // namespace game

namespace engine {

bool FieldCodec<game::TutorialStepList::Written>::Read(game::TutorialStepList::Written& out,
                                                       const Json& j, FieldContext& ctx,
                                                       const std::string& p) {
  if (!j.is_array()) {
    ctx.Error(p, "expected a list of steps, found " + detail::TypeNameOfJson(j));
    return false;
  }
  // All entries are checked before the list is stored, so one bad entry leaves `out` as it was. A
  // bad third entry is reported at p + "/2".
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_object()) {
      ctx.Error(p + "/" + std::to_string(i), "expected a step object");
      return false;
    }
  }
  out.steps = j;
  return true;
}

}  // namespace engine
